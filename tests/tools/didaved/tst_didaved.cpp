/*
 * Drives the company file window by key presses and checks its list, its text boxes and the boxes
 * it raises. The files are laid out in a temporary folder before the window is made, because the
 * list is checked right after construction. A scripted desktop is installed ahead of the window
 * and given its answers before the key that raises the boxes. The last test runs the built program
 * as a process instead.
 */
#include "tools/didaved/didavedwindow.h"

#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "support/toolprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using platform::MsgAnswer;

class TestDidaved : public QObject
{
    Q_OBJECT

    static QTreeWidget *list(didaved::DidavedWindow &window)
    {
        // Widgets are found by object name. A renamed one gives null, and the tests then use a
        // null pointer.
        return window.findChild<QTreeWidget *>(QStringLiteral("LV1"));
    }
    static QLineEdit *box(didaved::DidavedWindow &window, const char *name)
    {
        return window.findChild<QLineEdit *>(QLatin1String(name));
    }
    static QStringList names(didaved::DidavedWindow &window)
    {
        QStringList shown;
        // The names come in the order shown, so comparing them also checks the sorting of the
        // list.
        for (int i = 0; i < list(window)->topLevelItemCount(); ++i)
            shown << list(window)->topLevelItem(i)->text(0);
        return shown;
    }
    // Gives a fresh company file its Company row and, unless told not to,
    // its financial year.
    static void nameCompany(const QString &file, const QString &name, bool withYear = true)
    {
        platform::Database db = platform::Database::open(file);
        db.execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES (?)"), {name});
        // Years already in the file are removed, so it ends with exactly one year or with none.
        db.execute(QStringLiteral("DELETE FROM FinancialYear"));
        if (withYear)
            db.execute(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES "
                                      "('2025-04-01', '2026-03-31')"));
        // The connection is closed so that the file is free before a window works on it.
        db.close();
    }
    // A copy of the folder's company file under another name.
    static void copyCompany(const testsupport::ProgramFolder &folder, const QString &target,
                            const QString &name, bool withYear = true)
    {
        // QFile::copy() neither makes folders nor overwrites, so the parent comes first and each
        // target must be a new path.
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        // The source must not have been through nameCompany(), or the copy would hold two Company
        // rows.
        QVERIFY(QFile::copy(folder.companyFile(), target));
        nameCompany(target, name, withYear);
    }

