/*
 * Drives the company list screen with keys, clicks and direct calls against company files on disk,
 * then checks the rows, the message boxes, the session and the files left behind. Each test first
 * prepares the data folder, then constructs the screen, because construction already scans that
 * folder. Answers to boxes and dialogs are queued on the fixture's desktop before the action that
 * raises them, and the texts are read back afterwards. Backups made at opening finish separately,
 * so their files and late messages are checked after the finishing call. Setup and cleanup around
 * each run rebuild the fixture and the shared table of screen openers.
 */
#include "loginfixture.h"

#include "data/companyscan.h"
#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "login/backuponopen.h"
#include "login/dailybackup.h"
#include "login/frmcompanymaster.h"
#include "login/loginscreens.h"
#include "support/damage.h"
#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/screen.h"
#include "ui/screens.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using platform::MsgAnswer;

// Qt Test calls the private slots by name: init and cleanup run around each test, and once per row
// where a matching _data slot supplies rows. A failed check returns from the test at once, so
// whatever must be undone in any case belongs in cleanup.
class TestCompanyList : public QObject
{
    Q_OBJECT

private:
    // Owns the data folder, the session and the simulated desktop. It is rebuilt for each run, so
    // files damaged by one test do not reach the next.
    std::unique_ptr<LoginFixture> fx;
    // A guarded pointer, because the screen can go before cleanup: a successful opening closes it,
    // and a main window or MDI frame that holds it deletes it as a child. It then reads as null,
    // and deleting null does nothing.
    QPointer<frmCompanyMaster> screen;

