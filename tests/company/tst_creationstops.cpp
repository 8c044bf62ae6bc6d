/*
 * Interrupts company creations at known steps, at random moments and through faults of their
 * folder, then checks that the company list, the register and the data folder agree. Ending a
 * process on the spot needs one to spare, so those tests start CREATION_CHILD on the same program
 * folder and read its exit code and printed lines; failures that merely throw run in this process
 * through the step hook. After a stop or a thrown failure, createInProcess() runs a whole creation
 * over the remains, and expectAgreement() checks that they are gone.
 */
#include "company/companycreation.h"
#include "data/dbmodule.h"
#include "data/companyscan.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using platform::Database;

// A company creation stopped the hard way at any point, or refused by its
// folder, leaves either nothing to see or a whole company with its register
// row, and the next creation clears what it left.
class TestCreationStops : public QObject
{
    Q_OBJECT

private:
    // Shared with the child processes, which get its path as an argument and work on the same
    // register and files.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;

    QString dataFolder() const { return m_folder->filePath(QStringLiteral("Data")); }

    // Runs the creation in a process of its own; its output lines.
    QStringList runChild(const QString &mode, int *exitCode = nullptr,
                         const QString &setting = QStringLiteral("Data"))
    {
        QProcess child;
        // The child's boxes go straight to the test's own error output, which leaves only the
        // outcome lines to read from standard output.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(CREATION_CHILD), {m_folder->path(), setting, mode});
        // A helper that returns a value cannot use QVERIFY, so a child that hangs for a minute
        // ends the whole test program.
        if (!child.waitForFinished(60000))
            qFatal("the creation child did not finish");
        // A crash gives -1, so it is not mistaken for an exit code. The child's _exit(9) counts as
        // a normal exit and arrives as 9.
        if (exitCode)
            *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        return QString::fromUtf8(child.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The year has to be in order here, since the service refuses one that closes before it
    // starts.
    company::NewCompany request() const
    {
        company::NewCompany r;
        r.details.CompanyName = QStringLiteral("Ram Dairy");
        const company::FinancialYear year = company::FinancialYearHolding(QDate::currentDate());
        r.details.StartDate = year.start;
        r.details.EndDate = year.end;
        r.userName = QStringLiteral("owner");
        r.password = QStringLiteral("pw");
        return r;
    }

    QStringList registerPaths() const
    {
        QStringList paths;
        // Read-write, as the program opens it: a read-only connection would
        // leave the engine's log files behind.
        const Database list =
            Database::open(m_folder->filePath(QLatin1String(dbModule::CompanyListFileName)));
        const platform::RecordSet rs = list.query(QStringLiteral("SELECT Path FROM Company"));
        for (const QVariantList &row : rs.rows())
            paths << row.value(0).toString();
        // The list is const, so the close goes through a copy of it.
        Database(list).close();
        // Sorted, as checkListed() sorts its folders, so that the two lists can be compared
        // directly.
        paths.sort();
        return paths;
    }

    // What the company list shows; each must be whole and registered.
    QStringList checkListed()
    {
        // Gives the sorted folders of the listed companies, or a single entry starting with "BAD:
        // " that tells what was wrong with them. In expectAgreement() such an entry matches no
        // register path, so the comparison fails.
        QStringList bad;
        const QList<companyscan::CompanyRow> rows = companyscan::ListFolders(
            companyscan::DataFolder(), [&bad](const QString &path, const platform::DbError &e) {
                // A file the scan cannot read is not passed over: it counts as a fault like a
                // missing user or register row.
                bad << path + QStringLiteral(": ") + e.description();
            });
        if (!bad.isEmpty())
            qWarning("unreadable: %s", qPrintable(bad.join(QLatin1Char('|'))));
        QStringList folders;
        for (const companyscan::CompanyRow &row : rows) {
            // The scan's paths are turned to forward slashes, the form in which they are looked up
            // among the register's.
            folders << QDir::fromNativeSeparators(row.folder);
            Database db = Database::open(QDir::fromNativeSeparators(row.file));
            const qint64 users =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toLongLong();
            db.close();
            // The first user is written by the creation, so a company listed without one was shown
            // before it was complete.
            if (users != 1)
                bad << row.folder + QStringLiteral(" has no first user");
            if (!registerPaths().contains(folders.last()))
                bad << row.folder + QStringLiteral(" has no register row");
        }
        folders.sort();
        return bad.isEmpty() ? folders : QStringList{QStringLiteral("BAD: ") + bad.join('|')};
    }

    // After a creation has run: the list, the register and the data folder
    // agree, with nothing left over.
    void expectAgreement(qsizetype companies)
    {
        const QStringList listed = checkListed();
        QCOMPARE(listed.size(), companies);
        QCOMPARE(registerPaths(), listed);
        QStringList inData;
        // Hidden and system entries are read too, so a leftover under a dotted name is found as
        // well. Whatever lies directly in Data must be the folder of a listed company: with two
        // companies, exactly two entries.
        for (const QString &name :
             QDir(dataFolder())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            inData << QDir(dataFolder()).filePath(name);
        inData.sort();
        QCOMPARE(inData, listed);
    }

    // Works with the test's own session on whatever an earlier stop left. QFAIL returns from this
    // helper only, so the caller still goes on to its next check.
    void createInProcess()
    {
        try {
            company::CreateCompany(m_folder->session(), request(), QStringLiteral("Data"));
        } catch (const company::CreationError &error) {
            QFAIL(qPrintable(error.description()));
        }
    }

private slots:
    // No opener for the login is registered, as these tests call the service and never the screen.
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(false);
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QDir(m_folder->path()).mkpath(QStringLiteral("DB"));
        QVERIFY(QFile::copy(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/DB/Kalvex12_Backup.bk"),
                            m_folder->filePath(QStringLiteral("DB/Kalvex12_Backup.bk"))));
    }
    void cleanup()
    {
        // The hook belongs to the whole process. A test that fails half-way returns before its own
        // reset, and the next creation would then run into the old hook.
        company::SetCreationStepHook({});
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    // The creation ends the process right after each of its steps in turn.
    void stoppedAfterEachStep_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("shows");
        // The names have to stand in the order in which the creation passes its steps: the test
        // compares each with the name the child prints at that number. Only the last step makes
        // the company visible, so after "registered" there is a register row but still nothing in
        // the list.
        const char *steps[] = {"folder", "decoded", "upgraded", "filled", "registered", "renamed"};
        for (int k = 1; k <= 6; ++k)
            QTest::newRow(steps[k - 1]) << k << (k == 6);
    }
    void stoppedAfterEachStep()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, shows);
        int exitCode = 0;
        const QStringList said = runChild(QStringLiteral("stop:%1").arg(stopAt), &exitCode);
        QCOMPARE(exitCode, 9);
        QCOMPARE(said, QStringList{QStringLiteral("stopped after ") + QTest::currentDataTag()});
        // Looks before the next creation has cleared anything. Stopped at step 5, the list shows 0
        // companies and the creation below makes it 1; stopped at step 6, it shows 1 and then 2.
        QCOMPARE(checkListed().size(), shows ? 1 : 0);
        createInProcess();
        expectAgreement(shows ? 2 : 1);
    }

