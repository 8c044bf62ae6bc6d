#include "data/dbmodule.h"
#include "platform/http/http.h"
#include "shell/mdimain.h"
#include "shell/splash.h"
#include "startup/submain.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));

    // The release request: a form post whose answer counts whatever its
    // status; "" when no answer came.
    const auto releaseRequest = [](const QString &url) {
        const auto response =
            platform::http::post(QUrl(url), "param1=value2&param2=value2",
                                 {{"Content-Type", "application/x-www-form-urlencoded"},
                                  {"User-Agent", "Firefox 3.6.4"}});
        return response.status > 0 ? response.text() : QString();
    };

    MdiMain main;
    std::unique_ptr<frmSplash> splash;
    const bool started = SubMain::Main([&] {
        splash = std::make_unique<frmSplash>(&main, SubMain::SoftwareId(), releaseRequest);
        splash->Form_Load();
        splash->show();
        splash->repaint();
    });
    int result = 0;
    if (started)
        result = QApplication::exec();
    splash.reset();
    // The connections must close while Qt's SQL layer is still there.
    dbModule::ResetForTests();
    return result;
}
