#pragma once

#include "desktop.h"

#include <QPointer>

class QTextToSpeech;

namespace platform {

// The desktop as the operator sees it: Qt dialogs, the browser and programs.
class QtDesktop : public DesktopBackend
{
public:
    MsgAnswer messageBox(const MessageBoxRequest &request) override;
    std::optional<QString> inputBox(const InputBoxRequest &request) override;
    QString fileDialog(const FileDialogRequest &request) override;
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder, bool minimized) override;
    void speak(const QString &text) override;

private:
    // Made at the first text to speak, owned by the application (so it goes
    // before the engine's plugin does); empty when no engine could be loaded.
    QPointer<QTextToSpeech> m_speech;
    bool m_speechTried = false;
};

} // namespace platform
