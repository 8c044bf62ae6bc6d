#include "data/dbmodule.h"
#include "shell/mdimain.h"
#include "shell/splash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));

    MdiMain main;
    // The release request goes through the program's HTTP post once that
    // routine is linked in; until then the splash goes on without asking.
    frmSplash splash(&main, QStringLiteral("tarvo"), {});
    splash.Form_Load();
    if (!splash.hasGoneOn()) {
        splash.show();
        splash.repaint();
    }
    const int result = QApplication::exec();
    // The connections must close while Qt's SQL layer is still there.
    dbModule::ResetForTests();
    return result;
}
