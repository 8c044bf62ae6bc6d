// nullsweep: fills the empty fields of one table of the company data file in
// its own folder; it is run from a copy placed in the company's folder.
#include "nullsweepwindow.h"

#include "data/dbmodule.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/qtdesktop.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nullsweep"));
    static platform::QtDesktop desktop;
    platform::desktop::setDefaultBackend(&desktop);
    dbModule::SetProgramFolder(QCoreApplication::applicationDirPath());

    nullsweep::NullsweepWindow window(QCoreApplication::applicationDirPath());
    window.show();
    const int result = QApplication::exec();
    dbModule::CloseAll();
    return result;
}
