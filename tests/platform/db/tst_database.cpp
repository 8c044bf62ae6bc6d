/*
 * Exercises the database layer on real SQLite files in a temporary folder: reading values, error
 * numbers, transactions, locks, copies and the write-ahead log. Most tests take a new file from
 * freshDb(), and those about locking or waiting open a second connection to the same path. Errors
 * are expected as DbError, whose number callers act on and whose text users see. Scopes matter
 * throughout, because transactions, holds, snapshots and log folding end when their object goes
 * out of its block.
 */
#include "platform/db/connection_p.h"
#include "platform/db/database.h"
#include "platform/db/filecopy.h"
#include "platform/db/transaction.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

using platform::Database;
using platform::DbError;

// The folder is shared by all tests of the run, so each test uses file names of its own.
class TestDatabase : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Removes an earlier file of that name first, as a data-driven test comes here once per row.
    // The returned connection is open; the file stays on disk after it is closed.
    Database freshDb(const char *name)
    {
        QFile::remove(path(name));
        Database db = Database::open(path(name), Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE Account (AccountID INTEGER PRIMARY KEY, "
                                  "AccountName TEXT COLLATE NOCASE, OPBal REAL)"));
        return db;
    }
    // One save of rows accounts from id from on, a page a row: over the
    // engine's 1,000 frames for 1,000 rows.
    static void saveRows(const Database &db, int from, int rows)
    {
        platform::WriteTransaction tx(db);
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 "
                                  "FROM n WHERE i < ? + ? - 1) INSERT INTO Account "
                                  "(AccountID, AccountName) SELECT i, hex(randomblob(1800)) "
                                  "FROM n"),
                   {from, from, rows});
        tx.commit();
    }
    // Sorted by id, so the result can be compared with a literal list.
    QList<int> accountIds(const Database &db) const
    {
        const platform::RecordSet rs =
            db.query(QStringLiteral("SELECT AccountID FROM Account ORDER BY 1"));
        QList<int> ids;
        for (const QVariantList &row : rs.rows())
            ids << row.at(0).toInt();
        return ids;
    }