    // Killed at moments nobody chose: inside the engine's writes, between
    // files, during the template's decoding.
    void killedAtRandomMoments()
    {
        // An undisturbed run comes first. It measures how long a creation takes here and leaves
        // the first company, which is why the count below starts at 1.
        QElapsedTimer clock;
        clock.start();
        int exitCode = 0;
        runChild(QStringLiteral("run"), &exitCode);
        QCOMPARE(exitCode, 0);
        const qint64 fullRun = clock.elapsed();
        const quint32 seed = QRandomGenerator::global()->generate();
        // The seed is printed so that the delays of a failed run can be drawn again.
        qInfo("seed %u, a whole run %lld ms", seed, fullRun);
        QRandomGenerator random(seed);
        qsizetype companies = 1;
        for (int round = 0; round < 6; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QStringLiteral(CREATION_CHILD),
                        {m_folder->path(), QStringLiteral("Data"), QStringLiteral("run")});
            QVERIFY(child.waitForStarted());
            // The bound itself is never drawn, so the added 1 lets the delay reach the full run:
            // with 400 ms measured, it lies between 0 and 400. A child at the upper end may be
            // done before the kill.
            QThread::msleep(random.bounded(int(fullRun) + 1));
            child.kill(); // SIGKILL
            QVERIFY(child.waitForFinished(60000));
            const QStringList listed = checkListed();
            // A killed run has added one whole company or none. From 1 the list may show 1 or 2,
            // and the creation that follows makes it 2 or 3.
            QVERIFY2(listed.size() == companies || listed.size() == companies + 1,
                     qPrintable(listed.join('|')));
            companies = listed.size();
            createInProcess();
            ++companies;
            expectAgreement(companies);
        }
    }

    // A failure on the way undoes what was made: no folder, no row.
    void failureAtEachStepLeavesNothing_data()
    {
        QTest::addColumn<QString>("step");
        // The step "renamed" has no row here; a stop after it leaves a whole company, as
        // stoppedAfterEachStep() expects.
        for (const char *step : {"folder", "decoded", "upgraded", "filled", "registered"})
            QTest::newRow(step) << QString::fromLatin1(step);
    }
    void failureAtEachStepLeavesNothing()
    {
        QFETCH(QString, step);
        // Throws the error type of the data layer, so the test also shows that CreateCompany()
        // passes it on as a CreationError.
        company::SetCreationStepHook([step](const QString &passed) {
            if (passed == step)
                throw platform::DbError(platform::dberr::Generic, QStringLiteral("stopped"));
        });
        QVERIFY_THROWS_EXCEPTION(
            company::CreationError,
            company::CreateCompany(m_folder->session(), request(), QStringLiteral("Data")));
        QVERIFY(!m_folder->session().isCompanyOpen());
        // Data itself did not exist before, so it has to go again too, not just the company's
        // folder in it.
        QVERIFY(!QFileInfo::exists(dataFolder()));
        QCOMPARE(registerPaths(), QStringList());
        // Without this the second creation would fail at the same step.
        company::SetCreationStepHook({});
        createInProcess();
        expectAgreement(1);
    }

    // The column "how" is either "chmod" or the options for mounting a tmpfs, and an empty
    // "fillAt" means that nothing is filled. A disk of 64k is too small from the outset; those of
    // 4m have room until the child fills them after the named step.
    void folderFaultsNameTheirCause_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fillAt");
        const QString readOnly = QStringLiteral("The folder %1 is read-only");
        const QString full = QStringLiteral("The disk is full: there is no room left in %1");
        QTest::newRow("folder made read-only") << "chmod" << qint64(75) << readOnly << "";
        QTest::newRow("read-only file system") << "ro,size=8m" << qint64(75) << readOnly << "";
        QTest::newRow("disk with little room") << "size=64k" << qint64(61) << full << "";
        QTest::newRow("disk filled once the folder is made")
            << "size=4m" << qint64(61) << full << "folder";
        QTest::newRow("disk filled once the file is there")
            << "size=4m" << qint64(61) << full << "decoded";
        QTest::newRow("disk filled during the upgrade")
            << "size=4m" << qint64(61) << full << "upgraded";
    }
    // The cause is named, and nothing is left: no folder, no file, no log,
    // no row.
    void folderFaultsNameTheirCause()
    {
        QFETCH(QString, how);
        QFETCH(qint64, number);
        QFETCH(QString, message);
        QFETCH(QString, fillAt);
        const QString disk = m_folder->filePath(QStringLiteral("Disk"));
        QVERIFY(QDir().mkpath(disk));
        // The row's text still holds a %1, because the folder is not known until the test runs.
        message = message.arg(QDir::toNativeSeparators(disk));
        qint64 gotNumber = 0;
        QString got;
        QStringList left;
        if (how == QLatin1String("chmod")) {
            QVERIFY(QFile::setPermissions(disk, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Root may write whatever the permission bits say, so the fault cannot be staged for
            // that user. The bits are restored before the skip, as after the creation below, so
            // that the folder can be removed again.
            if (QFileInfo(disk).isWritable()) {
                QFile::setPermissions(disk, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
                QSKIP("this user writes in read-only folders (root)");
            }
            // If nothing is thrown, the number stays 0 and the text empty, and the checks below
            // fail.
            try {
                company::CreateCompany(m_folder->session(), request(), disk);
            } catch (const company::CreationError &error) {
                gotNumber = error.number();
                got = error.description();
            }
            QFile::setPermissions(disk, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
            left = QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        } else {
            // A small or read-only file system of its own, mounted where
            // only the child sees it; the folder's remains are listed there.
            const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
            if (unshare.isEmpty())
                QSKIP("no unshare to mount a file system of the test's own");
            // The "sh" after the script becomes $0, so $1 is the disk, $2 the child program, $3
            // the program folder and $4 the mode. The mount vanishes with its namespace, so the
            // remains have to be listed inside the script; the filler is left out as the test's
            // own file. The script ends with the status of find, so a refused creation does not
            // make it fail.
            const QString script =
                QStringLiteral("mount -t tmpfs -o %1 tmpfs \"$1\" || exit 97; "
                               "\"$2\" \"$3\" \"$1\" \"$4\"; echo status $?; "
                               "echo left:; find \"$1\" -mindepth 1 ! -name filler")
                    .arg(how);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(
                unshare,
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                 QStringLiteral("sh"), disk, QStringLiteral(CREATION_CHILD), m_folder->path(),
                 fillAt.isEmpty() ? QStringLiteral("run") : QStringLiteral("fill:") + fillAt});
            QVERIFY(child.waitForFinished(60000));
            // Covers both a refused namespace and a failed mount, for which the script exits with
            // 97.
            if (child.exitCode() != 0)
                QSKIP("no user namespace to mount a file system in");
            const QStringList lines = QString::fromUtf8(child.readAllStandardOutput())
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Three lines are expected up to the mark: the outcome, the status and "left:" itself,
            // which puts the mark at index 2. What follows it are the remains.
            const qsizetype mark = lines.indexOf(QStringLiteral("left:"));
            QVERIFY2(mark == 2 && lines.first().startsWith(QLatin1String("error ")),
                     qPrintable(lines.join('|')));
            QCOMPARE(lines.at(1), QStringLiteral("status 3")); // the refusal, and nothing worse
            // Drops the six characters of "error ", then splits at the first space: "61 The disk
            // is full" gives number 61 and the rest as the text.
            const QString outcome = lines.first().mid(6);
            gotNumber = outcome.section(QLatin1Char(' '), 0, 0).toLongLong();
            got = outcome.section(QLatin1Char(' '), 1);
            left = lines.mid(mark + 1);
        }
        // Only the opening is compared, so the description may go on after the folder's name.
        QVERIFY2(got.startsWith(message), qPrintable(got));
        QCOMPARE(gotNumber, number);
        QCOMPARE(left, QStringList());
        QCOMPARE(registerPaths(), QStringList());
        QVERIFY(!m_folder->session().isCompanyOpen());

        // Once every connection is closed, no log or temporary file remains.
        dbModule::CloseAll();
        QStringList leftovers;
        QDirIterator it(m_folder->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            // The first three endings are those of SQLite's side files, which may rightly exist
            // while a connection is open; hence CloseAll() before the search. The template
            // Kalvex12_Backup.bk does not match "_bk", as the comparison heeds case and its "bk"
            // follows a dot.
            if (name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal")) ||
                name.endsWith(QLatin1String("-shm")) || name.contains(QLatin1String("_bk")) ||
                name.startsWith(QLatin1String("tmp")))
                leftovers << name;
        }
        QCOMPARE(leftovers, QStringList());
    }
};

ORVANTA_TEST(TestCreationStops)
#include "tst_creationstops.moc"
