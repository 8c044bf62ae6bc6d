#include "data/dbmodule.h"
#include "data/session.h"
#include "settings/backuprestore.h"
#include "settings/clshuffman.h"
#include "settings/frmbackup.h"
#include "settings/frmrestore.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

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

    // A cut stream, a file of another kind and a declined question leave
    // the company file as it was, and the company open.
    void badRestoreLeavesTheFileUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cut stream") << "cut";
        QTest::newRow("foreign file") << "foreign";
        QTest::newRow("declined") << "declined";
    }
    void badRestoreLeavesTheFileUntouched()
    {
        QFETCH(QString, kind);
        QString file = backUp();
        addFarmer();
        const qint64 before = farmers();
        if (kind == QLatin1String("cut")) {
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
