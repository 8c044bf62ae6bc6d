/*
 * Stands in for the desktop: requests are recorded, and boxes are answered from queues the test
 * fills beforehand. Message boxes, input boxes and file dialogs each have their own queue, so
 * order matters only within a kind. A request that finds its queue empty fails the test but still
 * gets an answer.
 */
#include "scripteddesktop.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <QTest>

namespace testsupport {

using platform::MsgAnswer;
using platform::MsgButtons;

namespace {
MsgAnswer firstButton(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    }
    return MsgAnswer::Ok;
}
} // namespace

ScriptedDesktop::ScriptedDesktop()
{
    platform::desktop::setBackend(this);
}

ScriptedDesktop::~ScriptedDesktop()
{
    platform::desktop::setBackend(nullptr);
}

QStringList ScriptedDesktop::boxTexts() const
{
    QStringList texts;
    for (const Box &box : m_boxes)
        texts << box.text;
    return texts;
}

bool ScriptedDesktop::allAnswersUsed() const
{
    // Only the queues count here; a test calls this to learn whether a box it expected never came.
    return m_answers.isEmpty() && m_inputs.isEmpty() && m_files.isEmpty();
}

void ScriptedDesktop::clear()
{
    // Both queues and records are emptied, but the URL and start results and the focus setting
    // stay as the test set them.
    m_answers.clear();
    m_inputs.clear();
    m_files.clear();
    m_boxes.clear();
    m_urls.clear();
    m_started.clear();
    m_inputRequests.clear();
    m_fileRequests.clear();
    m_unexpected.clear();
    m_spoken.clear();
}

void ScriptedDesktop::unexpectedBox(const QString &what)
{
    m_unexpected << what;
    // The failure is reported at this place whichever box caused it, so the text is what
    // identifies the box.
    QTest::qFail(qPrintable(QStringLiteral("unexpected box: ") + what), __FILE__, __LINE__);
}

MsgAnswer ScriptedDesktop::messageBox(const platform::MessageBoxRequest &request)
{
    // A real box can show on the window's thread only: one asked from a
    // worker is a fault the test reports when it ends.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // This returns before the answer queue is touched, so the answers stay in step with the
        // boxes of the window's thread.
        m_unexpected << QStringLiteral("from a worker thread: ") + request.text;
        return firstButton(request.buttons);
    }
    m_boxes << Box{request.text, request.title, request.icon, request.buttons};
    if (m_boxesTakeFocus) {
        // Losing the focus runs the widget's own handlers, which may delete it. The guarded
        // pointer turns null then, and the focus is not given back.
        if (QPointer<QWidget> had = QApplication::focusWidget()) {
            had->clearFocus();
            if (had)
                had->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    // The box is already in m_boxes, so an unexpected one shows up in boxTexts() too.
    if (m_answers.isEmpty()) {
        unexpectedBox(request.text);
        return firstButton(request.buttons);
    }
    const auto answer = m_answers.dequeue();
    // An empty entry comes from expectBox() and means the first button.
    return answer ? *answer : firstButton(request.buttons);
}

std::optional<QString> ScriptedDesktop::inputBox(const platform::InputBoxRequest &request)
{
    m_inputRequests << request;
    if (m_inputs.isEmpty()) {
        unexpectedBox(QStringLiteral("input: ") + request.prompt);
        // A test can queue the same empty value as an answer; only the one given here fails the
        // test.
        return std::nullopt;
    }
    return m_inputs.dequeue();
}

QString ScriptedDesktop::fileDialog(const platform::FileDialogRequest &request)
{
    m_fileRequests << request;
    if (m_files.isEmpty()) {
        unexpectedBox(QStringLiteral("file dialog: ") + request.title);
        return {};
    }
    return m_files.dequeue();
}

bool ScriptedDesktop::openUrl(const QUrl &url)
{
    // Nothing is opened; the caller gets the result set beforehand.
    m_urls << url;
    return m_urlResult;
}

bool ScriptedDesktop::startProgram(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder, bool minimized)
{
    m_started << Started{program, arguments, workingFolder, minimized};
    return m_startResult;
}

} // namespace testsupport
