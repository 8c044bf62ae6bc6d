#include "company/yearchange.h"
#include "data/companyscan.h"
#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "data/nullrepair.h"
#include "settings/frmremovenull.h"
#include "support/damage.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <vector>

using platform::Database;

// Every tool that rewrites a company file leaves a damaged one as it found
// it: refused with the opening's message, its bytes unchanged, nothing new
// made anywhere in the program folder.
class TestDamagedFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;

    // Each tool run on the damaged company gives the text it refused with.
    QString yearChange()
    {
        try {
            company::ChangeFinancialYear(m_folder->session(),
                                         {m_folder->companyFolder(), QStringLiteral("Ram Dairy"),
                                          QDate(2026, 4, 1), QDate(2027, 3, 31)});
        } catch (const company::CreationError &error) {
            return error.description();
        }
        return {};
    }
    QString nullsweep()
    {
        try {
            nullrepair::RepairTableInFile(m_folder->companyFile(), QStringLiteral("Account"));
        } catch (const platform::DbError &error) {
            return error.description();
        }
        return {};
    }
    QString removeNull()
    {
        m_folder->session().setCompanyFolder(m_folder->companyFolder());
        frmRemoveNull screen(m_folder->session());
        m_desktop->expectBox();
        screen.findChild<QPushButton *>(QStringLiteral("cmdRemoveNull"))->click();
        return m_desktop->boxTexts().join(u'|');
    }
    QString compaction()
    {
        try {
            companyscan::CompactRepairAccessDB(m_folder->companyFile(), {});
        } catch (const platform::DbError &error) {
            return error.description();
        }
        return {};
    }

    using Run = QString (TestDamagedFiles::*)();
    static const std::vector<std::pair<QString, Run>> &tools()
    {
        static const std::vector<std::pair<QString, Run>> all = {
            {QStringLiteral("year change"), &TestDamagedFiles::yearChange},
            {QStringLiteral("Nullsweep"), &TestDamagedFiles::nullsweep},
            {QStringLiteral("remove-null"), &TestDamagedFiles::removeNull},
            {QStringLiteral("compaction"), &TestDamagedFiles::compaction}};
        return all;
    }

    // Every file and folder below the program folder.
    QStringList everything() const
    {
        QStringList found;
        QDirIterator it(m_folder->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    }
    static qint64 registered()
    {
        return dbModule::CompanyListDatabase()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Company"))
            .toLongLong();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QDir(m_folder->path()).mkpath(QStringLiteral("DB"));
        QVERIFY(QFile::copy(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/DB/Kalvex12_Backup.bk"),
                            m_folder->filePath(QStringLiteral("DB/Kalvex12_Backup.bk"))));
        dbModule::OpenCompanyListDb();
        dbModule::CompanyListDatabase().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"),
                                                {m_folder->path()});
        Database db = Database::open(m_folder->companyFile());
        db.execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Ram Dairy')"));
        db.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) "
                                  "VALUES (101, 'Farmer')"));
        db.close();
    }
    void cleanup()
    {
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    void damagedFileIsRefusedAndLeftAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("tool");
        const struct
        {
            const char *name;
            const char *damage;
        } damages[] = {{"truncated", "cut"}, {"page overwritten", "page"}, {"no table", "year"}};
        for (const auto &damage : damages)
            for (const auto &tool : tools())
                QTest::addRow("%s, %s", damage.name, qPrintable(tool.first))
                    << QString::fromLatin1(damage.damage) << tool.first;
    }
    void damagedFileIsRefusedAndLeftAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, tool);
        const auto run = std::find_if(tools().cbegin(), tools().cend(),
                                      [&tool](const auto &named) { return named.first == tool; });
        testsupport::damageFile(m_folder->companyFile(), damage);
        const QByteArray damaged = testsupport::fileBytes(m_folder->companyFile());
        const QStringList before = everything();

        QVERIFY((this->*run->second)().contains(data::DamagedCompanyText()));
        QCOMPARE(testsupport::fileBytes(m_folder->companyFile()), damaged);
        QCOMPARE(everything(), before);
        QCOMPARE(registered(), 0);
        QVERIFY(!m_folder->session().company().isOpen());
    }
};

ORVANTA_TEST(TestDamagedFiles)
#include "tst_damagedfiles.moc"
