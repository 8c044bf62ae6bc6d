#include "data/dbmodule.h"
#include "login/loginscreens.h"
#include "shell/mdimain.h"
#include "shell/splash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));

    login::RegisterScreens();
    MdiMain main;
    // The release request goes through the program's HTTP post once that
    // routine is linked in; until then the splash goes on without asking.
    frmSplash splash(&main, QStringLiteral("tarvo"), {});
    splash.Form_Load();
    if (!splash.hasGoneOn()) {
        splash.show();
        splash.repaint();
    }
    return QApplication::exec();
}
