#include "data/companycheck.h"
#include "data/dbmodule.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/he3/clshuffman.h"
#include "settings/backuprestore.h"
#include "settings/frmbackup.h"
#include "settings/frmrestore.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include "platform/db/filecopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

using platform::MsgAnswer;

class TestBackup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    std::unique_ptr<QTemporaryDir> m_target;

    data::Session &session() const { return m_folder->session(); }
    qint64 farmers() const
    {
        return session()
            .company()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Account"))
            .toLongLong();
    }
    void addFarmer() const
    {
        session().company().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, AccountName) VALUES (9001, 'Later farmer')"));
    }
    static QByteArray hashOf(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    static void click(QWidget &screen, const char *name)
    {
        QTest::mouseClick(screen.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    // A company file names its company and holds its financial year.
    static void makeCompany(const platform::Database &db, const QString &name)
    {
        db.execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES (?)"), {name});
        db.execute(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES "
                                  "('2026-04-01', '2027-03-31')"));
    }
    // A backup through the screen; the file it wrote.
    QString backUp()
    {
        frmBackup screen(session());
        m_desktop->answerFile(m_target->path());
        click(screen, "cmdBrowse");
        m_desktop->expectBox();
        click(screen, "cmdCreateBackup");
        return QDir(m_target->path()).filePath(QStringLiteral("7_Ram Dairy1_Backup.bk"));
    }
    // A backup of the data file at path as it stands, taken through the
    // engine (the file may be open here): the compressed stream, or the
    // plain copy a file past the stream's limit gets.
    QString backupOf(const QString &path, const QString &name, bool plain = false) const
    {
        if (plain) {
            const QString copy = m_target->filePath(name + QStringLiteral(".bkp"));
            platform::snapshotDatabase(path, copy);
            return copy;
        }
        const QString copy = m_target->filePath(name + QStringLiteral(".copy"));
        platform::snapshotDatabase(path, copy);
        const QString stream = m_target->filePath(name + QStringLiteral(".bk"));
        he3::encodeFile(copy, stream);
        QFile::remove(copy);
        return stream;
    }
    QString companyFileBeside(const QString &name) const
    {
        return QDir(m_folder->companyFolder()).filePath(name);
    }
    // Nothing of a restore is left in the company folder.
    void verifyNoWorkFilesLeft() const
    {
        QCOMPARE(
            QDir(m_folder->companyFolder()).entryList({QStringLiteral("Kalvex12_*")}, QDir::Files),
            QStringList());
    }
    qint64 farmersIn(const QString &path) const
    {
        platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        const qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toLongLong();
        db.close();
        return n;
    }
    // The other program on the company file, started.
    static std::unique_ptr<QProcess> startWriter(const QStringList &arguments)
    {
        auto writer = std::make_unique<QProcess>();
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(QStringLiteral(COMPANY_WRITER), arguments);
        return writer;
    }
    static QList<qint64> savedBy(QProcess &writer)
    {
        QList<qint64> ids;
        for (const QByteArray &line : writer.readAllStandardOutput().split('\n'))
            if (line.startsWith("saved "))
                ids << line.mid(6).toLongLong();
        return ids;
    }
    void restoreThroughScreen(const QString &file)
    {
        frmRestore screen(session());
        m_desktop->answerFile(file);
        click(screen, "cmdBrowse");
        m_desktop->answer(MsgAnswer::Yes);
        m_desktop->expectBox();
        click(screen, "cmdRestore");
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        m_target = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->openCompany());
        makeCompany(session().company(), QStringLiteral("Ram Dairy"));
        dbModule::OpenCompanyListDb();
        dbModule::CompanyListDatabase().execute(
            QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, Path) VALUES (7, ?, ?)"),
            {QStringLiteral("Ram Dairy/1:"), m_folder->companyFolder()});
    }
    void cleanup()
    {
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    // The session's company, named by its register row; the file name is
    // made safe; the stream gives the data back.
    void backsUpTheSessionsCompanyUnderItsRegisterName()
    {
        const QString file = backUp();
        QVERIFY2(QFileInfo::exists(file), qPrintable(m_desktop->boxTexts().join('|')));
        QVERIFY(m_desktop->boxTexts().first().contains(QDir::toNativeSeparators(file)));
        QCOMPARE(QDir(m_target->path()).entryList(QDir::Files),
                 QStringList{QFileInfo(file).fileName()});
        const QString decoded = m_target->filePath(QStringLiteral("decoded.mdb"));
        he3::decodeFile(file, decoded);
        platform::Database copy =
            platform::Database::open(decoded, platform::Database::Mode::ReadOnly);
        QCOMPARE(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toLongLong(),
                 farmers());
        copy.close();
    }

    void withoutAFolderNothingIsWritten()
    {
        frmBackup screen(session());
        m_desktop->expectBox();
        click(screen, "cmdCreateBackup");
        QCOMPARE(m_desktop->boxTexts(),
                 QStringList{QStringLiteral(
                     "Select Backup File Path and then Click Create Backup Button...")});
        QVERIFY(QDir(m_target->path()).isEmpty());
    }

    // The company list's row and the register's list choose the company.
    void anotherCompanyIsChosen()
    {
        const QString other = m_folder->addCompany(QStringLiteral("Data 2"));
        dbModule::CompanyListDatabase().execute(
            QStringLiteral(
                "INSERT INTO Company (CompanyID, CompanyName, Path) VALUES (8, 'Shyam', ?)"),
            {other});
        frmBackup screen(session());
        auto *name = screen.findChild<QLineEdit *>(QStringLiteral("txtCompanyName"));
        QCOMPARE(name->text(), QStringLiteral("Ram Dairy/1:"));
        screen.setCompany(other, QStringLiteral("Shyam"));
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txtCompanyID"))->text(),
                 QStringLiteral("8"));
        click(screen, "cmdSelectCompany");
        auto *list = screen.findChild<QTreeWidget *>(QStringLiteral("lstCompanies"));
        QCOMPARE(list->topLevelItemCount(), 2);
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(name->text(), QStringLiteral("Ram Dairy/1:"));
        QVERIFY(list->isHidden());
    }

    // A backup that fails half way leaves the last good backup as it was
    // and no file of its own.
    void cutBackupKeepsTheLastGoodOne()
    {
        const QString file = backUp();
        const QByteArray good = hashOf(file);
        addFarmer();
        const settings::CompanyChoice company =
            settings::CompanyOfFolder(m_folder->companyFolder());
        QCOMPARE(settings::BackupFilePath(m_target->path(), company), file);
        bool cut = false;
        try {
            settings::BackUpCompanyFile(session().companyFilePath(), file, [](int p) {
                if (p >= 50)
                    throw std::runtime_error("cut");
            });
        } catch (const std::runtime_error &) {
            cut = true;
        }
        QVERIFY(cut);
        QCOMPARE(hashOf(file), good);
        QCOMPARE(QDir(m_target->path()).entryList(QDir::Files),
                 QStringList{QFileInfo(file).fileName()});
    }

    void restoreReplacesTheCompanyFileAndReopensIt()
    {
        const QString file = backUp();
        addFarmer();
        const qint64 withLater = farmers();
        restoreThroughScreen(file);
        QVERIFY2(m_desktop->boxTexts().last().startsWith(QStringLiteral("Restore completed")),
                 qPrintable(m_desktop->boxTexts().join('|')));
        QVERIFY(session().isCompanyOpen());
        QCOMPARE(farmers(), withLater - 1);
        QVERIFY(!QFileInfo::exists(
            QDir(m_folder->companyFolder()).filePath(QStringLiteral("Kalvex12_bk.mdb"))));
    }

    // A company file past what the compressed stream holds gets the checked
    // plain copy from the backup screen, which says so; a file up to the
    // limit keeps the stream. The restore screen takes either.
    void aFilePastTheStreamsLimitGetsAPlainCopy_data()
    {
        QTest::addColumn<qint64>("pastTheLimit");
        QTest::newRow("at the limit") << qint64(0);
        QTest::newRow("a byte past it") << qint64(1);
    }
    void aFilePastTheStreamsLimitGetsAPlainCopy()
    {
        QFETCH(qint64, pastTheLimit);
        const auto unlimited = qScopeGuard([] { he3::SetCompressedLimitForTests(0); });
        session().company().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        he3::SetCompressedLimitForTests(QFileInfo(m_folder->companyFile()).size() -
                                             pastTheLimit);
        const QString stream = backUp();
        const QString plain = settings::PlainBackupPath(stream);
        const QString written = pastTheLimit ? plain : stream;
        QCOMPARE(QDir(m_target->path()).entryList(QDir::Files),
                 QStringList{QFileInfo(written).fileName()});
        const QString box = m_desktop->boxTexts().last();
        QVERIFY2(
            box.endsWith(QStringLiteral("Backup created:\r") + QDir::toNativeSeparators(written)),
            qPrintable(box));
        QCOMPARE(box.contains(QStringLiteral("plain copy")), pastTheLimit > 0);
        if (pastTheLimit) {
            QVERIFY(data::CompanyFileSound(plain));
            QCOMPARE(farmersIn(plain), farmers());
        }

        addFarmer();
        const qint64 withLater = farmers();
        restoreThroughScreen(written);
        QVERIFY2(m_desktop->boxTexts().last().startsWith(QStringLiteral("Restore completed")),
                 qPrintable(m_desktop->boxTexts().join('|')));
        QVERIFY(session().isCompanyOpen());
        QCOMPARE(farmers(), withLater - 1);
        QVERIFY(QFileInfo::exists(written));
        verifyNoWorkFilesLeft();
    }

    // A cut stream, a file of another kind and a declined question leave
    // the company file as it was, and the company open.
    void badRestoreLeavesTheFileUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cut stream") << "cut";
        QTest::newRow("cut plain copy") << "cut plain";
        QTest::newRow("foreign file") << "foreign";
        QTest::newRow("declined") << "declined";
    }
    void badRestoreLeavesTheFileUntouched()
    {
        QFETCH(QString, kind);
        QString file = kind == QLatin1String("cut plain")
                           ? backupOf(m_folder->companyFile(), QStringLiteral("plain"), true)
                           : backUp();
        addFarmer();
        const qint64 before = farmers();
        if (kind.startsWith(QLatin1String("cut"))) {
            QFile f(file);
            QVERIFY(f.resize(f.size() / 2));
        } else if (kind == QLatin1String("foreign")) {
            file = m_target->filePath(QStringLiteral("notes.txt"));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("HEllo, these are notes, not a backup");
        }
        frmRestore screen(session());
        m_desktop->answerFile(file);
        click(screen, "cmdBrowse");
        if (kind == QLatin1String("declined")) {
            m_desktop->answer(MsgAnswer::No);
        } else {
            m_desktop->answer(MsgAnswer::Yes);
            m_desktop->expectBox();
        }
        click(screen, "cmdRestore");
        QVERIFY(session().isCompanyOpen());
        QCOMPARE(farmers(), before);
        QVERIFY(!QFileInfo::exists(
            QDir(m_folder->companyFolder()).filePath(QStringLiteral("Kalvex12_bk.mdb"))));
    }

    // A file that is not a company's backup is refused before anything is
    // replaced: the program's own files, the empty template, a company
    // without its Company row or its financial year.
    void restoreRefusesWhatIsNoCompany_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("plain");
        for (const bool plain : {false, true}) {
            const auto row = [plain](const char *name) -> QTestData & {
                return QTest::addRow("%s%s", name, plain ? ", plain copy" : "");
            };
            row("the program's SMS.mdb") << "sms"
                                         << "no sound company data file" << plain;
            row("the company register") << "register"
                                        << "no sound company data file" << plain;
            row("the empty template") << "template"
                                      << "holds no company" << plain;
            row("no Company row") << "no company row"
                                  << "holds no company" << plain;
            row("no financial year") << "no year"
                                     << "holds no financial year" << plain;
        }
    }
    void restoreRefusesWhatIsNoCompany()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QFETCH(bool, plain);
        QString file;
        if (kind == QLatin1String("sms")) {
            file = backupOf(m_folder->filePath(QLatin1String(dbModule::SmsFileName)), kind, plain);
        } else if (kind == QLatin1String("register")) {
            file = backupOf(m_folder->filePath(QLatin1String(dbModule::CompanyListFileName)), kind,
                            plain);
        } else {
            const QString other = m_target->filePath(QStringLiteral("other.mdb"));
            schema::createFile(other, schema::DataFile::Company);
            platform::Database db = platform::Database::open(other);
            if (kind != QLatin1String("template"))
                makeCompany(db, QStringLiteral("Ram Dairy"));
            if (kind == QLatin1String("no company row"))
                db.execute(QStringLiteral("DELETE FROM Company"));
            if (kind == QLatin1String("no year"))
                db.execute(QStringLiteral("DELETE FROM FinancialYear"));
            db.close();
            file = backupOf(other, kind, plain);
        }
        addFarmer();
        const qint64 before = farmers();
        restoreThroughScreen(file);
        QVERIFY2(m_desktop->boxTexts().last().contains(why),
                 qPrintable(m_desktop->boxTexts().join('|')));
        QVERIFY(session().isCompanyOpen());
        QCOMPARE(farmers(), before);
        verifyNoWorkFilesLeft();
    }

    // Another company's backup replaces this one only after a second
    // question that names both.
    void anotherCompanysBackupIsAskedAboutByName_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<bool>("plain");
        QTest::newRow("declined") << false << false;
        QTest::newRow("agreed") << true << false;
        QTest::newRow("plain copy, declined") << false << true;
        QTest::newRow("plain copy, agreed") << true << true;
    }
    void anotherCompanysBackupIsAskedAboutByName()
    {
        QFETCH(bool, agreed);
        QFETCH(bool, plain);
        const QString otherFolder = m_folder->addCompany(QStringLiteral("Data 2"));
        const QString otherFile =
            QDir(otherFolder).filePath(QLatin1String(dbModule::CompanyFileName));
        {
            platform::Database db = platform::Database::open(otherFile);
            makeCompany(db, QStringLiteral("Shyam Dairy"));
            db.close();
        }
        const QString file = backupOf(otherFile, QStringLiteral("shyam"), plain);
        addFarmer();
        const qint64 before = farmers();
        frmRestore screen(session());
        m_desktop->answerFile(file);
        click(screen, "cmdBrowse");
        m_desktop->answer(MsgAnswer::Yes);
        m_desktop->answer(agreed ? MsgAnswer::Yes : MsgAnswer::No);
        if (agreed)
            m_desktop->expectBox();
        click(screen, "cmdRestore");
        const QStringList texts = m_desktop->boxTexts();
        QCOMPARE(texts.size(), agreed ? 3 : 2);
        QVERIFY2(texts.at(1).contains(QStringLiteral("Shyam Dairy")) &&
                     texts.at(1).contains(QStringLiteral("Ram Dairy")),
                 qPrintable(texts.at(1)));
        QVERIFY(session().isCompanyOpen());
        QCOMPARE(farmers(), agreed ? farmersIn(otherFile) : before);
        if (agreed)
            QVERIFY(texts.last().startsWith(QStringLiteral("Restore completed")));
        verifyNoWorkFilesLeft();
    }

    // A program that has the company file open keeps its file: the restore
    // is refused and nothing changes.
    void companyOpenElsewhereIsNotReplaced()
    {
        const QString file = backUp();
        addFarmer();
        const qint64 before = farmers();
        session().closeCompany();
        std::unique_ptr<QProcess> writer =
            startWriter({m_folder->companyFile(), QStringLiteral("hold")});
        QVERIFY(writer->waitForReadyRead(20000));
        QVERIFY(session().openCompany());
        restoreThroughScreen(file);
        QVERIFY2(m_desktop->boxTexts().last().contains(QStringLiteral("in use")),
                 qPrintable(m_desktop->boxTexts().join('|')));
        QVERIFY(session().isCompanyOpen());
        QCOMPARE(farmers(), before);
        verifyNoWorkFilesLeft();
        writer->kill();
        writer->waitForFinished();
    }

    // A program that opens the company file while the backup is decoded
    // waits for the restore: its saves land in the restored file, never in
    // a file the restore throws away, and the file stays sound.
    void aProgramOpeningTheFileMidRestoreLosesNothing()
    {
        const QString file = backUp();
        const qint64 inBackup = farmers();
        addFarmer();
        std::unique_ptr<QProcess> writer;
        const settings::Runner run =
            [&](const std::function<void(const platform::Progress &)> &work) {
                work([&](int percent) {
                    // The decoding reports on this thread; the check after
                    // it on threads of its own.
                    if (writer || percent < 20 || percent > 60)
                        return;
                    writer = startWriter({m_folder->companyFile(), QStringLiteral("save"),
                                          QStringLiteral("20001"), QStringLiteral("10")});
                    QVERIFY(writer->waitForStarted());
                    // Long enough for it to open the file and try to save.
                    QTest::qWait(1500);
                });
            };
        QVERIFY(settings::RestoreCompanyFile(
            session(), file, settings::CompanyOfFolder(m_folder->companyFolder()), run,
            [](const QString &, const QString &) { return false; }));
        QVERIFY(writer);
        QVERIFY(writer->waitForFinished(60000));
        QCOMPARE(writer->exitCode(), 0);
        const QList<qint64> saved = savedBy(*writer);
        QCOMPARE(saved.size(), 10);
        QVERIFY(session().company().integrityOk());
        QCOMPARE(farmers(), inBackup + saved.size());
        QCOMPARE(session()
                     .company()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID "
                                            "BETWEEN 20001 AND 20010"))
                     .toLongLong(),
                 10);
        verifyNoWorkFilesLeft();
    }

    // The bar moves through the check of the decoded file too, not only
    // through the decoding.
    void restoreBarMovesThroughTheCheck()
    {
        const QString file = backUp();
        const QString probe = m_target->filePath(QStringLiteral("probe.mdb"));
        he3::decodeFile(file, probe);
        const qint64 decodedSize = QFileInfo(probe).size();
        const QString wayStation = companyFileBeside(QStringLiteral("Kalvex12_bk.mdb"));
        QList<int> first;
        QList<int> afterDecoding;
        std::mutex reporting;
        int runs = 0;
        const settings::Runner run =
            [&](const std::function<void(const platform::Progress &)> &work) {
                ++runs;
                work([&](int percent) {
                    const std::lock_guard<std::mutex> lock(reporting);
                    if (runs != 1)
                        return;
                    first << percent;
                    if (QFileInfo(wayStation).size() == decodedSize)
                        afterDecoding << percent;
                });
            };
        QVERIFY(settings::RestoreCompanyFile(
            session(), file, settings::CompanyOfFolder(m_folder->companyFolder()), run,
            [](const QString &, const QString &) { return false; }));
        QVERIFY(!first.isEmpty());
        const qsizetype full = first.indexOf(100);
        QVERIFY2(full == first.size() - 1 || full < 0, "the bar stood at 100 before the end");
        QVERIFY2(std::any_of(afterDecoding.cbegin(), afterDecoding.cend(),
                             [](int p) { return p < 100; }),
                 "the bar did not move through the check");
    }

    // A company file damaged past the engine's reading is what a backup is
    // for: it is replaced all the same.
    void aFileTheEngineCannotReadIsRestored()
    {
        const QString file = backUp();
        const qint64 inBackup = farmers();
        session().closeCompany();
        {
            QFile damaged(m_folder->companyFile());
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write(QByteArray(8192, 'x'));
        }
        QVERIFY(settings::RestoreCompanyFile(
            session(), file, settings::CompanyOfFolder(m_folder->companyFolder()),
            [](const std::function<void(const platform::Progress &)> &work) { work({}); },
            [](const QString &, const QString &) { return true; }));
        QCOMPARE(farmersIn(m_folder->companyFile()), inBackup);
        verifyNoWorkFilesLeft();
    }

    // A pipe, or a data file this program has open, handed to the restore
    // as the backup is refused at once, never read by path.
    void whatIsNeverReadAsABackup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("a pipe") << "pipe"
                                << "plain file";
        QTest::newRow("the open company file") << "company"
                                               << "data file this program has open";
        QTest::newRow("its log") << "log"
                                 << "data file this program has open";
    }
    void whatIsNeverReadAsABackup()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QString file = m_folder->companyFile();
        if (kind == QLatin1String("pipe")) {
            file = m_target->filePath(QStringLiteral("pipe.bk"));
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == QLatin1String("log")) {
            // The log holds work.
            session().company().execute(QStringLiteral("UPDATE Company SET City = 'Alpur'"));
            file += QStringLiteral("-wal");
            QVERIFY(QFileInfo::exists(file));
        }
        const qint64 before = farmers();
        QString refusal;
        try {
            settings::RestoreCompanyFile(
                session(), file, settings::CompanyOfFolder(m_folder->companyFolder()),
                [](const std::function<void(const platform::Progress &)> &work) { work({}); },
                [](const QString &, const QString &) { return true; });
        } catch (const He3Error &error) {
            refusal = error.description();
        }
        QVERIFY2(refusal.contains(why), qPrintable(refusal));
        QVERIFY(session().isCompanyOpen());
        addFarmer();
        QCOMPARE(farmers(), before + 1);
    }

    // A long company name is cut so that the backup's work files fit the
    // file system too; what an earlier backup cut short is removed, and
    // nothing else.
    void longNameAndLeftoversOfABackup()
    {
        const QString longName = QString(100, QChar(0x0926));
        dbModule::CompanyListDatabase().execute(
            QStringLiteral("UPDATE Company SET CompanyName = ? WHERE CompanyID = 7"), {longName});
        const QString file = settings::BackupFilePath(
            m_target->path(), settings::CompanyOfFolder(m_folder->companyFolder()));
        const QStringList leftovers{QStringLiteral(".k3x.snapshot"),
                                    QStringLiteral(".k3x.snapshot-journal"),
                                    QStringLiteral(".zz9.part")};
        const QStringList others{QStringLiteral(".notes.txt"), QStringLiteral(".part")};
        for (const QString &name : leftovers + others) {
            QFile f(file + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        frmBackup screen(session());
        m_desktop->answerFile(m_target->path());
        click(screen, "cmdBrowse");
        m_desktop->expectBox();
        click(screen, "cmdCreateBackup");
        QVERIFY2(m_desktop->boxTexts().last().startsWith(QStringLiteral("Backup created")),
                 qPrintable(m_desktop->boxTexts().join('|')));
        QStringList expected{QFileInfo(file).fileName()};
        for (const QString &name : others)
            expected << QFileInfo(file).fileName() + name;
        expected.sort();
        QCOMPARE(QDir(m_target->path()).entryList(QDir::Files, QDir::Name), expected);
    }

    // A folder the backup cannot be written to is named, with the reason,
    // not the engine's words.
    void aFolderThatCannotBeWrittenIsNamed()
    {
        if (::geteuid() == 0)
            QSKIP("the superuser writes into every folder");
        QVERIFY(QFile::setPermissions(m_target->path(), QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadUser | QFile::ExeUser));
        frmBackup screen(session());
        m_desktop->answerFile(m_target->path());
        click(screen, "cmdBrowse");
        m_desktop->expectBox();
        click(screen, "cmdCreateBackup");
        QFile::setPermissions(m_target->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString text = m_desktop->boxTexts().last();
        QVERIFY2(text.startsWith(QStringLiteral("Information Message No. : ")) &&
                     text.contains(QStringLiteral("cannot be written")) &&
                     text.contains(QDir::toNativeSeparators(m_target->path())),
                 qPrintable(text));
    }

    // A register row whose company file is gone is not offered.
    void chooserListsOnlyCompaniesWithAFile()
    {
        const QString gone = m_folder->filePath(QStringLiteral("Data 9"));
        QDir().mkpath(gone);
        dbModule::CompanyListDatabase().execute(
            QStringLiteral(
                "INSERT INTO Company (CompanyID, CompanyName, Path) VALUES (9, 'Gone', ?)"),
            {gone});
        frmBackup screen(session());
        click(screen, "cmdSelectCompany");
        auto *list = screen.findChild<QTreeWidget *>(QStringLiteral("lstCompanies"));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("7"));
    }

    void noCompanyNoRestore()
    {
        session().closeCompany();
        session().setCompanyFolder({});
        frmRestore screen(session());
        m_desktop->answerFile(m_target->filePath(QStringLiteral("x.bk")));
        click(screen, "cmdBrowse");
        m_desktop->expectBox();
        click(screen, "cmdRestore");
        QCOMPARE(m_desktop->boxTexts(), QStringList{QStringLiteral("Select Company to restore")});
    }
};

ORVANTA_TEST(TestBackup)
#include "tst_backup.moc"