private slots:
    void listsEveryCompanyFileBelowTheFolder()
    {
        testsupport::ProgramFolder folder; // the company file is never opened here
        const QDir root(folder.path());
        copyCompany(folder, root.filePath(QStringLiteral("Scan/Data 1/Kalvex12.mdb")),
                    QStringLiteral("First"));
        // This one lies below another company's folder and has no financial year; it must still be
        // listed, with an empty date.
        copyCompany(folder, root.filePath(QStringLiteral("Scan/Data 1/Old/Kalvex12.mdb")),
                    QStringLiteral("Nested"), false);
        // Only the case of the first letter differs, and that is enough to keep this file out of
        // the expected list.
        copyCompany(folder, root.filePath(QStringLiteral("Scan/Other/kalvex12.mdb")),
                    QStringLiteral("Wrong case"));
        QDir().mkpath(root.filePath(QStringLiteral("Scan/Broken")));
        QFile broken(root.filePath(QStringLiteral("Scan/Broken/Kalvex12.mdb")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The name is right but the content is not a database. The window is expected to pass over
        // it without a box, which the last check of this test covers.
        broken.write("not a database");
        broken.close();

        testsupport::ScriptedDesktop desktop;
        didaved::DidavedWindow window(root.filePath(QStringLiteral("Scan")));
        QCOMPARE(names(window), QStringList({QStringLiteral("First"), QStringLiteral("Nested")}));
        // Column 3 shows the start of the year, stored as 2025-04-01, with the day first.
        QCOMPARE(list(window)->topLevelItem(0)->text(3), QStringLiteral("01-04-2025"));
        QVERIFY(list(window)->topLevelItem(1)->text(3).isEmpty());
        // The search box holds the folder of the first company in the list, not the folder that
        // was scanned.
        QCOMPARE(box(window, "txtSearch")->text(),
                 QDir::toNativeSeparators(root.filePath(QStringLiteral("Scan/Data 1"))));

        // Another folder typed in: a company inside another company's folder
        // is listed too.
        box(window, "txtDefaultPath")->setFocus();
        // F2 opens the path for typing, and Return scans the new folder and locks the box again.
        QTest::keyClick(box(window, "txtDefaultPath"), Qt::Key_F2);
        QVERIFY(!box(window, "txtDefaultPath")->isReadOnly());
        box(window, "txtDefaultPath")->setText(root.filePath(QStringLiteral("Scan/Data 1")));
        QTest::keyClick(box(window, "txtDefaultPath"), Qt::Key_Return);
        QVERIFY(box(window, "txtDefaultPath")->isReadOnly());
        // The scan now starts in the first company's own folder, so its file must be found there
        // as well as the one in Old below it.
        QCOMPARE(names(window), QStringList({QStringLiteral("First"), QStringLiteral("Nested")}));
        QVERIFY(desktop.boxes().isEmpty());
    }

    void aFolderThatIsNoneIsRefused()
    {
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        didaved::DidavedWindow window(folder.path());
        // This folder is expected to give an empty list, so the F7 below has no company to act on.
        QCOMPARE(list(window)->topLevelItemCount(), 0);

        // F7 with nothing chosen does nothing.
        QTest::keyClick(list(window), Qt::Key_F7);
        QVERIFY(desktop.boxes().isEmpty());

        // The box is raised while Return is being handled, so its answer must be queued before the
        // key is sent.
        desktop.expectBox();
        // Here F2 goes to the list, while the test above sends it to the path box; both must open
        // the path.
        QTest::keyClick(list(window), Qt::Key_F2);
        box(window, "txtDefaultPath")->setText(folder.filePath(QStringLiteral("nowhere")));
        QTest::keyClick(box(window, "txtDefaultPath"), Qt::Key_Return);
        QCOMPARE(desktop.boxTexts(),
                 QStringList(QStringLiteral("Path is not Valid\r\nPlease Enter a valid path")));
        QCOMPARE(desktop.boxes().first().title, QStringLiteral("Path not Valid"));
        // After a refusal the path stays open, so the clerk can correct it at once.
        QVERIFY(!box(window, "txtDefaultPath")->isReadOnly());
    }

    void refreshesTheChosenFileTwice()
    {
        testsupport::ProgramFolder folder;
        const QString file = folder.companyFile();
        // The list shows this file itself and not a copy, so the original gets the company name
        // here.
        nameCompany(file, QStringLiteral("Refreshed"));
        testsupport::ScriptedDesktop desktop;
        didaved::DidavedWindow window(folder.path());
        QCOMPARE(list(window)->topLevelItemCount(), 1);
        // The second run shows that the first left a file that can be opened and refreshed again.
        for (int run = 0; run < 2; ++run) {
            // Without this the second run would also see the two boxes of the first.
            desktop.clear();
            // The answers are used in order: Yes for the question, then the first button for the
            // closing message.
            desktop.answer(MsgAnswer::Yes);
            desktop.expectBox();
            QTest::keyClick(list(window), Qt::Key_F7);
            QCOMPARE(desktop.boxTexts(),
                     QStringList({QStringLiteral("Are you sure to refresh this company file"),
                                  QStringLiteral("Company has been refreshed successfully")}));
        }
        // The company file must be alone in its folder, so a refresh may leave no working copy or
        // backup beside it.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files),
                 QStringList(QStringLiteral("Kalvex12.mdb")));

        // A file another program holds is refused and stays as it was.
        platform::Database other = platform::Database::open(file);
        // The new name differs from "Refreshed", so the check after the failed refresh can tell
        // that this change survived. The connection stays open while F7 is pressed.
        other.execute(QStringLiteral("UPDATE Company SET CompanyName = 'Held'"));
        desktop.clear();
        desktop.answer(MsgAnswer::Yes);
        desktop.expectBox();
        QTest::keyClick(list(window), Qt::Key_F7);
        QCOMPARE(desktop.boxes().size(), 2);
        // Only the start is compared, which leaves the error's number and wording open.
        QVERIFY(desktop.boxes().at(1).text.startsWith(QLatin1String("Error No. : ")));
        // The name is read through the connection that held the file, before it is closed.
        QCOMPARE(other.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                 QStringLiteral("Held"));
        other.close();
    }

    // The program runs on its own from a temporary folder holding a company
    // file, and leaves the file as it was until the clerk acts.
    void runsAsAProcessBesideACompanyFile()
    {
        testsupport::ProgramFolder folder;
        // The whole content is kept, so even a write that changes no company data would be
        // noticed.
        const QByteArray before = testsupport::fileBytes(folder.companyFile());
        // True means the program was still running after a wait of 1.5 seconds. It has been killed
        // by then, so the comparison below reads the file after the process was told to end.
        QVERIFY(testsupport::StaysUpInFolder(QStringLiteral(DIDAVED_EXE), folder.path()));
        QCOMPARE(testsupport::fileBytes(folder.companyFile()), before);
    }
};

// Registration happens while static objects are built, before main() runs the tests. The moc file
// is included after the class because Q_OBJECT is used in a source file and its generated code
// needs the full definition.
ORVANTA_TEST(TestDidaved)
#include "tst_didaved.moc"
