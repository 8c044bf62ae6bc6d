#pragma once

#include "platform/desktop/desktop.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QUrl>

#include <functional>

namespace testsupport {

// A desktop for headless tests: records every box and answers from a queue.
// A box without a queued answer is a test failure (it is recorded and
// answered with the first button so the code under test can go on).
// Installs itself on construction and restores the previous backend after.
class ScriptedDesktop : public platform::DesktopBackend
{
public:
    struct Box
    {
        QString text;
        QString title;
        platform::MsgIcon icon;
        platform::MsgButtons buttons;
    };
    struct Started
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool minimized;
    };

    ScriptedDesktop();
    ~ScriptedDesktop() override;

    // Queue answers, in order of the boxes to come.
    void answer(platform::MsgAnswer answer) { m_answers.enqueue(answer); }
    // A box is expected and answered with OK (or its first button).
    void expectBox() { m_answers.enqueue(std::nullopt); }
    void answerInput(std::optional<QString> text) { m_inputs.enqueue(std::move(text)); }
    void answerFile(const QString &path) { m_files.enqueue(path); }
    void setUrlResult(bool ok) { m_urlResult = ok; }
    void setStartResult(bool ok) { m_startResult = ok; }
    // As a real box does, each box takes the keyboard focus while it shows
    // and gives it back when it closes.
    void setBoxesTakeFocus(bool take) { m_boxesTakeFocus = take; }

    const QList<Box> &boxes() const { return m_boxes; }
    QStringList boxTexts() const;
    const QList<QUrl> &openedUrls() const { return m_urls; }
    const QList<Started> &startedPrograms() const { return m_started; }
    const QList<platform::InputBoxRequest> &inputs() const { return m_inputRequests; }
    const QList<platform::FileDialogRequest> &fileDialogs() const { return m_fileRequests; }
    // The texts said aloud, in order.
    const QStringList &spoken() const { return m_spoken; }
    // Boxes that came without a queued answer.
    const QStringList &unexpected() const { return m_unexpected; }
    bool allAnswersUsed() const;
    void clear();

    platform::MsgAnswer messageBox(const platform::MessageBoxRequest &request) override;
    std::optional<QString> inputBox(const platform::InputBoxRequest &request) override;
    QString fileDialog(const platform::FileDialogRequest &request) override;
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder, bool minimized) override;
    void speak(const QString &text) override { m_spoken << text; }

private:
    void unexpectedBox(const QString &what);

    QQueue<std::optional<platform::MsgAnswer>> m_answers;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<QString> m_files;
    QList<Box> m_boxes;
    QList<QUrl> m_urls;
    QList<Started> m_started;
    QList<platform::InputBoxRequest> m_inputRequests;
    QList<platform::FileDialogRequest> m_fileRequests;
    QStringList m_unexpected;
    QStringList m_spoken;
    bool m_urlResult = true;
    bool m_startResult = true;
    bool m_boxesTakeFocus = false;
};

} // namespace testsupport
