#include "loginfixture.h"

#include "data/companyscan.h"
#include "login/frmchangedatabasepath.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestDataPath : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginFixture> fx;
    // Turns null when the window deletes itself after a save, so applyStoresTheBoxes can wait for
    // that and cleanup does not delete it twice.
    QPointer<frmChangeDatabasePath> screen;

    template <class T> T *control(const char *name) { return findControl<T>(screen, name); }
    // The columns keep this order in the result: 0 is the data folder, 1 the backup folder, 2 the
    // Y/N flag of the backup tick.
    QVariantList storedRow()
    {
        return fx->companyList()
            .query(QStringLiteral("SELECT DefaultPath, BackupPath, OT1 FROM Path"))
            .rows()
            .value(0);
    }

private slots:
    void init() { fx = std::make_unique<LoginFixture>(); }
    void cleanup()
    {
        // The window goes first, while the fixture it was working on still exists.
        delete screen;
        fx.reset();
    }

    void loadShowsTheRow_data()
    {
        QTest::addColumn<QVariant>("backup");
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("on") << QVariant(QStringLiteral("/usb")) << QVariant(QStringLiteral("Y"))
                            << true;
        // The flag is compared with its case: only the capital letter ticks the box.
        QTest::newRow("small y") << QVariant(QStringLiteral("/usb"))
                                 << QVariant(QStringLiteral("y")) << false;
        // A null QVariant turns into an empty string, so the backup box is expected to be empty.
        QTest::newRow("nulls") << QVariant() << QVariant() << false;
    }
    void loadShowsTheRow()
    {
        QFETCH(QVariant, backup);
        QFETCH(QVariant, enabled);
        QFETCH(bool, ticked);
        // Must come before the window is made, as its constructor already fills the boxes.
        fx->setPath(QStringLiteral("Data"), backup, enabled);
        screen = new frmChangeDatabasePath;
        QCOMPARE(control<QLineEdit>("txtPath")->text(), QStringLiteral("Data"));
        QCOMPARE(control<QLineEdit>("txtBackupPath")->text(), backup.toString());
        QCOMPARE(control<QCheckBox>("chkAutoBackup")->isChecked(), ticked);
        QVERIFY(control<QLineEdit>("txtPath")->isReadOnly());
    }

    void cancelledDialogKeepsTheFolder()
    {
        screen = new frmChangeDatabasePath;
        // An empty file name is how a cancelled dialog answers; the loaded text has to stay.
        fx->desktop().answerFile(QString());
        control<QPushButton>("cmdChange")->click();
        QCOMPARE(control<QLineEdit>("txtPath")->text(), QStringLiteral("Data"));
        fx->desktop().answerFile(fx->folder().path());
        control<QPushButton>("cmdChange1")->click();
        QCOMPARE(control<QLineEdit>("txtBackupPath")->text(), fx->folder().path());
    }

    void typedFolderIsChecked()
    {
        screen = new frmChangeDatabasePath;
        auto *box = control<QLineEdit>("txtPath");
        // F2 unlocks the box. Return then checks the folder and locks the box again only if the
        // folder exists.
        QTest::keyClick(box, Qt::Key_F2);
        QVERIFY(!box->isReadOnly());
        box->setText(fx->folder().filePath(QStringLiteral("nowhere")));
        fx->desktop().expectBox();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(fx->desktop().boxes().last().title, QStringLiteral("Path not Valid"));
        QVERIFY(!box->isReadOnly());
        box->setText(fx->folder().path());
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(box->isReadOnly());
        // F3 cancelled changes nothing.
        fx->desktop().answerFile(QString());
        QTest::keyClick(box, Qt::Key_F3);
        QCOMPARE(box->text(), fx->folder().path());
    }

    void applyStoresTheBoxes()
    {
        const QString data = fx->folder().filePath(QStringLiteral("Data 1"));
        screen = new frmChangeDatabasePath;
        fx->desktop().answerFile(data);
        control<QPushButton>("cmdChange")->click();
        control<QCheckBox>("chkAutoBackup")->setChecked(false);
        fx->desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(fx->desktop().boxTexts().last(),
                 QStringLiteral("Database Path Successfully Changed"));
        // With the tick off, the backup folder is stored as an empty string and the flag as N.
        QCOMPARE(storedRow(), QVariantList({data, QString(""), QStringLiteral("N")}));
        QCOMPARE(companyscan::DataFolder(), data);
        // The window goes away through the event loop, so this waits instead of testing at once.
        QTRY_VERIFY(!screen);
    }

    void closeStoresNothing()
    {
        screen = new frmChangeDatabasePath;
        control<QCheckBox>("chkAutoBackup")->setChecked(true);
        control<QPushButton>("cmdClose")->click();
        QCOMPARE(storedRow().value(0).toString(), QStringLiteral("Data"));
        // Compared as "not Y", so a null flag passes as well as N.
        QVERIFY(storedRow().value(2).toString() != QLatin1String("Y"));
    }
};

ORVANTA_TEST(TestDataPath)
#include "tst_datapath.moc"
