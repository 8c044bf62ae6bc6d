// didaved: lists the company data files below a folder and rebuilds the
// chosen one in place. It opens no company for work and needs no login.
#include "didavedwindow.h"

#include "data/dbmodule.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/qtdesktop.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Didaved"));
    static platform::QtDesktop desktop;
    platform::desktop::setDefaultBackend(&desktop);
    // The settings file beside the tool holds the data files' password.
    dbModule::SetProgramFolder(QCoreApplication::applicationDirPath());

    didaved::DidavedWindow window(QCoreApplication::applicationDirPath());
    window.move(0, 0);
    window.show();
    const int result = QApplication::exec();
    dbModule::CloseAll();
    return result;
}
