/*
 * Runs the daily backups of a company against real files and judges the copies by opening,
 * decoding or listing them. An opening makes a compressed .bk and a plain .bkp copy in a folder
 * per weekday, the login makes the plain one, and a copy of the same day is not made twice. init()
 * gives each test function and data row a fresh fixture. The kill tests start this same program on
 * a child slot, hand it the parent's folders in an environment variable and, where timing matters,
 * follow it by lines on its output; without the variable those slots skip.
 */
#include "loginfixture.h"

#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "data/session.h"
#include "login/backuponopen.h"
#include "login/dailybackup.h"
#include "login/loginbackups.h"
#include "platform/db/filecopy.h"
#include "platform/db/transaction.h"
#include "platform/he3/clshuffman.h"
#include "startup/moddatabaseupdate.h"
#include "support/damage.h"
#include "support/testmain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>

class TestBackups : public QObject
{
    Q_OBJECT

private:
    // Set by init() and emptied by cleanup(), so the helpers below may be called only while a test
    // function runs. A child process runs init() too and so has a fixture of its own beside the
    // parent's folders it works on.
    std::unique_ptr<LoginFixture> fx;
    // The temporary folder of the children's own fixtures: a child is
    // killed before it can remove its folder, so the folder is made in here
    // and goes with this one.
    QTemporaryDir m_childrenTemp;
    // The day and month go into the file names: this day gives 06-01, a week earlier 30-12 and a
    // week later 13-01, so the week before also crosses the end of a year.
    const QDate monday{2025, 1, 6};

    // Puts the path together without making the folder. The company name is used as it is given,
    // with nothing removed or shortened, so this helper fits only names that the backup itself
    // leaves unchanged, such as Milk Centre. Days seven apart give the same path, which is what
    // the tests of last week's copies build on.
    QString weekdayFolder(const QString &root, const QString &company, const QDate &day)
    {
        return QDir(root).filePath(company + QStringLiteral("_Data 1/") +
                                   dailybackup::WeekdayFolder(day));
    }
    // The path alone; nothing is created, so a test can also check that the folder does not exist
    // or put a file in its place.
    QString programRoot() const { return fx->folder().filePath(QStringLiteral("Backup")); }
    // A line between the two processes of a test.
    static void say(const char *line)
    {
        std::printf("%s\n", line);
        // Output to a pipe is held back until a buffer fills. Without the flush the parent would
        // wait for a line that the child has already printed.
        std::fflush(stdout);
    }
    // Starts this program on one child test function, the fixture's program
    // and company folders in the variable, its temporary files in ours.
    void startChild(QProcess &child, const char *variable, const char *function) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A line break parts the two paths. The child splits at it and skips unless it gets
        // exactly two parts, so both must be given, in this order.
        env.insert(QLatin1String(variable),
                   fx->folder().path() + QLatin1Char('\n') + fx->folder().companyFolder());
        env.insert(QStringLiteral("TMPDIR"), m_childrenTemp.path());
        child.setProcessEnvironment(env);
        // Error output joins the normal output, so a failure message of the child reaches the text
        // that waitForLine() collects.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("-class"), QStringLiteral("TestBackups"), QLatin1String(function)});
    }
    // Waits for the line from the child; what else it said explains a failure.
    static bool waitForLine(QProcess &child, const QByteArray &line, QByteArray &said)
    {
        // One minute for the whole wait, however many other lines arrive in the meantime.
        QDeadlineTimer deadline(60000);
        for (;;) {
            // Buffered lines are looked at before the deadline and the state of the process, so a
            // line printed just before the child ended still counts.
            while (child.canReadLine()) {
                const QByteArray got = child.readLine();
                if (got.trimmed() == line)
                    return true;
                // Lines other than the wanted one are added, never cleared, so a caller that waits
                // twice with the same variable sees the output of both waits.
                said += got;
            }
            if (deadline.hasExpired() || child.state() != QProcess::Running) {
                said += child.readAll();
                return false;
            }
            // Waiting in slices of at most 100 ms brings the loop back to the deadline even when
            // the child stays silent.
            child.waitForReadyRead(100);
        }
    }
    // The backup of an opening, waited for as the program waits for it when it ends.
    static bool openingBackup(const data::Session &session, const QString &company,
                              const QString &folder, const QDate &day = QDate::currentDate())
    {
        // The call returns while copies may still be in the making, so a test that looked at the
        // folder now could find it half done. The result is the answer of this call and not a
        // verdict on the copies: the test of the too large file gets true although its compressed
        // copy is missing.
        const bool opened = login::BackupOnOpen(session, company, folder, day);
        login::FinishBackupOnOpen();
        return opened;
    }
    // Enough rows that a backup takes a while to kill into.
    void addRows()
    {
        // The recursive query counts from 1 to 60000 and inserts one row for each number. Row
        // 2500, for example, gets account 500, the name Farmer 2500 and the amount 3750.
        fx->company().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
            "INSERT INTO Tran (VoucherID, AccountID, AccountName, Amount) "
            "SELECT i, i % 1000, 'Farmer ' || i, i * 1.5 FROM n"));
    }
    // Does the compressed copy decode to a sound company file?
    bool compressedCopySound(const QString &copy)
    {
        const QString restored = fx->folder().filePath(QStringLiteral("restored.mdb"));
        // The same target name is used for each call. A log or journal left from an earlier
        // restored file must go as well, or SQLite could apply it to the newly decoded one. The
        // decoded file stays after the call, and a test reads it from there.
        platform::removeWithSideFiles(restored);
        try {
            // A stream that cannot be decoded counts as an unsound copy rather than as an error of
            // the test; one that decodes must still pass the database check.
            he3::decodeFile(copy, restored);
        } catch (const He3Error &) {
            return false;
        }
        return dailybackup::DatabaseSound(restored);
    }
    // The clerk's save as the opening makes it (the file switched to the
    // write-ahead log first), on a connection of its own that waits for no
    // lock: a lock the backup holds fails it at once.
    void clerkSaves(const QString &city)
    {
        sqlite3 *db = nullptr;
        const int opened =
            sqlite3_open_v2(QFile::encodeName(fx->folder().companyFile()).constData(), &db,
                            SQLITE_OPEN_READWRITE, nullptr);
        // Set up before the first check, because a failed QCOMPARE returns from this function at
        // once. SQLite may hand out a handle even when opening fails, and it accepts a null one
        // here, so closing is right in both cases.
        const auto close = qScopeGuard([db] { sqlite3_close(db); });
        QCOMPARE(opened, SQLITE_OK);
        // BEGIN IMMEDIATE asks for the write lock at the start, so a lock held elsewhere shows as
        // an error there. The city is set into the text between apostrophes and not bound, so it
        // must contain none itself.
        const QByteArray sql = "PRAGMA journal_mode = WAL; BEGIN IMMEDIATE; "
                               "UPDATE Company SET City = '" +
                               city.toUtf8() + "'; COMMIT;";
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
        // The text is copied before SQLite's own buffer is freed, since the check below still
        // needs it.
        const QByteArray message = error ? QByteArray(error) : QByteArray();
        sqlite3_free(error);
        QVERIFY2(rc == SQLITE_OK, message.constData());
    }
    QString cityIn(const QString &file)
    {
        // Read-only, so that looking into a copy does not change the file under test.
        platform::Database db = platform::Database::open(file, platform::Database::Mode::ReadOnly);
        const QString city = db.scalar(QStringLiteral("SELECT City FROM Company")).toString();
        db.close();
        return city;
    }
    void setJournalMode(const QString &mode)
    {
        platform::Database file = platform::Database::open(fx->folder().companyFile());
        file.scalar(QStringLiteral("PRAGMA journal_mode = ") + mode);
        file.close();
    }
    void setName(const QString &name)
    {
        // The row is replaced and not updated, so there is exactly one afterwards and its other
        // columns fall back to their defaults; a city set earlier is gone.
        fx->company().execute(QStringLiteral("DELETE FROM Company"));
        fx->company().execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES (?)"),
                              {name});
    }

