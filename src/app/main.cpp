#include "data/dbmodule.h"
#include "data/sms.h"
#include "screenregistry.h"
#include "shell/mdimain.h"
#include "shell/splash.h"
#include "startup/submain.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));

    RegisterAllScreens();
    MdiMain main;
    std::unique_ptr<frmSplash> splash;
    const bool started = SubMain::Main([&] {
        splash =
            std::make_unique<frmSplash>(&main, SubMain::SoftwareId(), &modVoucherModify::HttpPost);
        splash->Form_Load();
        splash->show();
        splash->repaint();
    });
    int result = 0;
    if (started)
        result = QApplication::exec();
    splash.reset();
    // The connections must close while Qt's SQL layer is still there.
    dbModule::CloseAll();
    return result;
}
