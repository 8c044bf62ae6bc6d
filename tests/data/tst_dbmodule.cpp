/*
 * Checks how the data files are opened when some of them are absent: an optional file fails
 * quietly with a false return, while a missing company list also puts a message box in front of
 * the user. The last test takes the database password from the settings file. Each test sets up
 * its own program folder first.
 */
#include "data/dbmodule.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QFile>
#include <QTest>

using testsupport::ProgramFolder;
using testsupport::ScriptedDesktop;

class TestDbModule : public QObject
{
    Q_OBJECT

private slots:
    void optionalFiles()
    {
        ProgramFolder folder(false);
        ScriptedDesktop desktop;
        QVERIFY(!dbModule::OpenLanguagePack());
        QVERIFY(!dbModule::LanguageDatabase().isOpen());
        QVERIFY(!dbModule::OpenPackageDb());
        QVERIFY(!dbModule::PackageConnection().isOpen());
        // The file appears after a failed attempt, so the next call has to try again rather than
        // keep the earlier failure.
        QFile::copy(folder.filePath(QStringLiteral("SMS.mdb")),
                    folder.filePath(QStringLiteral("Package.mdb")));
        QVERIFY(dbModule::OpenPackageDb());
        QVERIFY(dbModule::OpenPackageDb());
        QVERIFY(dbModule::OpenSmsDb());
        QVERIFY(desktop.boxes().isEmpty());
    }

    void missingCompanyListShowsOneBox()
    {
        ProgramFolder folder(false);
        ScriptedDesktop desktop;
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Companies12.mdb"))));
        desktop.expectBox();
        QVERIFY(!dbModule::OpenCompanyListDb());
        QCOMPARE(desktop.boxes().size(), 1);
        // The failed open must not leave a newly created file behind.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Companies12.mdb"))));
    }

    void passwordComesFromTheSettingsFile()
    {
        ProgramFolder folder(false);
        QFile ini(folder.filePath(QStringLiteral("Orvanta.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Database]\nPassword=s3cret\n");
        // Closing flushes the text to disk before the module is pointed at the folder.
        ini.close();
        dbModule::SetProgramFolder(folder.path());
        QCOMPARE(dbModule::DatabasePassword(), QStringLiteral("s3cret"));
    }
};

ORVANTA_TEST(TestDbModule)
#include "tst_dbmodule.moc"
