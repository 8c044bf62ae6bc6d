#include "loginfixture.h"

#include "data/dbmodule.h"
#include "login/backuponopen.h"
#include "login/dailybackup.h"
#include "login/loginbackups.h"
#include "settings/clshuffman.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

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
        const auto failing = [](const QString &) {
            throw platform::DbError(61, QStringLiteral("Disk full"));
        };
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError, dailybackup::MakeDailyCopy(root, QStringLiteral("Milk Centre"),
                                                          QStringLiteral("Data 1"),
                                                          monday.addDays(7), QStringLiteral(".bkp"),
                                                          failing, &dailybackup::DatabaseSound));
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList({QStringLiteral("Milk Centre_Data 1_06-01.bkp")}));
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

        const QDateTime written = QFileInfo(copy).lastModified();
        QTest::qWait(20);
        login::BackupOnOpen(fx->session(), QStringLiteral("Milk Centre"), QStringLiteral("Data 1"),
                            monday);
        QCOMPARE(QFileInfo(copy).lastModified(), written);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QFileInfo(copy).fileName()}));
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
