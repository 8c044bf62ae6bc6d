/*
 * Gives a tool its common start and end: the application object comes first, then the message
 * backend and program folder, and only then the window, whose code may rely on them. Data files
 * are closed after the event loop ends.
 */
#include "toolstart.h"

#include "data/dbmodule.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/qtdesktop.h"

#include <QApplication>

namespace toolstart {

int RunTool(int argc, char *argv[], const QString &name, const WindowMaker &makeWindow)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(name);
    static platform::QtDesktop desktop;
    platform::desktop::setDefaultBackend(&desktop);
    const QString folder = QCoreApplication::applicationDirPath();
    dbModule::SetProgramFolder(folder);

    const std::unique_ptr<QWidget> window = makeWindow(folder);
    window->show();
    const int result = QApplication::exec();
    dbModule::CloseAll();
    return result;
}

} // namespace toolstart