    // Looks inside the current screen, so the screen must have been constructed first.
    template <class T> T *control(const char *name) { return findControl<T>(screen, name); }
    QString programPath(const QString &relative) const { return fx->folder().filePath(relative); }
    // Creates the folder and a file with the name the scan looks for, but filled with 4096 letters
    // x. The scan therefore finds a company file that it cannot read as a database.
    void writeGarbage(const QString &folder)
    {
        QDir(fx->folder().path()).mkpath(folder);
        QFile file(QDir(programPath(folder)).filePath(QStringLiteral("Kalvex12.mdb")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    // Turns each row into "name|start of year|folder", so one comparison covers content, order and
    // row count. A company without dates gives an empty middle part, as in "Hill Dairy||Data 7".
    QStringList listed()
    {
        QStringList names;
        auto *list = control<QTreeWidget>("LV1");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0) + QLatin1Char('|') +
                         list->topLevelItem(i)->text(frmCompanyMaster::FyFrom) + QLatin1Char('|') +
                         list->topLevelItem(i)->text(frmCompanyMaster::FolderName);
        return names;
    }
    // A file that cannot be opened gives an empty array, so comparing it with earlier content
    // shows a missing file as a difference.
    QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        fx = std::make_unique<LoginFixture>();
        // Each test starts with no company open; those that need one open it themselves.
        fx->session().closeCompany();
        // Gives the company in Data 1 its name and a year from 01-04-2024 to 31-03-2025, the
        // values that the expected rows and the year change build on.
        LoginFixture::setCompany(fx->folder().companyFile(), QStringLiteral("Green Valley"),
                                 QStringLiteral("Anand"), QDate(2024, 4, 1), QDate(2025, 3, 31));
        // The openers are shared by the whole process, so the old ones are dropped before new ones
        // are registered for this run's session.
        screens::clearForTests();
        login::RegisterScreens(fx->session());
    }
    void cleanup()
    {
        // The screen was constructed with the fixture's session, so it has to go before the
        // fixture is reset.
        delete screen;
        // Cleared here rather than in the test that sets it, because a failed check there would
        // return early and leave later refreshes throwing.
        companyscan::SetCompactionStepHook({});
        screens::clearForTests();
        fx.reset();
    }

    // Mixes a readable company two folders deeper, an unreadable file, a file without a company
    // record and a copy under another spelling, and expects rows for the first two beside Data 1.
    void listsReadableCompaniesAndReportsTheOthers()
    {
        const QString nested = fx->folder().addCompany(QStringLiteral("Data 2/Old/Data 7"));
        // No dates are given, so the start column of this row stays empty.
        LoginFixture::setCompany(QDir(nested).filePath(QStringLiteral("Kalvex12.mdb")),
                                 QStringLiteral("Hill Dairy"), QString());
        writeGarbage(QStringLiteral("Data 1b"));
        fx->folder().addCompany(QStringLiteral("Data 5")); // no Company row: no line
        // Data 6 holds a full copy of a good company, but with the file name in capitals. The
        // expected list has no row for it.
        QDir(fx->folder().path()).mkpath(QStringLiteral("Data 6"));
        QFile::copy(fx->folder().companyFile(), programPath(QStringLiteral("Data 6/KALVEX12.MDB")));
        // A link back up the tree is not followed, so the scan ends.
        QVERIFY(QFile::link(fx->folder().path(), programPath(QStringLiteral("Data 1/loop"))));

        screen = new frmCompanyMaster(fx->session());
        // The file that cannot be read stays in the list, marked, so that it
        // can be refreshed; no box at each listing.
        QCOMPARE(fx->desktop().boxes().size(), 0);
        // The folder column shows the last part of the path alone: the company in "Data 2/Old/Data
        // 7" appears as "Data 7". Rows follow the order of the paths, which puts the unreadable
        // one in the middle.
        QCOMPARE(listed(),
                 QStringList({QStringLiteral("Green Valley|01-04-2024|Data 1"),
                              QStringLiteral("Data 1b (the data file cannot be read)||Data 1b"),
                              QStringLiteral("Hill Dairy||Data 7")}));
        QVERIFY(control<QTreeWidget>("LV1")->topLevelItem(1)->toolTip(0).contains(
            QStringLiteral("not a database")));
        QCOMPARE(control<QLineEdit>("txtDefaultPath")->text(), fx->folder().path());
        QCOMPARE(control<QLineEdit>("txtSearch")->text(), fx->folder().companyFolder());
    }

    // Opened from the list, a damaged company is not worked in: nothing is
    // written into its file, no good backup goes, the clerk is told, and the
    // list stays. A damage only the full check finds is told once that
    // check is done.
    void damagedCompanyIsNotOpened_data() { testsupport::addDamageRows(); }
    // Works through the kinds of damage in the shared rows. All but "index" must be noticed before
    // the login appears; "index" lets the opening go ahead and is reported by the later check.
    void damagedCompanyIsNotOpened()
    {
        QFETCH(QString, damage);
        const QDate today = QDate::currentDate();
        {
            // Makes the good backups while the file is still intact, so there is something that
            // the damaged opening could wrongly replace.
            login::BackupOnOpen(fx->session(), QStringLiteral("Green Valley"),
                                QStringLiteral("Data 1"), today.addDays(-7));
            // The backup files are complete only after this call, so listing them earlier could
            // miss some.
            login::FinishBackupOnOpen();
        }
        const QDir backups(programPath(QStringLiteral("Backup/Green Valley_Data 1/") +
                                       dailybackup::WeekdayFolder(today)));
        const QStringList good = backups.entryList(QDir::Files);
        QCOMPARE(good.size(), 2);
        // The session lets go of the file before its bytes are changed.
        fx->session().closeCompany();
        testsupport::damageFile(fx->folder().companyFile(), damage);
        // Taken after the damage, so the comparison at the end shows whether the attempted opening
        // wrote anything.
        const QByteArray damaged = testsupport::fileBytes(fx->folder().companyFile());

        screen = new frmCompanyMaster(fx->session());
        fx->desktop().expectBox();
        QTest::keyClick(control<QTreeWidget>("LV1"), Qt::Key_Return);
        if (damage == QLatin1String("index")) {
            // Only the full check sees it, behind the clerk's work: the
            // clerk is told when it is done, and no good copy goes.
            QVERIFY(fx->desktop().boxTexts().isEmpty());
            login::FinishBackupOnOpen();
            QCOMPARE(fx->desktop().boxTexts(), QStringList({data::DamagedCompanyText()}));
            QCOMPARE(backups.entryList(QDir::Files), good);
            // In this case the opening reached the login, which is a window of its own and has to
            // be deleted here.
            delete screens::open(QStringLiteral("frmLogin"));
            return;
        }
        QCOMPARE(fx->desktop().boxTexts(), QStringList({data::DamagedCompanyText()}));
        QVERIFY(!fx->session().company().isOpen());
        QVERIFY(screen);
        // A login would be a separate top-level window, so the search for its password field
        // covers all windows of the application and not just the list.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(!window->findChild<QWidget *>(QStringLiteral("txtPassword")));
        QCOMPARE(testsupport::fileBytes(fx->folder().companyFile()), damaged);
        QCOMPARE(backups.entryList(QDir::Files), good);
    }

    // The screen's constructor scans at once, so the path is changed and the box expected before
    // the screen exists. After the message the screen is still usable, with no rows.
    void missingDataFolderLeavesTheListEmpty()
    {
        fx->setPath(programPath(QStringLiteral("nowhere")));
        fx->desktop().expectBox();
        screen = new frmCompanyMaster(fx->session());
        QCOMPARE(fx->desktop().boxTexts().first(),
                 QStringLiteral("Path is not Valid\rPlease Enter a valid path"));
        QCOMPARE(listed(), QStringList());
    }

    void openingUpgradesAndShowsTheLogin()
    {
        {
            // Dropping a table makes the file look like one that needs upgrading. The opening must
            // create the table again, which is checked through the session below. The file is
            // closed first so that the screen opens it afresh.
            platform::Database file = platform::Database::open(fx->folder().companyFile());
            file.execute(QStringLiteral("DROP TABLE Position"));
            file.close();
        }
        screen = new frmCompanyMaster(fx->session());
        // No row is chosen by the test: the Return key acts on the row that the list itself made
        // current.
        QTest::keyClick(control<QTreeWidget>("LV1"), Qt::Key_Return);
        QVERIFY(fx->session().company().isSameFile(fx->folder().companyFile()));
        QVERIFY(fx->session().company().tableExists(QStringLiteral("Position")));
        QCOMPARE(fx->session().companyFolder(), fx->folder().companyFolder());
        // The compressed copy and the plain one, made from the opening's
        // snapshot behind the login.
        login::FinishBackupOnOpen();
        const QDir backups(programPath(QStringLiteral("Backup/Green Valley_Data 1/") +
                                       dailybackup::WeekdayFolder(QDate::currentDate())));
        QCOMPARE(backups.entryList(QDir::Files).size(), 2);
        QWidget *login = screens::open(QStringLiteral("frmLogin"));
        QVERIFY(login && login->isVisible());
        // The list closes as a result of the opening, but may go only when events are processed,
        // so this waits for the guarded pointer to become null.
        QTRY_VERIFY(!screen);
        delete login;
    }

    // The row is listed while its file exists and fails when it is opened. The list must stay, and
    // the session must not be left on the company that was open before.
    void failedOpenStopsBeforeTheLogin()
    {
        const QString other = fx->folder().addCompany(QStringLiteral("Data 2"));
        LoginFixture::setCompany(QDir(other).filePath(QStringLiteral("Kalvex12.mdb")),
                                 QStringLiteral("Other"), QString());
        screen = new frmCompanyMaster(fx->session());
        // Company 1 is open from before; company 2's file goes after listing.
        QVERIFY(fx->folder().openCompany());
        QFile::remove(QDir(other).filePath(QStringLiteral("Kalvex12.mdb")));
        auto *list = control<QTreeWidget>("LV1");
        // Row 0 is Green Valley in Data 1, so row 1 is the company in Data 2 whose file was just
        // removed.
        list->setCurrentItem(list->topLevelItem(1));
        // Two boxes are expected because two steps report in turn, and both have to be queued
        // before the double click.
        fx->desktop().expectBox();
        fx->desktop().expectBox();
        screen->LV1_DblClick();
        // The backup at open reports the missing file, then the opener does.
        QCOMPARE(fx->desktop().boxTexts().size(), 2);
        QVERIFY(fx->desktop().boxTexts().first().startsWith(QStringLiteral("Error No. : 3024\r")));
        QVERIFY(fx->desktop().boxTexts().last().startsWith(
            QStringLiteral("Information Message No. : ")));
        QVERIFY(!fx->session().company().isOpen());
        QVERIFY(screen);
        QVERIFY(!screens::hasOpener(QStringLiteral("none")));
    }

    // In the main window F7 is also the menu's shortcut of a command; with
    // the focus in the list, the list's refresh gets the key.
    void f7InTheListBeatsTheMenuShortcut()
    {
        QMainWindow window;
        auto *menuCommand = new QAction(&window);
        menuCommand->setShortcut(QKeySequence(Qt::Key_F7));
        window.addAction(menuCommand);
        int menuRuns = 0;
        connect(menuCommand, &QAction::triggered, this, [&] { ++menuRuns; });
        screen = new frmCompanyMaster(fx->session());
        // The window becomes the screen's parent and deletes it when the test returns, which
        // leaves cleanup a null pointer.
        window.setCentralWidget(screen);
        window.show();
        // Qt runs a menu shortcut in an active window only. Without this wait, a count of zero
        // runs would prove nothing about which side takes the key.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *list = control<QTreeWidget>("LV1");
        list->setFocus();
        // Answering No ends the refresh at its question, so exactly one box shows that the list
        // received the key.
        fx->desktop().answer(MsgAnswer::No);
        QTest::keyClick(list, Qt::Key_F7);
        QCOMPARE(menuRuns, 0);
        QCOMPARE(fx->desktop().boxes().size(), 1);
        QCOMPARE(fx->desktop().boxes().first().title, QStringLiteral("Didaved Database"));
    }

    // Two boxes come up in order, the question answered with Yes and then the success message. The
    // file must afterwards open and still hold its company, and no working copy may remain beside
    // it.
    void refreshReplacesTheFileWithACheckedCopy()
    {
        screen = new frmCompanyMaster(fx->session());
        fx->desktop().answer(MsgAnswer::Yes);
        fx->desktop().expectBox();
        QTest::keyClick(control<QTreeWidget>("LV1"), Qt::Key_F7);
        QCOMPARE(fx->desktop().boxes().first().title, QStringLiteral("Didaved Database"));
        QVERIFY(fx->desktop().boxTexts().first().endsWith(QStringLiteral("\nGreen Valley")));
        QCOMPARE(fx->desktop().boxTexts().last(),
                 QStringLiteral("Company has been refreshed successfully"));
        platform::Database file = platform::Database::open(fx->folder().companyFile());
        QCOMPARE(file.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                 QStringLiteral("Green Valley"));
        file.close();
        QCOMPARE(QDir(fx->folder().companyFolder()).entryList(QDir::Files),
                 QStringList({QStringLiteral("Kalvex12.mdb")}));
    }

    // Each row names a point at which the refresh stops. At "aside" the original no longer has its
    // own name, so passing that row requires it to be put back.
    void refreshFailingHalfWayKeepsTheOriginal_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("after the copy") << QStringLiteral("copied");
        QTest::newRow("after the check") << QStringLiteral("checked");
        QTest::newRow("original moved aside") << QStringLiteral("aside");
    }
    void refreshFailingHalfWayKeepsTheOriginal()
    {
        QFETCH(QString, step);
        const QByteArray before = fileBytes(fx->folder().companyFile());
        // The step is captured by value because the hook stays installed after this function
        // returns, until cleanup clears it. Throwing from the hook imitates a disk error exactly
        // at the chosen point.
        companyscan::SetCompactionStepHook([step](const QString &reached) {
            if (reached == step)
                throw platform::DbError(61, QStringLiteral("Disk full"));
        });
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError,
            companyscan::CompactRepairAccessDB(fx->folder().companyFile(), {}, &fx->session()));
        // Equal bytes show that the original itself is back and not a compacted copy of it. The
        // folder listing then shows that no temporary file was left.
        QCOMPARE(fileBytes(fx->folder().companyFile()), before);
        QCOMPARE(QDir(fx->folder().companyFolder()).entryList(QDir::Files),
                 QStringList({QStringLiteral("Kalvex12.mdb")}));
    }

    void refreshRefusesALeftoverOrAnOpenFile()
    {
        // An empty file already has the name of the temporary copy. The refresh must refuse
        // instead of overwriting it, and its size of 0 afterwards shows that nothing was written
        // into it.
        QFile leftover(
            QDir(fx->folder().companyFolder()).filePath(QStringLiteral("tmpKalvex12.mdb")));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError,
            companyscan::CompactRepairAccessDB(fx->folder().companyFile(), {}, &fx->session()));
        QCOMPARE(leftover.size(), 0);
        // With the leftover gone, the second refusal can come only from the company being open in
        // the session.
        leftover.remove();

        QVERIFY(fx->folder().openCompany());
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError,
            companyscan::CompactRepairAccessDB(fx->folder().companyFile(), {}, &fx->session()));
    }

    // Back in front in the main window, after a screen it opened closed (a
    // change of year writes a new company) or after another window was
    // chosen, the list shows the companies as they are now.
    void activationInTheMainWindowRereadsTheDataFolder_data()
    {
        QTest::addColumn<bool>("openedScreenCloses");
        QTest::newRow("the screen it opened closes itself") << true;
        QTest::newRow("its window is chosen again") << false;
    }

    // The data folder changes while the list is behind another window, and nothing asks the list
    // to refresh. The new row can therefore appear only through the activation, reached in one of
    // two ways.
    void activationInTheMainWindowRereadsTheDataFolder()
    {
        QFETCH(bool, openedScreenCloses);
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        screen = new frmCompanyMaster(fx->session());
        QMdiSubWindow *frame = ui::showInArea(&area, screen);
        auto *opened = new ui::Screen("frmChangeFinancialYear", QStringLiteral("Year"));
        // Closing this screen also deletes it, as happens when a screen closes itself after its
        // work.
        opened->setAttribute(Qt::WA_DeleteOnClose);
        ui::showInArea(&area, opened);
        // The other screen must be in front first; otherwise bringing the list forward would be no
        // change and would cause no activation.
        QCOMPARE(ui::screenIn(area.activeSubWindow()), opened);
        const QString elsewhere = fx->folder().addCompany(QStringLiteral("Elsewhere/Data 9"));
        LoginFixture::setCompany(QDir(elsewhere).filePath(QStringLiteral("Kalvex12.mdb")),
                                 QStringLiteral("Far Dairy"), QString());
        // Moving the path to Elsewhere takes Data 1 out of the scan, so a list that was not read
        // again still shows Green Valley and fails the comparison.
        fx->setPath(programPath(QStringLiteral("Elsewhere")));
        if (openedScreenCloses)
            opened->close();
        else
            area.setActiveSubWindow(frame);
        // Activation may arrive through the event loop, so the comparison is repeated until it
        // holds or times out.
        QTRY_COMPARE(listed(), QStringList({QStringLiteral("Far Dairy||Data 9")}));
        // Deleting the frame takes the list screen with it while the area still exists.
        delete frame;
    }

    // Backup and restore work on the company of the row chosen in the list,
    // a damaged one too (a restore is how it is mended).
    void backupAndRestoreTakeTheChosenRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("row");
        QTest::newRow("backup") << "cmdBackup"
                                << "frmBackup"
                                << "Data 7";
        QTest::newRow("restore") << "cmdRestore"
                                 << "frmRestore"
                                 << "Data 7";
        QTest::newRow("restore of a damaged company") << "cmdRestore"
                                                      << "frmRestore"
                                                      << "Data 1b";
    }

    void backupAndRestoreTakeTheChosenRow()
    {
        QFETCH(QString, button);
        QFETCH(QString, opens);
        QFETCH(QString, row);
        const QString hill = fx->folder().addCompany(QStringLiteral("Data 7"));
        LoginFixture::setCompany(QDir(hill).filePath(QStringLiteral("Kalvex12.mdb")),
                                 QStringLiteral("Hill Dairy"), QString());
        writeGarbage(QStringLiteral("Data 1b"));
        QStringList opened;
        screens::CompanyRequest handed;
        // Registered after init's openers and before the click, this one records what the button
        // hands over and opens nothing. If the request is of another kind, the record stays empty
        // and the comparisons below fail.
        screens::registerOpener(opens, [&](const screens::Request &request) -> QWidget * {
            opened << opens;
            if (const auto *company = request.as<screens::CompanyRequest>())
                handed = *company;
            return nullptr;
        });
        screen = new frmCompanyMaster(fx->session());
        const QString before = fx->session().companyFolder();
        auto *list = control<QTreeWidget>("LV1");
        // The match is exact because folder names can begin alike: a search by prefix for "Data 1"
        // would also find "Data 1b".
        const auto rows = list->findItems(row, Qt::MatchExactly, frmCompanyMaster::FolderName);
        QCOMPARE(rows.size(), 1);
        list->setCurrentItem(rows.first());
        control<QPushButton>(qPrintable(button))->click();
        QCOMPARE(opened, QStringList{opens});
        const QString folder = programPath(row);
        // Compared as directories, so a trailing slash in one of the paths makes no difference.
        QCOMPARE(QDir(handed.companyFolder), QDir(folder));
        // The expected name is read from the row itself, so the same check serves the damaged
        // company, whose row carries a marked text.
        QCOMPARE(handed.companyName, rows.first()->text(frmCompanyMaster::Company));
        // Only an opening, a change of year or a new company makes a company
        // the session's.
        QCOMPARE(fx->session().companyFolder(), before);
    }

    // The proposed year starts the day after the current one ends: 31-03-2025 gives 01-04-2025 to
    // 31-03-2026. The period text still describes the current year.
    void changeSessionProposesTheNextYear()
    {
        screens::YearChangeRequest handed;
        screens::registerOpener(QStringLiteral("frmChangeFinancialYear"),
                                [&handed](const screens::Request &request) {
                                    // Throws if the request holds another kind of subject, so a
                                    // wrong request cannot pass as an empty one.
                                    handed = std::get<screens::YearChangeRequest>(request.subject);
                                    return nullptr;
                                });
        screen = new frmCompanyMaster(fx->session());
        control<QPushButton>("cmdChangeSession")->click();
        QCOMPARE(handed.period, QStringLiteral("From :  01-04-2024 To 31-03-2025"));
        QCOMPARE(handed.startDate, QDate(2025, 4, 1));
        QCOMPARE(handed.endDate, QDate(2026, 3, 31));
        QCOMPARE(handed.companyName, QStringLiteral("Green Valley"));
        QCOMPARE(handed.companyFolder, fx->folder().companyFolder());
        // Unlike backup and restore, a change of year must leave the session on the company of the
        // chosen row.
        QCOMPARE(fx->session().companyFolder(), fx->folder().companyFolder());
    }

    void f3ListsAChosenFolderWithoutStoringIt()
    {
        const QString other = fx->folder().addCompany(QStringLiteral("Elsewhere/Data 9"));
        LoginFixture::setCompany(QDir(other).filePath(QStringLiteral("Kalvex12.mdb")),
                                 QStringLiteral("Far Dairy"), QString());
        screen = new frmCompanyMaster(fx->session());
        // The folder dialog takes this answer when F3 opens it, so it is queued before the key is
        // pressed.
        fx->desktop().answerFile(programPath(QStringLiteral("Elsewhere")));
        QTest::keyClick(control<QTreeWidget>("LV1"), Qt::Key_F3);
        QCOMPARE(listed(), QStringList({QStringLiteral("Far Dairy||Data 9")}));
        QVERIFY(control<QLineEdit>("txtDefaultPath")->isReadOnly());
        // Cancelling the dialog changes nothing.
        fx->desktop().answerFile(QString());
        QTest::keyClick(control<QTreeWidget>("LV1"), Qt::Key_F3);
        QCOMPARE(listed().size(), 1);
        // The next activation lists the stored data folder again.
        screen->Form_Activate();
        // The stored folder lies above Elsewhere, so its scan finds both Green Valley in Data 1
        // and Far Dairy in Elsewhere/Data 9. One row here would mean that F3 had stored its
        // choice.
        QCOMPARE(listed().size(), 2);
    }
};

// The class is declared in a source file, so the generated moc code is included below it, where
// the full declaration is already known.
ORVANTA_TEST(TestCompanyList)
#include "tst_companylist.moc"
