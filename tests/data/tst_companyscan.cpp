/*
 * Checks CompactRepairAccessDB, which rebuilds a company file: its free pages must be gone, the
 * kept monthly sums right, a link left in place and the progress reported step by step. Each test
 * works on the company file in its own program folder and prepares it with direct SQL. The
 * connections used for that are closed before the rebuild starts, and the result is read through
 * new ones.
 */
#include "data/companyscan.h"
#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <mutex>

using platform::Database;

class TestCompanyScan : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // A few megabytes of rows, the most of them deleted again: a file the
    // compaction makes smaller, large enough to be copied in many steps.
    void fillAndEmpty(int rows, int kept) const
    {
        // Adds IDs from 1000 on and deletes all but the first kept ones: with 2000 and 10, IDs
        // 1000 to 2999 go in and 1000 to 1009 stay. A single transaction spares a commit for each
        // row.
        Database db = Database::open(m_folder->companyFile());
        db.begin();
        platform::Statement add(db, QStringLiteral("INSERT INTO Account (AccountID, AccountName, "
                                                   "Address) VALUES (?, ?, ?)"));
        for (int id = 1000; id < 1000 + rows; ++id)
            add.execute({id, QStringLiteral("Farmer %1").arg(id), QString(200, u'x')});
        db.execute(QStringLiteral("DELETE FROM Account WHERE AccountID >= ?"), {1000 + kept});
        db.commit();
        db.close();
    }
    static qint64 freePages(const QString &file)
    {
        // Free pages are pages in the file that hold no data, such as those of deleted rows.
        // Read-only, so that counting them changes nothing.
        Database db = Database::open(file, Database::Mode::ReadOnly);
        const qint64 pages = db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
        db.close();
        return pages;
    }

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // A company file reached through a link is rebuilt where it stands: the
    // link stays a link and names the rebuilt file.
    void aLinkedFileIsRebuiltWhereItStands()
    {
        fillAndEmpty(2000, 10);
        // Without free pages to begin with, the 0 after the rebuild would say nothing.
        QVERIFY(freePages(m_folder->companyFile()) > 0);
        const QString linked = m_folder->filePath(QStringLiteral("Linked"));
        QVERIFY(QDir().mkpath(linked));
        const QString link = QDir(linked).filePath(QStringLiteral("Kalvex12.mdb"));
        QVERIFY(QFile::link(m_folder->companyFile(), link));

        companyscan::CompactRepairAccessDB(link, {});

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).canonicalFilePath(),
                 QFileInfo(m_folder->companyFile()).canonicalFilePath());
        QCOMPARE(freePages(m_folder->companyFile()), 0);
        // System lists a link even if its target is gone. Both folders must hold a single file, so
        // nothing from the rebuild is left beside the link or the file.
        QCOMPARE(QDir(linked).entryList(QDir::Files | QDir::System),
                 QStringList(QStringLiteral("Kalvex12.mdb")));
        QCOMPARE(QDir(m_folder->companyFolder()).entryList(QDir::Files),
                 QStringList(QStringLiteral("Kalvex12.mdb")));
        Database db = Database::open(link, Database::Mode::ReadOnly);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID >= 1000"))
                     .toInt(),
                 10);
        db.close();
    }

    // The rebuilt file's kept monthly sums of the postings agree with them
    // again, whatever had set them wrong.
    void theKeptSumsAreSetRight()
    {
        Database db = Database::open(m_folder->companyFile());
        db.execute(QStringLiteral("INSERT INTO \"Tran\" (AccountID, \"Date\", DC, Amount, "
                                  "VoucherID) VALUES (5, '2026-05-03', 'C', 12.5, 1)"));
        // Units are ten-thousandths, with credits negative, so 12.5 is kept as -125000. This makes
        // it -124993, and the rebuild has to bring the right sum back.
        db.execute(QStringLiteral("UPDATE TranMonthTotal SET Units = Units + 7"));
        db.close();

        companyscan::CompactRepairAccessDB(m_folder->companyFile(), {});

        db = Database::open(m_folder->companyFile(), Database::Mode::ReadOnly);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Units FROM TranMonthTotal WHERE AccountID = 5 "
                                          "AND Month = '2026-05'"))
                     .toLongLong(),
                 -125000);
        db.close();
    }

    // The bar moves through the check, the copy and the copy's check, and
    // never back.
    void progressFollowsEachStep()
    {
        fillAndEmpty(60000, 30000);
        std::mutex guard;
        QList<int> seen;
        companyscan::CompactRepairAccessDB(m_folder->companyFile(), {}, nullptr, [&](int percent) {
            // Keeps the list whole if the callback runs on another thread.
            const std::lock_guard<std::mutex> lock(guard);
            seen << percent;
        });
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 100);
        QVERIFY2(std::is_sorted(seen.cbegin(), seen.cend()), qPrintable(QDebug::toString(seen)));
        // Each range needs a value strictly inside it: 35 alone would satisfy neither the first
        // range nor the second. The file therefore has to be large enough for reports to come in
        // the middle of a step.
        for (const auto &[from, to] : {std::pair{0, 35}, {35, 70}, {70, 100}})
            QVERIFY2(std::any_of(seen.cbegin(), seen.cend(),
                                 [from, to](int p) { return p > from && p < to; }),
                     qPrintable(QStringLiteral("nothing between %1 and %2: ").arg(from).arg(to) +
                                QDebug::toString(seen)));
    }
};

ORVANTA_TEST(TestCompanyScan)
#include "tst_companyscan.moc"