private slots:
    void init()
    {
        fx = std::make_unique<LoginFixture>();
        setName(QStringLiteral("Milk Centre"));
    }
    void cleanup() { fx.reset(); }

    void oneCopyADayThatOpens()
    {
        login::BackupToProgramFolder(fx->session(), monday);
        const QString folder = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        // The name is made of the company, its folder and the day and month: 6 January becomes
        // 06-01.
        const QString copy = QDir(folder).filePath(QStringLiteral("Milk Centre_Data 1_06-01.bkp"));
        QVERIFY(QFileInfo::exists(copy));
        // Left in rollback-journal mode (header bytes 18 and 19), the mode
        // that opens from a read-only folder.
        QCOMPARE(testsupport::fileBytes(copy).mid(18, 2), QByteArray("\x01\x01"));
        QVERIFY(dailybackup::DatabaseSound(copy));
        platform::Database db = platform::Database::open(copy);
        QCOMPARE(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                 QStringLiteral("Milk Centre"));
        db.close();

        // The same day again: the copy stays as it was.
        const QDateTime written = QFileInfo(copy).lastModified();
        setName(QStringLiteral("Milk Centre"));
        // The company now differs from the copy, so the second backup of the day would have
        // something new to store if it ran.
        fx->company().execute(QStringLiteral("UPDATE Company SET City = 'changed'"));
        // A copy written again within the same clock step could carry the same time and pass
        // unnoticed; the pause makes a rewrite visible.
        QTest::qWait(20);
        login::BackupToProgramFolder(fx->session(), monday);
        QCOMPARE(QFileInfo(copy).lastModified(), written);
        // The listing also rules out a second copy under another name and a work file left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QFileInfo(copy).fileName()}));
    }

    void aWeekLaterTheWeekdayHoldsOnlyTheNewCopy()
    {
        login::BackupToProgramFolder(fx->session(), monday);
        const QString folder = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        // A file that is no backup at all. It is expected to go with last week's copy when the new
        // plain copy is made, unlike such a file in another weekday's folder, which stays.
        QFile other(QDir(folder).filePath(QStringLiteral("notes.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // Seven days after 6 January is again a Monday, so this copy goes into the same folder,
        // now as 13-01.
        login::BackupToProgramFolder(fx->session(), monday.addDays(7));
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList({QStringLiteral("Milk Centre_Data 1_13-01.bkp")}));
    }

    void namesLoseTheCharactersFileNamesRefuse_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // The points and the comma go from the folder name and from the file name alike.
        QTest::newRow("points and commas") << "A.B. Dairy, Ltd"
                                           << "AB Dairy Ltd_Data 1"
                                           << "AB Dairy Ltd_Data 1_06-01.bkp";
        // The dollar and exclamation marks stay in the folder name but go from the file name. The
        // spaces on both sides of the dollar sign remain, hence the two in a row.
        QTest::newRow("symbols only in the file name") << "Shree $ Dairy!"
                                                       << "Shree $ Dairy!_Data 1"
                                                       << "Shree  Dairy_Data 1_06-01.bkp";
        // The colon, slash, question mark, quotes, angle brackets, bar and star go from both
        // names, while the letters, digits and single spaces between them stay.
        QTest::newRow("characters file names refuse") << "Milk: A/B? \"Co\" <1>|*"
                                                      << "Milk AB Co 1_Data 1"
                                                      << "Milk AB Co 1_Data 1_06-01.bkp";
        // Nothing is left of this name, yet a copy is made, with names that begin at the
        // underscore. That differs from a company without a row, which gets no copy.
        QTest::newRow("only removed characters") << "..."
                                                 << "_Data 1"
                                                 << "_Data 1_06-01.bkp";
    }
    void namesLoseTheCharactersFileNamesRefuse()
    {
        QFETCH(QString, company);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        setName(company);
        login::BackupToProgramFolder(fx->session(), monday);
        // The folder column already holds the cleaned name with _Data 1 at its end, so the path is
        // put together here; weekdayFolder() would add that ending again.
        const QString weekday =
            QDir(programRoot())
                .filePath(folder + QLatin1Char('/') + dailybackup::WeekdayFolder(monday));
        QCOMPARE(QDir(weekday).entryList(QDir::Files), QStringList({file}));
    }

    void noCompanyNameNoCopy()
    {
        // With no row there is no name to file the copy under. Not even the backup folder may
        // appear, which is why the check below is on the root and not on a file.
        fx->company().execute(QStringLiteral("DELETE FROM Company"));
        login::BackupToProgramFolder(fx->session(), monday);
        QVERIFY(!QFileInfo::exists(programRoot()));
    }

    void backupFolderCopyOnlyWhenEnabled_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<bool>("made");
        QTest::newRow("on") << QVariant(QStringLiteral("Y")) << true;
        QTest::newRow("off") << QVariant(QStringLiteral("N")) << false;
        // An empty text and a null are separate rows because the database can hold either; both
        // must count as switched off, and neither as an error.
        QTest::newRow("empty") << QVariant(QString("")) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void backupFolderCopyOnlyWhenEnabled()
    {
        QFETCH(QVariant, enabled);
        QFETCH(bool, made);
        const QString backupPath = fx->folder().filePath(QStringLiteral("usb"));
        // The folder has to exist beforehand: the backup reports a missing one as an error instead
        // of making it, as missingBackupFolderIsNotMade() checks.
        QDir().mkpath(backupPath);
        fx->setPath(QStringLiteral("Data"), backupPath, enabled);
        login::BackupToBackupPath(fx->session(), monday);
        // On the backup path the copies go one level deeper, under AutoBKP; below that, the
        // folders and names are those of the program folder.
        const QString copy =
            QDir(weekdayFolder(QDir(backupPath).filePath(QStringLiteral("AutoBKP")),
                               QStringLiteral("Milk Centre"), monday))
                .filePath(QStringLiteral("Milk Centre_Data 1_06-01.bkp"));
        QCOMPARE(QFileInfo::exists(copy), made);
    }

    void missingBackupFolderIsNotMade()
    {
        const QString backupPath = fx->folder().filePath(QStringLiteral("usb"));
        // The setting names the folder and switches the backup on, but nothing here creates it, as
        // with a drive that is not plugged in.
        fx->setPath(QStringLiteral("Data"), backupPath, QStringLiteral("Y"));
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 login::BackupToBackupPath(fx->session(), monday));
        QVERIFY(!QFileInfo::exists(backupPath));
    }

    // Each kind of copy replaces only its own kind: last week's plain copy
    // stays while today's compressed one is made, until today's plain one
    // is there.
    void aCopyOfOneKindKeepsTheOtherKindsEarlierCopy()
    {
        const QString root = programRoot();
        // Makes one copy through the real naming and replacing steps, with a writer that puts just
        // four bytes into the path it is handed. That is enough here, as the test compares file
        // names and never opens the copies.
        const auto make = [&](const QDate &day, const char *extension) {
            dailybackup::MakeDailyCopy(root, QStringLiteral("Milk Centre"),
                                       QStringLiteral("Data 1"), day, QLatin1String(extension),
                                       [](const QString &path, const platform::Progress &) {
                                           QFile copy(path);
                                           QVERIFY(copy.open(QIODevice::WriteOnly));
                                           copy.write("copy");
                                       });
        };
        // One folder serves both days, since last Monday's copies lie where today's go.
        const QDir folder(weekdayFolder(root, QStringLiteral("Milk Centre"), monday));
        make(monday.addDays(-7), ".bk");
        make(monday.addDays(-7), ".bkp");
        // The folder holds 30-12.bk and 30-12.bkp at this point. Making 06-01.bk may remove the
        // first but not the second, because no plain copy of today exists yet to take its place.
        make(monday, ".bk");
        QCOMPARE(folder.entryList(QDir::Files),
                 QStringList({QStringLiteral("Milk Centre_Data 1_06-01.bk"),
                              QStringLiteral("Milk Centre_Data 1_30-12.bkp")}));
        make(monday, ".bkp");
        QCOMPARE(folder.entryList(QDir::Files),
                 QStringList({QStringLiteral("Milk Centre_Data 1_06-01.bk"),
                              QStringLiteral("Milk Centre_Data 1_06-01.bkp")}));
    }

    void failedCopyKeepsLastWeeksCopy()
    {
        const QString root = programRoot();
        const QString folder = weekdayFolder(root, QStringLiteral("Milk Centre"), monday);
        login::BackupToProgramFolder(fx->session(), monday);
        // Cut off after writing part of the copy.
        const auto failing = [](const QString &path, const platform::Progress &) {
            QFile part(path);
            QVERIFY(part.open(QIODevice::WriteOnly));
            // Begins like a real database, so a cut-off file could be taken for a copy by its
            // first bytes.
            part.write("SQLite format 3");
            // Closed before the throw, so the partial file really lies on the disk when the
            // failure is handled.
            part.close();
            throw platform::DbError(platform::dberr::DiskFull, QStringLiteral("Disk full"));
        };
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 dailybackup::MakeDailyCopy(
                                     root, QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                                     monday.addDays(7), QStringLiteral(".bkp"), failing));
        // Last week's copy is alone in the folder: there is no 13-01 file, and the partial work
        // file has been removed too.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList({QStringLiteral("Milk Centre_Data 1_06-01.bkp")}));
    }

    // The live file is copied as it stands at one moment, also while the
    // log holds work another connection keeps reading.
    void copyWhileAnotherConnectionReads()
    {
        fx->company().execute(QStringLiteral("UPDATE Company SET City = 'logged'"));
        platform::Database reader = platform::Database::open(fx->folder().companyFile(),
                                                             platform::Database::Mode::ReadOnly);
        reader.begin();
        // Reading inside the transaction ties this connection to the state with 'logged'. The next
        // update therefore cannot be moved out of the log past this reader, and the log is still
        // needed while the copy is made.
        QCOMPARE(reader.scalar(QStringLiteral("SELECT City FROM Company")).toString(),
                 QStringLiteral("logged"));
        fx->company().execute(QStringLiteral("UPDATE Company SET City = 'in the log'"));
        const QString copy = fx->folder().filePath(QStringLiteral("copy.mdb"));
        // Copying the bytes of the main file alone would miss the latest update. The snapshot has
        // to take in the log as well, which the city in the copy shows.
        platform::snapshotDatabase(fx->folder().companyFile(), copy);
        reader.rollback();
        reader.close();
        platform::Database db = platform::Database::open(copy, platform::Database::Mode::ReadOnly);
        QCOMPARE(db.scalar(QStringLiteral("SELECT City FROM Company")).toString(),
                 QStringLiteral("in the log"));
        db.close();
        QVERIFY(dailybackup::DatabaseSound(copy));
    }

    // A company file the engine finds damaged gives no copy: last week's
    // copies stay, nothing carries today's name, and the clerk is told once,
    // at the opening or when the check behind the work finds it.
    void damagedCompanyKeepsTheGoodCopies_data() { testsupport::addDamageRows(); }
    void damagedCompanyKeepsTheGoodCopies()
    {
        QFETCH(QString, damage);
        const QDate lastWeek = monday.addDays(-7);
        // Made while the company file is still sound, so the folder holds one good copy of each
        // kind before the damage.
        openingBackup(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                      lastWeek);
        const QString folder = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        const QStringList good = QDir(folder).entryList(QDir::Files);
        QCOMPARE(good.size(), 2);
        // The company must be closed before its file is changed from outside; an open connection
        // could go on using pages it read earlier or write to the file afterwards.
        fx->session().closeCompany();
        testsupport::damageFile(fx->folder().companyFile(), damage);
        // Kept to show at the end that the backup did not change the damaged file, neither to
        // repair it nor by closing it.
        const QByteArray damaged = testsupport::fileBytes(fx->folder().companyFile());

        // One box is announced, and the list compared below has one entry, so a second message
        // about the same damage fails the test.
        fx->desktop().expectBox();
        openingBackup(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                      monday);
        QCOMPARE(fx->desktop().boxTexts(), QStringList({data::DamagedCompanyText()}));
        QCOMPARE(QDir(folder).entryList(QDir::Files), good);
        QCOMPARE(testsupport::fileBytes(fx->folder().companyFile()), damaged);
    }

    // A save made while the day's backup runs waits for nothing: the
    // snapshot's connection only reads, and a file not yet in the
    // write-ahead-log mode is copied before the opening goes on. The copies,
    // the login's too, keep the file as it was when the company was opened.
    void aSaveWhileTheBackupRunsWaitsForNothing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("write-ahead log") << QStringLiteral("wal");
        QTest::newRow("rollback journal") << QStringLiteral("delete");
    }
    void aSaveWhileTheBackupRunsWaitsForNothing()
    {
        QFETCH(QString, mode);
        const QDate today = QDate::currentDate();
        fx->company().execute(QStringLiteral("UPDATE Company SET City = 'at the opening'"));
        // The journal mode can be changed only after the session has let go of the file.
        fx->session().closeCompany();
        setJournalMode(mode);
        {
            // The inner block limits the life of the snapshot: it has to be gone before
            // setJournalMode() is called again, as its connection would stand in the way of a
            // change.
            platform::ReadSnapshot pinned(fx->folder().companyFile());
            // With a rollback journal a reader keeps writers from committing, so the snapshot has
            // to say that it holds them up; with the write-ahead log both go on together.
            QCOMPARE(pinned.holdsWriters(), mode == QLatin1String("delete"));
            if (!pinned.holdsWriters()) {
                // The save comes after the snapshot was taken and before the copy is written. The
                // copy must still show the earlier city, so what counts is the moment of the
                // snapshot and not that of the writing.
                clerkSaves(QStringLiteral("while the snapshot is held"));
                const QString copy = fx->folder().filePath(QStringLiteral("pinned.mdb"));
                pinned.writeTo(copy);
                QCOMPARE(cityIn(copy), QStringLiteral("at the opening"));
                // Puts the old city back, so the second half starts with the same content in both
                // data rows.
                clerkSaves(QStringLiteral("at the opening"));
            }
        }
        // clerkSaves() switches the file to the write-ahead log, so the mode of the data row is
        // set again before the opening is tried.
        setJournalMode(mode);

        QVERIFY(login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"),
                                    QStringLiteral("Data 1"), today));
        // FinishBackupOnOpen() has not been called yet, so this save falls into the time in which
        // the backup may still be running. It waits for no lock, and any lock in its way fails the
        // test.
        clerkSaves(QStringLiteral("saved during the backup"));
        // The login's backup comes after the save, yet the day's plain copy must hold the state at
        // the opening.
        login::BackupToProgramFolder(fx->session(), today);
        login::FinishBackupOnOpen();
        const QDir weekday(weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), today));
        const QString plain = weekday.filePath(
            dailybackup::FileName(QStringLiteral("Milk Centre"), QStringLiteral("Data 1"), today,
                                  QStringLiteral(".bkp")));
        QCOMPARE(cityIn(plain), QStringLiteral("at the opening"));
        // Cutting the last letter turns the .bkp name into the .bk name of the same day. The call
        // also leaves its decoded file as restored.mdb, which the next check reads, so the order
        // of the two matters.
        QVERIFY(compressedCopySound(plain.chopped(1)));
        QCOMPARE(cityIn(fx->folder().path() + QStringLiteral("/restored.mdb")),
                 QStringLiteral("at the opening"));
        // The save itself must have reached the live file; it is missing only from the copies.
        QCOMPARE(cityIn(fx->folder().companyFile()), QStringLiteral("saved during the backup"));
    }

    // Killed at any moment of the work behind the clerk's, the opening's
    // backup leaves every earlier copy there and sound, in the program
    // folder and on the backup drive: each kind of copy is last week's or,
    // once it has passed its check, today's.
    void aKillDuringTheBackupLeavesEveryEarlierCopySound()
    {
        addRows();
        // The copy on the backup drive too.
        const QString backupPath = fx->folder().filePath(QStringLiteral("usb"));
        QVERIFY(QDir().mkpath(backupPath));
        fx->setPath(QStringLiteral("Data"), backupPath, QStringLiteral("Y"));
        const QDate today = QDate::currentDate();
        // Waited for, so last week's copies are complete before they are put aside as the starting
        // point of each round.
        openingBackup(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                      today.addDays(-7));
        // One weekday folder under test, a second folder with untouched duplicates of its files,
        // and the names of last week's copies, from which each round is set up anew.
        struct Weekday
        {
            QDir folder;
            QDir stash;
            QStringList earlier;
        };
        QList<Weekday> weekdays;
        for (const QString &root :
             {programRoot(), QDir(backupPath).filePath(QStringLiteral("AutoBKP"))}) {
            Weekday w{QDir(weekdayFolder(root, QStringLiteral("Milk Centre"), today)),
                      QDir(fx->folder().filePath(QStringLiteral("stash/%1").arg(weekdays.size()))),
                      {}};
            QVERIFY(QDir().mkpath(w.stash.path()));
            w.earlier = w.folder.entryList(QDir::Files);
            for (const QString &name : std::as_const(w.earlier))
                QVERIFY(QFile::copy(w.folder.filePath(name), w.stash.filePath(name)));
            weekdays << w;
        }
        // The compressed copy and the plain one; on the backup drive the plain one.
        QCOMPARE(weekdays.at(0).earlier.size(), 2);
        // The backup drive gets no compressed copy, so the checks after a kill have to leave that
        // kind out there.
        QCOMPARE(weekdays.at(1).earlier.size(), 1);
        const auto dayFile = [](const QDate &day, const char *extension) {
            return dailybackup::FileName(QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                                         day, QLatin1String(extension));
        };
        // The parent lets go of the company, so the child opens it as the program would after a
        // start.
        fx->session().closeCompany();

        // A first run, left to finish, shows how long the work takes.
        qint64 duration = 0;
        // Round -1 measures and the others kill at eighths of the measured time. If the work took
        // 800 ms, round 0 kills at once, round 4 after 400 ms and round 8 after 800 ms, about when
        // the work ends.
        for (int round = -1; round <= 8; ++round) {
            for (const Weekday &w : std::as_const(weekdays)) {
                // Each round starts again from last week's copies alone. Otherwise a copy finished
                // in an earlier round would count as today's, and the next child would have
                // nothing left to do. Work files outside the weekday folders are not cleared, so
                // later rounds also start on what a kill left there.
                QDir(w.folder).removeRecursively();
                QVERIFY(QDir().mkpath(w.folder.path()));
                for (const QString &name : w.earlier)
                    QVERIFY(QFile::copy(w.stash.filePath(name), w.folder.filePath(name)));
            }
            QProcess child;
            startChild(child, "ORVANTA_OPEN_CHILD", "childOpensUntilKilled");
            QVERIFY(child.waitForStarted());
            QByteArray said;
            QVERIFY2(waitForLine(child, "opened", said), said.constData());
            // The clock starts only once the company is open, so the time the child needs to start
            // up does not count and the kills fall into the work behind the opening.
            QElapsedTimer behind;
            behind.start();
            if (round < 0) {
                QVERIFY2(waitForLine(child, "finished", said), said.constData());
                duration = behind.elapsed();
            } else {
                QTest::qWait(int(duration * round / 8));
            }
            child.kill(); // SIGKILL: nothing of the program runs after it
            child.waitForFinished();
            for (const Weekday &w : std::as_const(weekdays)) {
                for (const char *extension : {".bk", ".bkp"}) {
                    // Skips a kind the folder never had, which is the compressed one on the backup
                    // drive; without this the check for a remaining copy would fail there.
                    if (!w.earlier.contains(dayFile(today.addDays(-7), extension)))
                        continue;
                    QStringList there;
                    for (const QDate &day : {today.addDays(-7), today})
                        if (const QString copy = w.folder.filePath(dayFile(day, extension));
                            QFileInfo::exists(copy))
                            there << copy;
                    // Last week's copy, today's or both may be there, depending on the moment of
                    // the kill, but never neither.
                    QVERIFY2(!there.isEmpty(), qPrintable(w.folder.path() + extension));
                    // Being there is not enough: a copy of today under its final name has to be
                    // sound too, for otherwise it was given that name too early.
                    for (const QString &copy : there)
                        QVERIFY2(QLatin1String(extension) == QLatin1String(".bkp")
                                     ? dailybackup::DatabaseSound(copy)
                                     : compressedCopySound(copy),
                                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(copy)));
                }
            }
        }
    }
    // Runs only as the child of aKillDuringTheBackupLeavesEveryEarlierCopySound:
    // opens the company as the company list does and lets the backup run.
    void childOpensUntilKilled()
    {
        const QStringList where =
            qEnvironmentVariable("ORVANTA_OPEN_CHILD").split(QLatin1Char('\n'));
        // An unset variable reads as an empty text, which splits into one part and not two. An
        // ordinary run of all tests therefore passes over this function.
        if (where.size() != 2)
            QSKIP("the child of aKillDuringTheBackupLeavesEveryEarlierCopySound");
        dbModule::SetProgramFolder(where.at(0));
        data::Session session;
        session.setCompanyFolder(where.at(1));
        // The backup is started before the company is opened, so the opening below goes on while
        // the copies are being made.
        QVERIFY(
            login::BackupOnOpen(session, QStringLiteral("Milk Centre"), QStringLiteral("Data 1")));
        QVERIFY(modDatabaseUpdate::ReopenAndUpgradeCompany(session));
        // Printed before the backup is waited for; the parent measures from this line to the next
        // one.
        say("opened");
        login::FinishBackupOnOpen();
        say("finished");
        // The child must not end by itself: the parent is to stop it with a kill, so that no
        // destructor or other orderly ending runs.
        for (;;)
            QThread::sleep(1);
    }

    // A kill leaves work files; the next backup replaces them.
    void leftoversOfAKilledBackupAreReplaced()
    {
        const QString company = QDir(programRoot()).filePath(QStringLiteral("Milk Centre_Data 1"));
        const QString weekday = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        QVERIFY(QDir().mkpath(weekday));
        // The snapshot and its journal lie in the company's folder, as the copies are made from
        // them; the unfinished copies lie in the weekday folder, marked by a leading ~ and a
        // trailing .tmp. All four hold bytes that are no database, so reusing one would show.
        const QStringList leftovers{company + QStringLiteral("/~snapshot.db"),
                                    company + QStringLiteral("/~snapshot.db-journal"),
                                    weekday + QStringLiteral("/~Milk Centre_Data 1_06-01.bk.tmp"),
                                    weekday + QStringLiteral("/~Milk Centre_Data 1_06-01.bkp.tmp")};
        for (const QString &leftover : leftovers) {
            QFile file(leftover);
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(leftover + file.errorString()));
            file.write("half");
        }
        QVERIFY(openingBackup(fx->session(), QStringLiteral("Milk Centre"),
                              QStringLiteral("Data 1"), monday));
        // Just the two finished copies: both work files of this folder were replaced and then
        // renamed or removed.
        QCOMPARE(QDir(weekday).entryList(QDir::Files),
                 QStringList({QStringLiteral("Milk Centre_Data 1_06-01.bk"),
                              QStringLiteral("Milk Centre_Data 1_06-01.bkp")}));
        // Lists files and not folders, so the weekday folder does not count; the old snapshot and
        // its journal must be gone.
        QCOMPARE(QDir(company).entryList(QDir::Files), QStringList());
    }

    // A copy killed on an earlier day left its work file in that day's
    // folder; the next copy removes it, and nothing else there.
    void leftoversOfAnEarlierDayAreRemoved()
    {
        // The day before 6 January, a Sunday, has a folder of its own into which Monday's backup
        // puts nothing. Cleaning up must therefore look beyond the folder of the day.
        const QString sunday =
            weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday.addDays(-1));
        QVERIFY(QDir().mkpath(sunday));
        // Three work files, one of them the journal of another, beside an older finished copy and
        // a file that is no backup. The last two have to survive.
        const QStringList files{QStringLiteral("~Milk Centre_Data 1_05-01.bk.tmp"),
                                QStringLiteral("~Milk Centre_Data 1_05-01.bkp.tmp-journal"),
                                QStringLiteral("~Milk Centre_Data 1_05-01.bkp.tmp"),
                                QStringLiteral("Milk Centre_Data 1_29-12.bk"),
                                QStringLiteral("notes.txt")};
        for (const QString &name : files) {
            QFile file(QDir(sunday).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        login::BackupToProgramFolder(fx->session(), monday);
        QCOMPARE(QDir(sunday).entryList(QDir::Files),
                 QStringList(
                     {QStringLiteral("Milk Centre_Data 1_29-12.bk"), QStringLiteral("notes.txt")}));
    }

    // Killed at any moment of either backup, a backup never leaves a file
    // that looks like a good copy, and never blocks the next one.
    void killedBackupsBlockNothing()
    {
        // Makes the copies take long enough for a kill to fall into them.
        addRows();
        const QDate today = QDate::currentDate();
        const QString weekday = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), today);
        // A fixed seed gives the same series of delays in each run, so a failure can be tried
        // again with the same timing.
        QRandomGenerator random(7);
        for (int round = 0; round < 12; ++round) {
            QDir(weekday).removeRecursively();
            QProcess child;
            startChild(child, "ORVANTA_BACKUP_CHILD", "childBacksUpUntilKilled");
            QVERIFY(child.waitForStarted());
            // Gives 150 to 549 ms, as the upper bound itself is not drawn. The child sends no line
            // in this test, so the time also covers its start, and the lower limit leaves it some
            // room for that.
            QTest::qWait(int(150 + random.bounded(400)));
            child.kill();
            child.waitForFinished();
            // Whatever the kill left looks like no good copy.
            for (const QString &name : QDir(weekday).entryList(QDir::Files))
                if (!name.startsWith(QLatin1Char('~')))
                    QVERIFY2(name.endsWith(QLatin1String(".bkp"))
                                 ? dailybackup::DatabaseSound(QDir(weekday).filePath(name))
                                 : QFileInfo(QDir(weekday).filePath(name)).size() > 0,
                             qPrintable(name));
        }
        // Clears what the last round left, so the two copies counted below can only come from the
        // backups made here.
        QDir(weekday).removeRecursively();
        QVERIFY(openingBackup(fx->session(), QStringLiteral("Milk Centre"),
                              QStringLiteral("Data 1"), today));
        login::BackupToProgramFolder(fx->session(), today);
        // The opening makes both kinds and the login finds its plain one already there, so the
        // total is two and not three.
        QCOMPARE(QDir(weekday).entryList(QDir::Files).size(), 2);
    }
    // Runs only as the child of killedBackupsBlockNothing.
    void childBacksUpUntilKilled()
    {
        const QStringList where =
            qEnvironmentVariable("ORVANTA_BACKUP_CHILD").split(QLatin1Char('\n'));
        if (where.size() != 2)
            QSKIP("the child of killedBackupsBlockNothing");
        dbModule::SetProgramFolder(where.at(0));
        data::Session session;
        session.setCompanyFolder(where.at(1));
        QVERIFY(session.openCompany());
        const QString weekday =
            weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), QDate::currentDate());
        // Repeats both backups until the kill comes. openingBackup() waits for its own work, so
        // the login's backup starts only after that has ended.
        for (;;) {
            QDir(weekday).removeRecursively();
            openingBackup(session, QStringLiteral("Milk Centre"), QStringLiteral("Data 1"));
            QDir(weekday).removeRecursively();
            login::BackupToProgramFolder(session);
        }
    }

    // The backups read the open company through the engine only: a file
    // descriptor of it opened and closed beside the connection would drop
    // the connection's locks, and another program opening and closing the
    // file would then delete the log that still holds the next save.
    void aSaveAfterTheBackupsSurvivesAnotherProgramAndAKill()
    {
        fx->session().closeCompany(); // this process plays the other program
        QProcess child;
        startChild(child, "ORVANTA_SAVE_CHILD", "childSavesAfterTheBackups");
        QVERIFY(child.waitForStarted());
        // A failed check returns from the test early, and the child would sleep on without end.
        // The guard is declared after the process, so it runs before the process object goes;
        // after the kill further down it has nothing left to do.
        const auto killChild = qScopeGuard([&child] {
            child.kill();
            child.waitForFinished();
        });
        QByteArray said;
        QVERIFY2(waitForLine(child, "backed up", said), said.constData());
        {
            // Opens, reads and closes the file while the child still has it open. The closing is
            // what matters: a last connection clears the log away, and only the child's locks show
            // that this one is not the last.
            platform::Database other = platform::Database::open(fx->folder().companyFile());
            QCOMPARE(other.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                     QStringLiteral("Milk Centre"));
            other.close();
        }
        // Sent only after the other connection is closed, since the child's save has to come after
        // the moment at which the log could have been lost.
        child.write("save\n");
        QVERIFY2(waitForLine(child, "saved", said), said.constData());
        // Stops the child right after its commit, before it can close the database, so the new row
        // may exist only in the log.
        child.kill();
        child.waitForFinished();

        // Opening the file now has to bring back the committed row from the log; the integrity
        // check shows that the rest of the file came through as well.
        platform::Database db = platform::Database::open(fx->folder().companyFile());
        QCOMPARE(db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 901"))
                     .toString(),
                 QStringLiteral("Saved after the backups"));
        QVERIFY(db.integrityOk());
        db.close();
    }
    // Runs only as the child of aSaveAfterTheBackupsSurvivesAnotherProgramAndAKill:
    // opens the company as the program does, makes the backups of the
    // opening and the login, and saves when told.
    void childSavesAfterTheBackups()
    {
        const QStringList where =
            qEnvironmentVariable("ORVANTA_SAVE_CHILD").split(QLatin1Char('\n'));
        if (where.size() != 2)
            QSKIP("the child of aSaveAfterTheBackupsSurvivesAnotherProgramAndAKill");
        dbModule::SetProgramFolder(where.at(0));
        data::Session session;
        session.setCompanyFolder(where.at(1));
        // Here the company is opened before the backups, because the test is about what they do to
        // a connection that is already open.
        QVERIFY(modDatabaseUpdate::ReopenAndUpgradeCompany(session));
        QVERIFY(openingBackup(session, QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                              monday));
        // The next day, so the login really makes a copy; for the same day it would find the one
        // the opening made and hardly touch the company.
        login::BackupToProgramFolder(session, monday.addDays(1));
        say("backed up");
        // Room for the word, its line break and the closing zero. The text is not compared: the
        // arrival of any line is the signal to save.
        char line[16];
        QVERIFY(std::fgets(line, sizeof line, stdin));
        {
            platform::WriteTransaction tx(session.company());
            session.company().execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (901, ?)"),
                {QStringLiteral("Saved after the backups")});
            tx.commit();
        }
        // Printed after the commit, as the parent kills at this line and then expects the row to
        // be there.
        say("saved");
        for (;;)
            QThread::sleep(1);
    }

    // A company file past what the compressed stream holds is told once a
    // day; the day's plain copy is still made from the opening's snapshot.
    void fileTooLargeForTheStreamIsToldOnceADay()
    {
        // A limit of 4096 bytes is far below the size of the fixture's company file, so the
        // compressed copy fails without a huge file having to be made.
        he3::SetCompressedLimitForTests(4096);
        // The limit holds for the whole process, so it must be taken back even when a check below
        // returns early; later tests would lose their compressed copies otherwise.
        const auto restore = qScopeGuard([] { he3::SetCompressedLimitForTests(0); });
        fx->desktop().expectBox();
        QVERIFY(openingBackup(fx->session(), QStringLiteral("Milk Centre"),
                              QStringLiteral("Data 1"), monday));
        // The compressed copy of the day is still missing, so this opening could try and complain
        // again. The count of one box shows that the failure is remembered for the day.
        openingBackup(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                      monday);
        QCOMPARE(fx->desktop().boxes().size(), 1);
        QVERIFY2(fx->desktop().boxTexts().last().startsWith(QStringLiteral("Error No. : 6\r")),
                 qPrintable(fx->desktop().boxTexts().last()));
        // The number is written in the user's locale, as in the message itself; depending on the
        // locale 4096 may carry a separator.
        QVERIFY(fx->desktop().boxTexts().last().contains(
            QStringLiteral("a compressed backup holds at most %1 bytes")
                .arg(QLocale().toString(4096))));
        const QDir folder(weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday));
        QVERIFY(!folder.exists(QStringLiteral("Milk Centre_Data 1_06-01.bk")));
        QVERIFY(dailybackup::DatabaseSound(
            folder.filePath(QStringLiteral("Milk Centre_Data 1_06-01.bkp"))));
    }

    void openingMakesOneCompressedCopyADay()
    {
        // The main window's status bar follows the work.
        QStringList statuses;
        login::SetBackupStatusReport([&statuses](const QString &text) { statuses << text; });
        // The report function refers to the local list above, so it has to be removed before the
        // list goes. The guard is declared after the list and therefore runs first, also when a
        // check fails.
        const auto uninstall = qScopeGuard([] { login::SetBackupStatusReport({}); });
        openingBackup(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                      monday);
        const QString folder = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        const QString copy = QDir(folder).filePath(QStringLiteral("Milk Centre_Data 1_06-01.bk"));
        QVERIFY(compressedCopySound(copy));
        // The last text has to be the one about success, whatever progress was reported before it.
        QCOMPARE(statuses.last(), QStringLiteral("Today's backup of Milk Centre is made"));

        // The day's plain copy came from the same checked snapshot; the
        // login finds it made.
        const QString plain = copy + QLatin1Char('p');
        QVERIFY(dailybackup::DatabaseSound(plain));
        const QDateTime written = QFileInfo(copy).lastModified();
        const QDateTime plainWritten = QFileInfo(plain).lastModified();
        // Without the pause a copy made anew could get the same file time and look untouched.
        QTest::qWait(20);
        openingBackup(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                      monday);
        login::BackupToProgramFolder(fx->session(), monday);
        QCOMPARE(QFileInfo(copy).lastModified(), written);
        QCOMPARE(QFileInfo(plain).lastModified(), plainWritten);
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList({QFileInfo(copy).fileName(), QFileInfo(plain).fileName()}));
        // Nothing of the work is left beside the copies.
        QCOMPARE(QDir(folder + QStringLiteral("/..")).entryList(QDir::Files), QStringList());
    }

    void failedBackupAtOpenIsReportedAndReturns()
    {
        QFile blocker(programRoot());
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        // A single box for both openings below: the first reports the failure, and the second,
        // which has no company name, must stay silent.
        fx->desktop().expectBox();
        openingBackup(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                      monday);
        // The same number as for a missing backup folder. The clerk gets it as a box, because
        // openingBackup() passes no exception on to its caller.
        QVERIFY(fx->desktop().boxTexts().last().startsWith(QStringLiteral("Error No. : 76\r")));
        QVERIFY(!fx->desktop().boxTexts().last().contains(fx->folder().path()));
        openingBackup(fx->session(), QString(), QStringLiteral("Data 1"),
                      monday); // no name: nothing
    }

    // A name too long for a file name still gets both daily copies: the
    // name part of the folder and of the file is shortened, the rest kept.
    void longCompanyNameStillGetsItsCopies()
    {
        // The phrase has 35 characters; nine times that is 315, cut to 300. That is more than the
        // 255 bytes common file systems allow for one name.
        const QString name =
            QStringLiteral("Shree Krishna Doodh Sangrah Kendra ").repeated(9).left(300);
        setName(name);
        login::BackupToProgramFolder(fx->session(), monday);
        openingBackup(fx->session(), name, QStringLiteral("Data 1"),
                      monday); // a box would fail cleanup
        const QStringList folders =
            QDir(programRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // One folder for both backups: the login's and the opening's shorten the name in the same
        // way, or the copies would lie apart.
        QCOMPARE(folders.size(), 1);
        QVERIFY(folders.first().startsWith(name.left(100)));
        QVERIFY(folders.first().endsWith(QStringLiteral("_Data 1")));
        // Measured in UTF-8 bytes and not in characters, because file systems count bytes. For
        // this name 100 characters and the 17 of _Data 1_06-01.bkp make 117, which leaves room
        // within 128.
        QVERIFY(folders.first().toUtf8().size() <= 128);
        const QDir weekday(
            QDir(programRoot())
                .filePath(folders.first() + QLatin1Char('/') + dailybackup::WeekdayFolder(monday)));
        // Sorted by name, so the .bk copy comes before the .bkp copy and the positions below are
        // certain.
        const QStringList files = weekday.entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 2);
        QVERIFY(files.at(0).endsWith(QStringLiteral("_Data 1_06-01.bk")));
        QVERIFY(files.at(1).endsWith(QStringLiteral("_Data 1_06-01.bkp")));
        for (const QString &file : files) {
            QVERIFY(file.startsWith(name.left(100)));
            QVERIFY(file.toUtf8().size() <= 128);
        }
        QVERIFY(dailybackup::DatabaseSound(weekday.filePath(files.at(1))));
    }

    // The clerk's boxes say what failed, not where on the machine.
    void backupMessagesNameNoPath()
    {
        // The long name goes through the shortening as well, so a message that quoted the path
        // would show in all three ways of reporting below.
        const QString name = QString(300, QLatin1Char('M'));
        setName(name);
        // A file in the place of the backup folder makes the creation of the folders beneath it
        // fail.
        QFile blocker(programRoot());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            login::BackupToProgramFolder(fx->session(), monday);
            // Reached only when nothing was thrown, in which case the test must not pass silently.
            QFAIL("no error");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 76);
            // A slash anywhere in the text would mean that a piece of a path got into it.
            QVERIFY2(!error.description().contains(QLatin1Char('/')),
                     qPrintable(error.description()));
        }
        const QString backupPath = fx->folder().filePath(QStringLiteral("usb"));
        // The folder is set and switched on but never made, so this backup fails by another way
        // than the blocked program folder and must report the same number.
        fx->setPath(QStringLiteral("Data"), backupPath, QStringLiteral("Y"));
        try {
            login::BackupToBackupPath(fx->session(), monday);
            QFAIL("no error");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 76);
            QVERIFY2(!error.description().contains(QLatin1Char('/')),
                     qPrintable(error.description()));
        }
        // The opening shows its failure in a box instead of throwing, so here the full text is
        // compared: the number, a carriage return and the bare description.
        fx->desktop().expectBox();
        openingBackup(fx->session(), name, QStringLiteral("Data 1"), monday);
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("Error No. : 76\rPath not found"));
    }
};

ORVANTA_TEST(TestBackups)
#include "tst_backups.moc"
