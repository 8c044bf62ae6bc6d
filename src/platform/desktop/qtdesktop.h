#pragma once

#include "desktop.h"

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
};

} // namespace platform