private slots:
    void nullsStayNull()
    {
        Database db = freshDb("nulls.db");
        db.execute(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"),
                   {1, QStringLiteral("Ram"), QVariant()});
        platform::RecordSet rs = db.query(QStringLiteral("SELECT * FROM Account"));
        QCOMPARE(rs.recordCount(), 1);
        // Fields are found whatever the case of the name. Once the last row is passed, reading a
        // value is an error and not a Null.
        QVERIFY(rs.value(u"opbal").isNull());
        QCOMPARE(rs.value(u"ACCOUNTNAME").toString(), QStringLiteral("Ram"));
        rs.moveNext();
        QVERIFY(rs.eof());
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(u"AccountName"));
    }

    // The typed getters read a stored row as the screens show it: a Null is
    // the empty text, 0 and the null date; a fraction its plain number text;
    // a date its stored ISO text.
    void typedGetters_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<QDate>("date");
        QTest::newRow("null") << QVariant() << QString() << 0.0 << QDate();
        QTest::newRow("fraction without binary tail")
            << QVariant(0.1 + 0.2) << QStringLiteral("0.3") << 0.1 + 0.2 << QDate();
        // The text drops the decimal part of a whole number, although the column holds a real.
        QTest::newRow("whole real") << QVariant(101.0) << QStringLiteral("101") << 101.0 << QDate();
        QTest::newRow("integer") << QVariant(qint64(42)) << QStringLiteral("42") << 42.0 << QDate();
        QTest::newRow("text with a number")
            << QVariant(QStringLiteral("12.5 kg")) << QStringLiteral("12.5 kg") << 12.5 << QDate();
        // The number of a date is only its leading digits: reading stops at the first hyphen,
        // which leaves 2025.
        QTest::newRow("ISO date") << QVariant(QStringLiteral("2025-01-05"))
                                  << QStringLiteral("2025-01-05") << 2025.0 << QDate(2025, 1, 5);
        QTest::newRow("ISO date and time")
            << QVariant(QStringLiteral("2025-01-05 07:30:00"))
            << QStringLiteral("2025-01-05 07:30:00") << 2025.0 << QDate(2025, 1, 5);
    }

    void typedGetters()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(QDate, date);
        Database db = freshDb("typed.db");
        // The column has no type, so SQLite stores each value in the form it was bound instead of
        // converting it.
        db.execute(QStringLiteral("CREATE TABLE t (v)"));
        db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {stored});
        const platform::RecordSet rs = db.query(QStringLiteral("SELECT v FROM t"));
        QCOMPARE(rs.text(u"v"), text);
        QCOMPARE(rs.number(u"v"), number);
        QCOMPARE(rs.date(u"v"), date);
    }

    // The match comes from COLLATE NOCASE on the column, not from the query, and SQLite folds only
    // the ASCII letters this way.
    void textComparesWithoutCase()
    {
        Database db = freshDb("nocase.db");
        db.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'Ram Lal', 0)"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = ?"),
                           {QStringLiteral("RAM LAL")})
                     .toInt(),
                 1);
    }

    // Numbers come from the engine's result codes, so a message that merely
    // reads like another error (a trigger's own text) does not change them.
    void errorNumbers_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        // The description names the statement as well as the engine's reason. Here a statement of
        // seven words shows its first six and dots, while shorter ones appear whole.
        QTest::newRow("missing table") << "SELECT * FROM Nowhere" << platform::dberr::MissingTable
                                       << "running SELECT * FROM Nowhere: no such table: Nowhere";
        QTest::newRow("missing column")
            << "SELECT Batti FROM Account" << platform::dberr::MissingColumn
            << "running SELECT Batti FROM Account: no such column: Batti";
        QTest::newRow("missing column in an insert")
            << "INSERT INTO Account (Batti) VALUES (1)" << platform::dberr::MissingColumn
            << "running INSERT INTO Account (Batti) VALUES (1): table Account has no column "
               "named Batti";
        QTest::newRow("duplicate key")
            << "INSERT INTO Account VALUES (1, 'x', 0)" << platform::dberr::DuplicateKey
            << "running INSERT INTO Account VALUES (1, 'x', ...: UNIQUE constraint failed: "
               "Account.AccountID";
        QTest::newRow("trigger text that reads like a lock")
            << "INSERT INTO Account VALUES (9, 'x', 0)" << platform::dberr::Generic
            << "running INSERT INTO Account VALUES (9, 'x', ...: database is locked: no such "
               "table";
    }
    void errorNumbers()
    {
        QFETCH(QString, sql);
        QFETCH(int, number);
        QFETCH(QString, description);
        Database db = freshDb("errors.db");
        // This row makes the insert of id 1 a duplicate. The trigger fires for id 9 alone, so it
        // does not get in the way of the other cases.
        db.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'Ram', 0)"));
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Account "
                                  "WHEN NEW.AccountID = 9 BEGIN "
                                  "SELECT RAISE(ABORT, 'database is locked: no such table'); END"));
        try {
            db.execute(sql);
            // Stands inside the try so that a statement which wrongly succeeds fails the test.
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), description);
        }
    }

    // A full disk is told as such, with the folder that has no room left,
    // whichever words the engine used; other faults keep the engine's words.
    void fullDiskIsNamed_data()
    {
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        const QString full =
            QStringLiteral("saving: The disk is full: there is no room left in %1 for "
                           "Kalvex12.mdb. Free some space on the disk and try again.")
                .arg(QDir::toNativeSeparators(QStringLiteral("/data/Dairy")));
        const QString file = QStringLiteral("/data/Dairy/Kalvex12.mdb");
        QTest::newRow("a write without room") << SQLITE_FULL << 0 << "database or disk is full"
                                              << file << platform::dberr::DiskFull << full;
        // The result code speaks only of an I/O error; it is the system's error number that tells
        // a full disk or a used-up quota from other faults. EIO further down stays a generic
        // error.
        QTest::newRow("a side file that cannot grow")
            << SQLITE_IOERR_SHMSIZE << ENOSPC << "disk I/O error" << file
            << platform::dberr::DiskFull << full;
        QTest::newRow("over the disk quota") << SQLITE_IOERR_WRITE << EDQUOT << "disk I/O error"
                                             << file << platform::dberr::DiskFull << full;
        QTest::newRow("no file known")
            << SQLITE_FULL << 0 << "database or disk is full" << QString()
            << platform::dberr::DiskFull
            << "saving: The disk is full. Free some space on the disk and try again.";
        QTest::newRow("another I/O fault") << SQLITE_IOERR_READ << EIO << "disk I/O error" << file
                                           << platform::dberr::Generic << "saving: disk I/O error";
    }
    void fullDiskIsNamed()
    {
        QFETCH(int, resultCode);
        QFETCH(int, systemError);
        QFETCH(QString, engineText);
        QFETCH(QString, file);
        QFETCH(int, number);
        QFETCH(QString, description);
        // Builds the error straight from its codes, so no disk has to be filled.
        const DbError error = DbError::fromSqlite(resultCode, engineText, QStringLiteral("saving"),
                                                  file, systemError);
        QCOMPARE(error.number(), number);
        // during() replaces the step in front and keeps the rest: "saving: ..." becomes "opening:
        // ...", with the same cause after the colon.
        QCOMPARE(error.description(), description);
        // Reported again as part of a larger step, the cause stays.
        QCOMPARE(error.during(QStringLiteral("opening")).description(),
                 QStringLiteral("opening") + description.mid(int(qstrlen("saving"))));
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("missing") << "missing" << platform::dberr::FileNotFound;
        QTest::newRow("not a database") << "garbage" << platform::dberr::NotADatabase;
        QTest::newRow("read-only") << "readonly" << platform::dberr::ReadOnly;
        QTest::newRow("a folder") << "folder" << platform::dberr::NotADatabase;
    }
    void badFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        // The missing case has no branch below: its file is simply not made.
        QString file = m_dir.filePath(kind + QStringLiteral(".mdb"));
        if (kind == QLatin1String("garbage")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else if (kind == QLatin1String("readonly")) {
            // The database has to be complete and closed before write permission is taken away. An
            // account that may write in spite of the permissions cannot show the error, so the
            // case is skipped there.
            freshDb("readonly.mdb").close();
            QFile::setPermissions(file, QFile::ReadOwner);
            if (QFileInfo(file).isWritable())
                QSKIP("running with rights that ignore file permissions");
        } else if (kind == QLatin1String("folder")) {
            QDir(m_dir.path()).mkpath(kind + QStringLiteral(".mdb"));
        }
        try {
            Database::open(file);
            QFAIL("opened");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(QDir::toNativeSeparators(file)),
                     qPrintable(e.description()));
        }
        // A failed open must not leave a new, empty file behind that would later pass for the real
        // one.
        QVERIFY(kind != QLatin1String("missing") || !QFile::exists(file));
    }

    void transactionRollsBackUnlessCommitted()
    {
        Database db = freshDb("tx.db");
        {
            // The transaction ends at the closing brace, and without commit() the insert is
            // undone. The second block uses id 1 again, which would fail as a duplicate if
            // anything had stayed.
            platform::WriteTransaction tx(db);
            db.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'a', 0)"));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 0);
        {
            platform::WriteTransaction tx(db);
            db.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'a', 0)"));
            tx.commit();
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 1);
    }

    void innerFailureRollsBackOuter()
    {
        Database db = freshDb("nested.db");
        platform::WriteTransaction outer(db);
        db.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'a', 0)"));
        {
            // The inner transaction joins the outer one. Leaving it without a commit spoils the
            // whole: the outer commit must throw, row 1 goes too, and the depth returns to 0.
            platform::WriteTransaction inner(db);
            db.execute(QStringLiteral("INSERT INTO Account VALUES (2, 'b', 0)"));
        } // left without commit
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 0);
        QCOMPARE(db.transactionDepth(), 0);
    }

    // A COMMIT refused because another connection still reads the file
    // (journal files wait for readers to finish) must not leave the
    // transaction open: later ones would only join it and vanish on close.
    void refusedCommitRollsBack()
    {
        Database writer = freshDb("busy.db");
        // With a rollback journal a commit needs the file to itself, so an open reader can block
        // it. With a write-ahead log the reader would not stand in the way.
        writer.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        writer.setBusyTimeout(10);
        Database reader = Database::open(path("busy.db"), Database::Mode::ReadOnly);
        // BEGIN alone takes no lock in SQLite; the read on the next line does, and the open
        // transaction keeps it until COMMIT.
        reader.execute(QStringLiteral("BEGIN"));
        QCOMPARE(accountIds(reader), QList<int>());

        {
            platform::WriteTransaction tx(writer);
            writer.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'a', 0)"));
            try {
                tx.commit();
                QFAIL("committed while a reader held the file");
            } catch (const DbError &e) {
                QCOMPARE(e.number(), platform::dberr::Locked);
                QVERIFY2(e.description().startsWith(QLatin1String("running COMMIT: ")),
                         qPrintable(e.description()));
            }
        }
        QCOMPARE(writer.transactionDepth(), 0);
        reader.execute(QStringLiteral("COMMIT"));

        {
            // A new transaction must really be written. Row 2 alone, seen through the other
            // connection, shows that it was and that nothing of the refused one came along.
            platform::WriteTransaction tx(writer);
            writer.execute(QStringLiteral("INSERT INTO Account VALUES (2, 'b', 0)"));
            tx.commit();
        }
        QCOMPARE(accountIds(reader), QList<int>({2}));
    }

    // A full disk makes the engine roll the whole transaction back by itself.
    // A caller that goes on after the failed row must not write around the
    // transaction it believes it is in, and the connection must be ready for
    // the next one.
    void fullDiskKeepsNothingOfTheTransaction()
    {
        Database db = freshDb("full.db");
        // Caps the file at its present number of pages. The first short row still fits into a page
        // already there, while the row of 100,000 characters needs new pages and fails as on a
        // full disk.
        db.scalar(QStringLiteral("PRAGMA max_page_count = ") +
                  db.scalar(QStringLiteral("PRAGMA page_count")).toString());
        {
            platform::WriteTransaction tx(db);
            db.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'a', 0)"));
            try {
                db.execute(QStringLiteral("INSERT INTO Account VALUES (2, ?, 0)"),
                           {QString(100000, QLatin1Char('x'))});
                QFAIL("no error");
            } catch (const DbError &e) {
                QCOMPARE(e.number(), platform::dberr::DiskFull);
                // The message names the resolved path, so the expected folder must be resolved too
                // in case the temporary folder lies behind a link.
                const QString folder =
                    QDir::toNativeSeparators(QFileInfo(m_dir.path()).canonicalFilePath());
                QVERIFY2(e.description().contains(QStringLiteral("The disk is full: there is no "
                                                                 "room left in ") +
                                                  folder + QStringLiteral(" for full.db.")),
                         qPrintable(e.description()));
            }
            // The engine has already ended the transaction by itself. Let through, this insert
            // would be saved on its own at once, so it must be refused, and so must the commit.
            QVERIFY_THROWS_EXCEPTION(
                DbError, db.execute(QStringLiteral("INSERT INTO Account VALUES (3, 'c', 0)")));
            QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
        }
        QCOMPARE(db.transactionDepth(), 0);
        {
            platform::WriteTransaction tx(db);
            db.execute(QStringLiteral("INSERT INTO Account VALUES (4, 'd', 0)"));
            tx.commit();
        }
        db.close();
        // The page limit belongs to the closed connection, not to the file. Only the row of the
        // later transaction may be there.
        QCOMPARE(accountIds(Database::open(path("full.db"))), QList<int>({4}));
    }

    // Statements run on the handle Qt's driver opened; that is only sound
    // when both call the very same SQLite library.
    void driverAndLayerShareTheEngine()
    {
        Database db = freshDb("engine.db");
        QSqlQuery query(db.handle());
        // Asks the library behind Qt's driver for its source id and compares it with that of the
        // library linked here. An id that differs must be refused.
        QVERIFY(query.exec(QStringLiteral("SELECT sqlite_source_id()")) && query.next());
        QCOMPARE(query.value(0).toString(), QString::fromUtf8(sqlite3_sourceid()));
        query.finish();

        QVERIFY_THROWS_EXCEPTION(
            DbError, platform::requireSameEngine(QStringLiteral("2000-01-01 00:00:00 other")));
    }

    void copiesAreConsistent()
    {
        Database db = freshDb("source.db");
        db.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'a', 5)"));
        QFile::remove(path("copy.db"));
        db.copyTo(path("copy.db"));
        Database copy = Database::open(path("copy.db"));
        QVERIFY(copy.integrityOk());
        QCOMPARE(copy.scalar(QStringLiteral("SELECT OPBal FROM Account")).toDouble(), 5.0);
        // The target now exists, and a copy must not replace it.
        QVERIFY_THROWS_EXCEPTION(DbError, db.copyTo(path("copy.db")));
    }

    // A copy of many megabytes goes to the disk piece by piece as it is
    // written; each copy is whole.
    void longCopiesAreWhole()
    {
        Database db = freshDb("long.db");
        // 12,000 rows of 1,800 characters make 21.6 million bytes, just over the 20 MiB
        // (20,971,520 bytes) that the copy's size is checked against.
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 12000) INSERT INTO Account (AccountID, AccountName) "
                                  "SELECT i, hex(randomblob(900)) FROM n"));
        // Weighting each length by its id makes the sum change when a row is lost or cut short.
        const QString sum = db.scalar(QStringLiteral("SELECT sum(length(AccountName) * AccountID) "
                                                     "FROM Account"))
                                .toString();
        for (const char *name : {"long-snapshot.db", "long-copy.db"})
            platform::removeWithSideFiles(path(name));
        // The source stays open during the snapshot; the second copy is then made from the
        // finished snapshot and not from the file in use.
        platform::snapshotDatabase(path("long.db"), path("long-snapshot.db"));
        platform::copyFileContents(path("long-snapshot.db"), path("long-copy.db"));
        platform::letGoOfCachedPages(path("long-snapshot.db"));
        QVERIFY(QFileInfo(path("long-copy.db")).size() > qint64(20) << 20);
        for (const char *name : {"long-snapshot.db", "long-copy.db"}) {
            QVERIFY(platform::integrityCheckPasses(path(name)));
            Database copy = Database::open(path(name), Database::Mode::ReadOnly);
            QCOMPARE(copy.scalar(QStringLiteral("SELECT sum(length(AccountName) * AccountID) "
                                                "FROM Account"))
                         .toString(),
                     sum);
            copy.close();
        }
        db.close();
    }

    void catalogue()
    {
        Database db = freshDb("cat.db");
        // Tables and columns are found whatever their case, while columns() returns them in the
        // order and spelling of CREATE TABLE.
        QVERIFY(db.tableExists(QStringLiteral("account")));
        QVERIFY(!db.tableExists(QStringLiteral("Tran")));
        QVERIFY(db.columnExists(QStringLiteral("Account"), QStringLiteral("opbal")));
        QVERIFY(!db.columnExists(QStringLiteral("Account"), QStringLiteral("Batti")));
        QCOMPARE(db.columns(QStringLiteral("Account")),
                 QStringList({QStringLiteral("AccountID"), QStringLiteral("AccountName"),
                              QStringLiteral("OPBal")}));
    }

    void lockedFileFailsWithLockedError()
    {
        Database holder = freshDb("locked.db");
        Database other = Database::open(path("locked.db"));
        // A short wait is enough, since the holder does not let go before the check is over.
        other.setBusyTimeout(50);
        holder.begin();
        holder.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'a', 0)"));
        try {
            other.execute(QStringLiteral("INSERT INTO Account VALUES (2, 'b', 0)"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), platform::dberr::Locked);
        }
        holder.rollback();
        // The holder's row was rolled back and the other insert was refused, so the table is
        // empty.
        QCOMPARE(other.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 0);
    }

    // A save that finds another connection writing waits for it, within
    // its timeout, and goes on once that transaction has ended.
    void aWriterWaitsForAnotherToFinish()
    {
        freshDb("waits.db");
        Database waiting = Database::open(path("waits.db"));
        // Signals that the other connection has written and holds the lock. Without it the insert
        // below might come first and would not have to wait.
        std::promise<void> begun;
        std::thread holder([this, &begun] {
            // The connection is opened inside the thread because Qt allows a database connection
            // to be used only by the thread that created it.
            Database other = Database::open(path("waits.db"));
            other.begin();
            other.execute(QStringLiteral("INSERT INTO Account VALUES (1, 'a', 0)"));
            begun.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.commit();
            other.close();
        });
        begun.get_future().wait();
        // The timeout is far longer than the 300 ms for which the lock is held, so a slow machine
        // does not turn the wait into an error.
        waiting.setBusyTimeout(20000);
        waiting.execute(QStringLiteral("INSERT INTO Account VALUES (2, 'b', 0)"));
        holder.join();
        QCOMPARE(accountIds(waiting), QList<int>({1, 2}));
    }

    // Prepared statements bind and read as the other calls do, map errors
    // to the same numbers, and die with their connection.
    void preparedStatements()
    {
        Database db = freshDb("statement.db");
        platform::Statement insert =
            db.prepare(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"));
        // A null QString is stored as Null, while the empty text on the next line stays an empty
        // text; the checks further down tell the two apart. The result is the number of rows
        // changed.
        QCOMPARE(insert.execute({1, QString(), 2.5}), 1);
        QCOMPARE(insert.execute({2, QStringLiteral(""), QVariant()}), 1);
        try {
            insert.execute({1, QStringLiteral("again"), 0});
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), platform::dberr::DuplicateKey);
        }
        platform::Statement select = db.prepare(QStringLiteral(
            "SELECT AccountID, AccountName, OPBal FROM Account WHERE AccountID >= ? ORDER BY 1"));
        const platform::RecordSet viaStatement = select.query({1});
        const platform::RecordSet viaQuery =
            db.query(QStringLiteral("SELECT AccountID, AccountName, OPBal FROM Account WHERE "
                                    "AccountID >= ? ORDER BY 1"),
                     {1});
        QCOMPARE(viaStatement.fields(), viaQuery.fields());
        QCOMPARE(viaStatement.rows(), viaQuery.rows());
        QVERIFY(viaStatement.at(0, u"AccountName").isNull());
        QCOMPARE(viaStatement.at(1, u"AccountName").toString(), QStringLiteral(""));
        QVERIFY(!viaStatement.at(1, u"AccountName").isNull());
        QVERIFY(viaStatement.at(1, u"OPBal").isNull());
        QCOMPARE(select.query({2}).recordCount(), 1); // reused with new values

        db.close();
        // A statement does not keep its connection alive: after close() it must throw instead of
        // running.
        QVERIFY_THROWS_EXCEPTION(DbError, select.query({1}));
        QVERIFY_THROWS_EXCEPTION(DbError, db.prepare(QStringLiteral("SELECT 1")));
    }

    // A file is live from its open to the close of its last connection,
    // under any spelling of its path, with the engine's files beside it.
    void liveDataFiles()
    {
        const QString file = path("live.mdb");
        QVERIFY(!platform::isLiveDataFile(file));
        Database first = freshDb("live.mdb");
        Database second = Database::open(file);
        QVERIFY(QFile::link(file, path("live-link.rpt")));
        // All five names lead to the same data: the plain path, one with a dot folder, a link with
        // another extension, and the log and shared-memory files that SQLite keeps beside an open
        // database.
        const QStringList spellings{file, m_dir.path() + QStringLiteral("/./live.mdb"),
                                    path("live-link.rpt"), file + QStringLiteral("-wal"),
                                    file + QStringLiteral("-shm")};
        for (const QString &name : spellings) {
            QVERIFY2(QFile::exists(name), qPrintable(name));
            QVERIFY2(platform::isLiveDataFile(name), qPrintable(name));
        }
        QVERIFY(!platform::isLiveDataFile(path("other.mdb")));
        QFile other(path("other.png"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(!platform::isLiveDataFile(other.fileName()));
        // One connection is still open, so the file stays live until the second one closes.
        first.close();
        QVERIFY(platform::isLiveDataFile(file));
        second.close();
        QVERIFY(!platform::isLiveDataFile(file));
        QFile::remove(path("live-link.rpt"));

        // A copy never writes over a file a connection has open (nor removes
        // it when refused): its descriptor would drop that connection's locks.
        Database open = Database::open(file);
        freshDb("source.mdb").close();
        const QString source = path("source.mdb");
        {
            // The source is held in a block of its own, so that it is free again before the
            // snapshot below opens it.
            platform::HeldDataFile held(source, 1000);
            QVERIFY_THROWS_EXCEPTION(DbError, held.copyTo(file, {}));
        }
        {
            platform::ReadSnapshot pinned(source);
            QVERIFY_THROWS_EXCEPTION(DbError, pinned.writeTo(file));
        }
        QVERIFY(QFile::exists(file));
        QVERIFY(open.integrityOk());
        open.close();
    }

    // A save folds a long log into the file by itself; while a
    // CheckpointsBehind lives, a thread of its own does, and the saves are
    // all in the file, sound, once it is gone.
    void theLogIsFoldedIntoTheFile_data()
    {
        QTest::addColumn<bool>("behind");
        QTest::addColumn<int>("rows");
        QTest::newRow("by the save") << false << 1200;
        QTest::newRow("behind the saves") << true << 1200;
        // Past some 100 MB of log the save still leaves the fold behind.
        QTest::newRow("a long log") << true << 26000;
    }
    void theLogIsFoldedIntoTheFile()
    {
        QFETCH(bool, behind);
        QFETCH(int, rows);
        Database db = freshDb("folded.db");
        const QString file = path("folded.db");
        const qint64 empty = QFileInfo(file).size();
        const auto save = [&db, rows](int from) { saveRows(db, from, rows); };
        // All but 200 of the new pages must have reached the file; for 1200 rows that is 1000 x
        // 4096 = 4,096,000 bytes more than when empty. The margin keeps the test from depending on
        // the exact page count.
        const qint64 folded = empty + qint64(rows - 200) * 4096;
        if (!behind) {
            save(1);
            // The save folds the log itself here, so the file has its full size as soon as the
            // save returns and no wait is needed.
            QVERIFY(QFileInfo(file).size() > folded);
        } else {
            {
                const platform::CheckpointsBehind folding(file);
                save(1);
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > folded, 20000);
                // Between folds the file is not held: work that needs it
                // alone gets it (the fold in hand may still be ending on a
                // busy machine, so the hold may wait for it).
                db.close();
                // Succeeds only if nobody else has the file, which is why the test's own
                // connection is closed first. It is opened again afterwards, and save() goes on
                // with it because it refers to db itself.
                platform::HeldDataFile(file, 15000).release();
                db = Database::open(file);
                save(rows + 1);
            }
            // Checked after the block: when the folding object is gone, the second batch must be
            // in the file as well, without further waiting.
            QVERIFY(QFileInfo(file).size() > folded + qint64(rows) * 4096);
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(),
                 behind ? 2 * rows : rows);
        QVERIFY(db.integrityOk());
        db.close();
    }

    // While the copies run the saves never start the log afresh (that costs
    // the save a flush of the busy disk): the log grows, folded behind as it
    // goes. Once the copies are done it is folded and started afresh.
    void theLogGrowsWhileTheCopiesRun()
    {
        Database db = freshDb("grows.db");
        const QString file = path("grows.db");
        const QString log = file + QStringLiteral("-wal");
        constexpr int rows = 1200;
        const auto save = [&db](int from) { saveRows(db, from, rows); };
        {
            const platform::CheckpointsBehind folding(file);
            for (int round = 0; round < 4; ++round) {
                const qint64 before = QFileInfo(file).size();
                save(round * rows + 1);
                // Folded behind before the next save comes.
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > before + (rows - 200) * 4096,
                                         20000);
            }
            // Four rounds of 1200 pages are over 19.6 million bytes. Had the log been started
            // afresh between rounds, it would hold about one round, a quarter of that.
            QVERIFY2(QFileInfo(log).size() > qint64(4) * rows * 4096,
                     qPrintable(QString::number(QFileInfo(log).size())));
        }
        // Folded, and the next save writes from the log's start.
        db.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (0, 'a')"));
        // The second column of the result is the number of frames in the log. One small insert
        // adds a few; a log that was merely continued would still count thousands.
        QVERIFY(db.query(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"))
                    .rows()
                    .first()
                    .at(1)
                    .toInt() < 10);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 4 * rows + 1);
        QVERIFY(db.integrityOk());
        db.close();
    }

    void copiesShareTheConnection()
    {
        Database a = freshDb("shared.db");
        // Assigning a Database copies a handle to the same connection, so closing either one
        // closes both.
        Database b = a;
        a.close();
        QVERIFY(!b.isOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, b.query(QStringLiteral("SELECT 1")));
    }
};

ORVANTA_TEST(TestDatabase)
#include "tst_database.moc"
