#include "loginfixture.h"

#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "data/session.h"
#include "login/backuponopen.h"
#include "login/dailybackup.h"
#include "login/loginbackups.h"
#include "platform/db/filecopy.h"
#include "platform/db/transaction.h"
#include "settings/clshuffman.h"
#include "startup/moddatabaseupdate.h"
#include "support/damage.h"
#include "support/testmain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <cstdio>

class TestBackups : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginFixture> fx;
    const QDate monday{2025, 1, 6};

    QString weekdayFolder(const QString &root, const QString &company, const QDate &day)
    {
        return QDir(root).filePath(company + QStringLiteral("_Data 1/") +
                                   dailybackup::WeekdayFolder(day));
    }
    QString programRoot() const { return fx->folder().filePath(QStringLiteral("Backup")); }
    // A line between the two processes of a test.
    static void say(const char *line)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    // Waits for the line from the child; what else it said explains a failure.
    static bool waitForLine(QProcess &child, const QByteArray &line, QByteArray &said)
    {
        QDeadlineTimer deadline(60000);
        for (;;) {
            while (child.canReadLine()) {
                const QByteArray got = child.readLine();
                if (got.trimmed() == line)
                    return true;
                said += got;
            }
            if (deadline.hasExpired() || child.state() != QProcess::Running) {
                said += child.readAll();
                return false;
            }
            child.waitForReadyRead(100);
        }
    }
    void setName(const QString &name)
    {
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
        fx->company().execute(QStringLiteral("UPDATE Company SET City = 'changed'"));
        QTest::qWait(20);
        login::BackupToProgramFolder(fx->session(), monday);
        QCOMPARE(QFileInfo(copy).lastModified(), written);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QFileInfo(copy).fileName()}));
    }

    void aWeekLaterTheWeekdayHoldsOnlyTheNewCopy()
    {
        login::BackupToProgramFolder(fx->session(), monday);
        const QString folder = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        QFile other(QDir(folder).filePath(QStringLiteral("notes.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        login::BackupToProgramFolder(fx->session(), monday.addDays(7));
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList({QStringLiteral("Milk Centre_Data 1_13-01.bkp")}));
    }

    void namesLoseTheCharactersFileNamesRefuse_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("points and commas") << "A.B. Dairy, Ltd"
                                           << "AB Dairy Ltd_Data 1"
                                           << "AB Dairy Ltd_Data 1_06-01.bkp";
        QTest::newRow("symbols only in the file name") << "Shree $ Dairy!"
                                                       << "Shree $ Dairy!_Data 1"
                                                       << "Shree  Dairy_Data 1_06-01.bkp";
        QTest::newRow("characters file names refuse") << "Milk: A/B? \"Co\" <1>|*"
                                                      << "Milk AB Co 1_Data 1"
                                                      << "Milk AB Co 1_Data 1_06-01.bkp";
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
        const QString weekday =
            QDir(programRoot())
                .filePath(folder + QLatin1Char('/') + dailybackup::WeekdayFolder(monday));
        QCOMPARE(QDir(weekday).entryList(QDir::Files), QStringList({file}));
    }

    void noCompanyNameNoCopy()
    {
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
        QTest::newRow("empty") << QVariant(QString("")) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void backupFolderCopyOnlyWhenEnabled()
    {
        QFETCH(QVariant, enabled);
        QFETCH(bool, made);
        const QString backupPath = fx->folder().filePath(QStringLiteral("usb"));
        QDir().mkpath(backupPath);
        fx->setPath(QStringLiteral("Data"), backupPath, enabled);
        login::BackupToBackupPath(fx->session(), monday);
        const QString copy =
            QDir(weekdayFolder(QDir(backupPath).filePath(QStringLiteral("AutoBKP")),
                               QStringLiteral("Milk Centre"), monday))
                .filePath(QStringLiteral("Milk Centre_Data 1_06-01.bkp"));
        QCOMPARE(QFileInfo::exists(copy), made);
    }

    void missingBackupFolderIsNotMade()
    {
        const QString backupPath = fx->folder().filePath(QStringLiteral("usb"));
        fx->setPath(QStringLiteral("Data"), backupPath, QStringLiteral("Y"));
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 login::BackupToBackupPath(fx->session(), monday));
        QVERIFY(!QFileInfo::exists(backupPath));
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
            part.write("SQLite format 3");
            part.close();
            throw platform::DbError(platform::dberr::DiskFull, QStringLiteral("Disk full"));
        };
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 dailybackup::MakeDailyCopy(
                                     root, QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                                     monday.addDays(7), QStringLiteral(".bkp"), failing));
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
        QCOMPARE(reader.scalar(QStringLiteral("SELECT City FROM Company")).toString(),
                 QStringLiteral("logged"));
        fx->company().execute(QStringLiteral("UPDATE Company SET City = 'in the log'"));
        const QString copy = fx->folder().filePath(QStringLiteral("copy.mdb"));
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
    // copies stay, nothing carries today's name, the clerk is told, and the
    // opening stops.
    void damagedCompanyKeepsTheGoodCopies_data() { testsupport::addDamageRows(); }
    void damagedCompanyKeepsTheGoodCopies()
    {
        QFETCH(QString, damage);
        const QDate lastWeek = monday.addDays(-7);
        login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                            lastWeek);
        const QString folder = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        const QStringList good = QDir(folder).entryList(QDir::Files);
        QCOMPARE(good.size(), 2);
        fx->session().closeCompany();
        testsupport::damageFile(fx->folder().companyFile(), damage);
        const QByteArray damaged = testsupport::fileBytes(fx->folder().companyFile());

        fx->desktop().expectBox();
        QVERIFY(!login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"),
                                     QStringLiteral("Data 1"), monday));
        QCOMPARE(fx->desktop().boxTexts().last(), data::DamagedCompanyText());
        QCOMPARE(QDir(folder).entryList(QDir::Files), good);
        QCOMPARE(testsupport::fileBytes(fx->folder().companyFile()), damaged);
    }

    // A kill leaves work files; the next backup replaces them.
    void leftoversOfAKilledBackupAreReplaced()
    {
        const QString company = QDir(programRoot()).filePath(QStringLiteral("Milk Centre_Data 1"));
        const QString weekday = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        QVERIFY(QDir().mkpath(weekday));
        const QStringList leftovers{company + QStringLiteral("/~snapshot.db"),
                                    company + QStringLiteral("/~snapshot.db-journal"),
                                    weekday + QStringLiteral("/~Milk Centre_Data 1_06-01.bk.tmp"),
                                    weekday + QStringLiteral("/~Milk Centre_Data 1_06-01.bkp.tmp")};
        for (const QString &leftover : leftovers) {
            QFile file(leftover);
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(leftover + file.errorString()));
            file.write("half");
        }
        QVERIFY(login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"),
                                    QStringLiteral("Data 1"), monday));
        QCOMPARE(QDir(weekday).entryList(QDir::Files),
                 QStringList({QStringLiteral("Milk Centre_Data 1_06-01.bk"),
                              QStringLiteral("Milk Centre_Data 1_06-01.bkp")}));
        QCOMPARE(QDir(company).entryList(QDir::Files), QStringList());
    }

    // A copy killed on an earlier day left its work file in that day's
    // folder; the next copy removes it, and nothing else there.
    void leftoversOfAnEarlierDayAreRemoved()
    {
        const QString sunday =
            weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday.addDays(-1));
        QVERIFY(QDir().mkpath(sunday));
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
        // Enough rows that a backup takes a while to kill into.
        fx->company().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
            "INSERT INTO Tran (VoucherID, AccountID, AccountName, Amount) "
            "SELECT i, i % 1000, 'Farmer ' || i, i * 1.5 FROM n"));
        const QDate today = QDate::currentDate();
        const QString weekday = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), today);
        QRandomGenerator random(7);
        for (int round = 0; round < 12; ++round) {
            QDir(weekday).removeRecursively();
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ORVANTA_BACKUP_CHILD"),
                       fx->folder().path() + QLatin1Char('\n') + fx->folder().companyFolder());
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("-class"), QStringLiteral("TestBackups"),
                         QStringLiteral("childBacksUpUntilKilled")});
            QVERIFY(child.waitForStarted());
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
        QDir(weekday).removeRecursively();
        QVERIFY(login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"),
                                    QStringLiteral("Data 1"), today));
        login::BackupToProgramFolder(fx->session(), today);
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
        for (;;) {
            QDir(weekday).removeRecursively();
            login::BackupOnOpen(session, QStringLiteral("Milk Centre"), QStringLiteral("Data 1"));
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANTA_SAVE_CHILD"),
                   fx->folder().path() + QLatin1Char('\n') + fx->folder().companyFolder());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-class"), QStringLiteral("TestBackups"),
                     QStringLiteral("childSavesAfterTheBackups")});
        QVERIFY(child.waitForStarted());
        const auto killChild = qScopeGuard([&child] {
            child.kill();
            child.waitForFinished();
        });
        QByteArray said;
        QVERIFY2(waitForLine(child, "backed up", said), said.constData());
        {
            platform::Database other = platform::Database::open(fx->folder().companyFile());
            QCOMPARE(other.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                     QStringLiteral("Milk Centre"));
            other.close();
        }
        child.write("save\n");
        QVERIFY2(waitForLine(child, "saved", said), said.constData());
        child.kill();
        child.waitForFinished();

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
        QVERIFY(modDatabaseUpdate::ReopenAndUpgradeCompany(session));
        QVERIFY(login::BackupOnOpen(session, QStringLiteral("Milk Centre"),
                                    QStringLiteral("Data 1"), monday));
        login::BackupToProgramFolder(session, monday.addDays(1));
        say("backed up");
        char line[16];
        QVERIFY(std::fgets(line, sizeof line, stdin));
        {
            platform::WriteTransaction tx(session.company());
            session.company().execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (901, ?)"),
                {QStringLiteral("Saved after the backups")});
            tx.commit();
        }
        say("saved");
        for (;;)
            QThread::sleep(1);
    }

    // A company file past what the compressed stream holds is told once a
    // day; the day's plain copy is still made from the opening's snapshot.
    void fileTooLargeForTheStreamIsToldOnceADay()
    {
        login::SetCompressedLimitForTests(4096);
        const auto restore = qScopeGuard([] { login::SetCompressedLimitForTests(0); });
        fx->desktop().expectBox();
        QVERIFY(login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"),
                                    QStringLiteral("Data 1"), monday));
        login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                            monday);
        QCOMPARE(fx->desktop().boxes().size(), 1);
        QVERIFY2(fx->desktop().boxTexts().last().startsWith(QStringLiteral("Error No. : 6\r")),
                 qPrintable(fx->desktop().boxTexts().last()));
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
        login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                            monday);
        const QString folder = weekdayFolder(programRoot(), QStringLiteral("Milk Centre"), monday);
        const QString copy = QDir(folder).filePath(QStringLiteral("Milk Centre_Data 1_06-01.bk"));
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        clsHuffman().DecodeByte(bytes, bytes.size());
        const QString restored = fx->folder().filePath(QStringLiteral("restored.mdb"));
        QFile out(restored);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QVERIFY(dailybackup::DatabaseSound(restored));

        // The day's plain copy came from the same checked snapshot; the
        // login finds it made.
        const QString plain = copy + QLatin1Char('p');
        QVERIFY(dailybackup::DatabaseSound(plain));
        const QDateTime written = QFileInfo(copy).lastModified();
        const QDateTime plainWritten = QFileInfo(plain).lastModified();
        QTest::qWait(20);
        login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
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
        fx->desktop().expectBox();
        login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                            monday);
        QVERIFY(fx->desktop().boxTexts().last().startsWith(QStringLiteral("Error No. : 76\r")));
        QVERIFY(!fx->desktop().boxTexts().last().contains(fx->folder().path()));
        login::BackupOnOpen(fx->session(), QString(), QStringLiteral("Data 1"),
                            monday); // no name: nothing
    }

    // A name too long for a file name still gets both daily copies: the
    // name part of the folder and of the file is shortened, the rest kept.
    void longCompanyNameStillGetsItsCopies()
    {
        const QString name =
            QStringLiteral("Shree Krishna Doodh Sangrah Kendra ").repeated(9).left(300);
        setName(name);
        login::BackupToProgramFolder(fx->session(), monday);
        login::BackupOnOpen(fx->session(), name, QStringLiteral("Data 1"),
                            monday); // a box would fail cleanup
        const QStringList folders =
            QDir(programRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        QVERIFY(folders.first().startsWith(name.left(100)));
        QVERIFY(folders.first().endsWith(QStringLiteral("_Data 1")));
        QVERIFY(folders.first().toUtf8().size() <= 128);
        const QDir weekday(
            QDir(programRoot())
                .filePath(folders.first() + QLatin1Char('/') + dailybackup::WeekdayFolder(monday)));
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
        const QString name = QString(300, QLatin1Char('M'));
        setName(name);
        QFile blocker(programRoot());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            login::BackupToProgramFolder(fx->session(), monday);
            QFAIL("no error");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 76);
            QVERIFY2(!error.description().contains(QLatin1Char('/')),
                     qPrintable(error.description()));
        }
        const QString backupPath = fx->folder().filePath(QStringLiteral("usb"));
        fx->setPath(QStringLiteral("Data"), backupPath, QStringLiteral("Y"));
        try {
            login::BackupToBackupPath(fx->session(), monday);
            QFAIL("no error");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 76);
            QVERIFY2(!error.description().contains(QLatin1Char('/')),
                     qPrintable(error.description()));
        }
        fx->desktop().expectBox();
        login::BackupOnOpen(fx->session(), name, QStringLiteral("Data 1"), monday);
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("Error No. : 76\rPath not found"));
    }
};

ORVANTA_TEST(TestBackups)
#include "tst_backups.moc"
