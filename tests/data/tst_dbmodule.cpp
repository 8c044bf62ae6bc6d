#include "data/dbmodule.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::ProgramFolder;
using testsupport::ScriptedDesktop;

class TestDbModule : public QObject
{
    Q_OBJECT

private slots:
    void secondCompanyReplacesFirst()
    {
        ProgramFolder folder;
        ScriptedDesktop desktop;
        const QString second = folder.addCompany(QStringLiteral("Data 2"));
        dbModule::CompanyFolder() = folder.companyFolder();
        QVERIFY(dbModule::OpenCompanyDb());
        dbModule::ExecuteSql(
            QStringLiteral("INSERT INTO Users (UserID, UserName) VALUES (1, 'first')"));
        dbModule::CompanyFolder() = second;
        QVERIFY(dbModule::OpenCompanyDb());
        QVERIFY(dbModule::CompanyDatabase().isSameFile(
            QDir(second).filePath(QStringLiteral("Kalvex12.mdb"))));
        QVERIFY(dbModule::CompanyConnection().isSameFile(
            QDir(second).filePath(QStringLiteral("Kalvex12.mdb"))));
        QCOMPARE(
            dbModule::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Users")).recordCount(), 0);
        QVERIFY(desktop.boxes().isEmpty());
    }

    void sameCompanyKeepsTheConnection()
    {
        ProgramFolder folder;
        dbModule::CompanyFolder() = folder.companyFolder();
        QVERIFY(dbModule::OpenCompanyDb());
        const QString before = dbModule::CompanyConnection().handle().connectionName();
        QVERIFY(dbModule::OpenCompanyDb());
        QCOMPARE(dbModule::CompanyConnection().handle().connectionName(), before);
    }

    // A failed open must not leave the previous company's file in use.
    void failedOpenClosesTheStaleCompany_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("boxStart");
        QTest::newRow("missing file") << "missing"
                                      << "Information Message No. : 3024\n";
        QTest::newRow("not a database") << "garbage"
                                        << "Information Message No. : 3343\n";
    }
    void failedOpenClosesTheStaleCompany()
    {
        QFETCH(QString, damage);
        QFETCH(QString, boxStart);
        ProgramFolder folder;
        ScriptedDesktop desktop;
        dbModule::CompanyFolder() = folder.companyFolder();
        QVERIFY(dbModule::OpenCompanyDb());
        const QString bad = folder.filePath(QStringLiteral("Data 9"));
        QDir().mkpath(bad);
        if (damage == QLatin1String("garbage")) {
            QFile f(QDir(bad).filePath(QStringLiteral("Kalvex12.mdb")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, 'z'));
        }
        dbModule::CompanyFolder() = bad;
        desktop.expectBox();
        QVERIFY(!dbModule::OpenCompanyDb());
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(desktop.boxes().first().text.startsWith(boxStart));
        QVERIFY(!dbModule::CompanyDatabase().isOpen());
        QVERIFY(!dbModule::CompanyConnection().isOpen());
        QVERIFY_THROWS_EXCEPTION(platform::DbError, dbModule::OpenCompanyRecordset(
                                                        QStringLiteral("SELECT * FROM Users")));
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 dbModule::ExecuteSql(QStringLiteral("DELETE FROM Users")));
        QVERIFY(!QFile::exists(QDir(bad).filePath(QStringLiteral("Kalvex12.mdb"))) ||
                damage == QLatin1String("garbage"));
    }

    void optionalFiles()
    {
        ProgramFolder folder(false);
        ScriptedDesktop desktop;
        QVERIFY(!dbModule::OpenLanguagePack());
        QVERIFY(!dbModule::LanguageDatabase().isOpen());
        QVERIFY(!dbModule::OpenPackageDb());
        QVERIFY(!dbModule::PackageConnection().isOpen());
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
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Companies12.mdb"))));
    }

    void passwordComesFromTheSettingsFile()
    {
        ProgramFolder folder(false);
        QFile ini(folder.filePath(QStringLiteral("Orvanta.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Database]\nPassword=s3cret\n");
        ini.close();
        dbModule::SetProgramFolder(folder.path());
        QCOMPARE(dbModule::DatabasePassword(), QStringLiteral("s3cret"));
    }
};

ORVANTA_TEST(TestDbModule)
#include "tst_dbmodule.moc"
