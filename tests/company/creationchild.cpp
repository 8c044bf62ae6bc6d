// A company creation in a process of its own, for tests that stop it the
// hard way. Arguments: the program folder, the data folder setting, and what
// to do:
//   run      create and report;
//   stop:N   create, and end the process on the spot (no clean-up of any
//            kind, as a kill does) right after the N-th step, whose name it
//            prints;
//   fill:S   create, and fill the data folder's disk with a file "filler"
//            right after the step named S.
// The outcome goes to standard output: "created <id> <folder>" or
// "error <number> <description>"; boxes the code shows go to standard error.

#include "company/companycreation.h"
#include "data/dbmodule.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

// Shows nothing: a box is written out and answered with its first button.
class PrintingDesktop : public platform::DesktopBackend
{
public:
    platform::MsgAnswer messageBox(const platform::MessageBoxRequest &request) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
        return platform::MsgAnswer::Ok;
    }
    std::optional<QString> inputBox(const platform::InputBoxRequest &) override { return {}; }
    QString fileDialog(const platform::FileDialogRequest &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }
    bool startProgram(const QString &, const QStringList &, const QString &, bool) override
    {
        return false;
    }
};

// Writes into the folder until its disk takes no more.
void fillDisk(const QString &folder)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: creationchild PROGRAM-FOLDER DATA-SETTING run|stop:N|fill:STEP\n",
                   stderr);
        return 2;
    }
    PrintingDesktop desktop;
    platform::desktop::setBackend(&desktop);
    dbModule::SetProgramFolder(args.at(1));

    const QString mode = args.at(3);
    const int stopAt = mode.startsWith(QLatin1String("stop:")) ? mode.mid(5).toInt() : 0;
    const QString fillAt = mode.startsWith(QLatin1String("fill:")) ? mode.mid(5) : QString();
    int passed = 0;
    company::SetCreationStepHook([&](const QString &step) {
        if (++passed == stopAt) {
            say(QStringLiteral("stopped after ") + step);
            _exit(9);
        }
        if (step == fillAt)
            fillDisk(args.at(2));
    });

    company::NewCompany request;
    request.details.CompanyName = QStringLiteral("Child Dairy");
    request.details.City = QStringLiteral("Rampur");
    request.details.countryEntry = QStringLiteral("India   {91}");
    const company::FinancialYear year = company::FinancialYearHolding(QDate::currentDate());
    request.details.StartDate = year.start;
    request.details.EndDate = year.end;
    request.userName = QStringLiteral("owner");
    request.password = QStringLiteral("s3cret!");

    int status = 0;
    {
        data::Session session;
        try {
            const company::Created created = company::CreateCompany(session, request, args.at(2));
            say(QStringLiteral("created %1 %2").arg(created.companyId).arg(created.folder));
        } catch (const company::CreationError &error) {
            say(QStringLiteral("error %1 %2").arg(error.number()).arg(error.description()));
            status = 3;
        }
        session.close();
    }
    dbModule::CloseAll();
    platform::desktop::setBackend(nullptr);
    return status;
}
