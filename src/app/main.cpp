#include "data/dbmodule.h"
#include "data/session.h"
#include "data/sms.h"
#include "login/backuponopen.h"
#include "platform/desktop/qtdesktop.h"
#include "screenregistry.h"
#include "shell/mdimain.h"
#include "shell/splash.h"
#include "startup/submain.h"
#include "ui/trap.h"

#include <QApplication>
#include <QLabel>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    static platform::QtDesktop desktop;
    platform::desktop::setDefaultBackend(&desktop);

    // The one session of the run: the main window and every screen work on
    // the company it holds.
    data::Session session;
    ui::InstallErrorBoxes();
    RegisterAllScreens(session);
    MdiMain main(session);
    login::SetBackupStatusReport(
        [&main](const QString &text) { main.statusPanel(1)->setText(text); });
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
    // The day's backup still running is finished under its bar, so that
    // it is not left half made.
    login::FinishBackupOnOpen();
    login::SetBackupStatusReport({});
    // The connections must close while Qt's SQL layer is still there.
    session.close();
    dbModule::CloseAll();
    return result;
}
