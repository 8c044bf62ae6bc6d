/*
 * Presses the null-filling window's button against a real company file and reads the outcome back
 * from the database. The first test seeds one row with nulls in each of two tables and expects
 * just the chosen table to change; the second presses the same button in a folder without a
 * company file; the third starts the built program as its own process. In the first two a
 * ScriptedDesktop stands in for the user and is told to expect a box before the click.
 */
#include "tools/nullsweep/nullsweepwindow.h"

#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "support/toolprocess.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

class TestNullsweep : public QObject
{
    Q_OBJECT

private slots:
    void repairsTheChosenTableBesideTheTool()
    {
        testsupport::ProgramFolder folder; // the company file is never opened here
        const QString companyFolder = folder.companyFolder();
        {
            // This connection is closed before the window is built, so the test holds no handle of
            // its own on the file while the window works.
            platform::Database db = platform::Database::open(folder.companyFile());
            db.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OPBal, "
                                      "City) VALUES (950, NULL, NULL, NULL)"));
            db.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName) VALUES (950, NULL)"));
            db.close();
        }
        testsupport::ScriptedDesktop desktop;
        nullsweep::NullsweepWindow window(companyFolder);
        auto *tables = window.findChild<QComboBox *>(QStringLiteral("Combo1"));
        // Nothing is picked in the combo, so the click below works on Account, the table shown at
        // the start.
        QCOMPARE(tables->currentText(), QStringLiteral("Account"));
        desktop.expectBox();
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QCOMPARE(desktop.boxTexts(), QStringList(QStringLiteral("OK")));

        platform::Database db = platform::Database::open(folder.companyFile());
        // In SQL a null operand makes the whole || result null, so a single column left null would
        // give an empty text here instead of "|0.0|". The "0.0" also shows that OPBal became a
        // real number, not an integer or a text.
        QCOMPARE(db.scalar(QStringLiteral("SELECT AccountName || '|' || OPBal || '|' || City "
                                          "FROM Account WHERE AccountID = 950"))
                     .toString(),
                 QStringLiteral("|0.0|"));
        // Only the chosen table.
        QVERIFY(
            db.scalar(QStringLiteral("SELECT ItemName FROM Items WHERE ItemID = 950")).isNull());
        db.close();
    }

    void withoutACompanyFileNothingIsMade()
    {
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        nullsweep::NullsweepWindow window(folder.path());
        desktop.expectBox();
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        // Checked before first() is called, which needs a list that is not empty.
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(desktop.boxes().first().text.startsWith(QLatin1String("Error No. : 3024\n")));
        QVERIFY(desktop.boxes().first().text.endsWith(QLatin1String("Program vendor.")));
        // Opening a database can create the file it does not find; this makes sure the failed
        // attempt left none behind.
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(QStringLiteral("Kalvex12.mdb"))));
    }

    // The program runs on its own from a temporary folder holding a company
    // file beside it, and leaves the file as it was until the clerk acts.
    void runsAsAProcessBesideACompanyFile()
    {
        testsupport::ProgramFolder folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Kalvex12.mdb"));
        QVERIFY(QFile::copy(folder.companyFile(), file));
        // Taken before the start, so that even a write which keeps the file's length would show.
        const QByteArray before = testsupport::fileBytes(file);
        QVERIFY(testsupport::StaysUpInFolder(QStringLiteral(NULLSWEEP_EXE), folder.path()));
        QCOMPARE(testsupport::fileBytes(file), before);
    }
};

ORVANTA_TEST(TestNullsweep)
#include "tst_nullsweep.moc"
