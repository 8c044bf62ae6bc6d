#include "data/dbmodule.h"
#include "platform/http/http.h"
#include "shell/mdimain.h"
#include "shell/splash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));

    MdiMain main;
    // The release request: a form post whose answer counts whatever its
    // status; "" when no answer came.
    const auto releaseRequest = [](const QString &url) {
        const auto response =
            platform::http::post(QUrl(url), "param1=value2&param2=value2",
                                 {{"Content-Type", "application/x-www-form-urlencoded"},
                                  {"User-Agent", "Firefox 3.6.4"}});
        return response.status > 0 ? response.text() : QString();
    };
    frmSplash splash(&main, QStringLiteral("tarvo"), releaseRequest);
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
