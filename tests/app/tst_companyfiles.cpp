/*
 * Presses the restore or the backup button of the company list for one row after another and
 * compares the path in the opened screen's txtCompany with that row's folder. The data function
 * pairs each button with the screen it opens, so one test body covers both. Screens are looked up
 * by object name among the main window's MDI frames. The screen registry outlives a single run, so
 * it is cleared before the real screens are registered and again at the end.
 */
#include "app/screenregistry.h"
#include "login/frmcompanymaster.h"
#include "platform/db/database.h"
#include "shell/mdimain.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// The backup and restore screens opened from the company list, with the real
// screens registered as the program registers them: each works on the row
// chosen in the list, the window already open too.
class TestCompanyFiles : public QObject
{
    Q_OBJECT

private:
    // Gives every match instead of the first, so a caller can check by the count that a second
    // click did not open a second window. Frames for which screenIn gives null are passed over.
    static QList<QWidget *> screensNamed(MdiMain &main, const QString &name)
    {
        QList<QWidget *> found;
        for (QMdiSubWindow *frame : main.mdiArea()->subWindowList())
            if (QWidget *screen = ui::screenIn(frame); screen && screen->objectName() == name)
                found << screen;
        return found;
    }

    // The company list shows a company by its Company row.
    static void name(const QString &folder, const QString &company)
    {
        platform::Database db =
            platform::Database::open(QDir(folder).filePath(QStringLiteral("Kalvex12.mdb")));
        db.execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES (?)"), {company});
        db.close();
    }

private slots:
    void theChosenRowsCompany_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opens");
        QTest::newRow("restore") << "cmdRestore"
                                 << "frmRestore";
        QTest::newRow("backup") << "cmdBackup"
                                << "frmBackup";
    }

    void theChosenRowsCompany()
    {
        QFETCH(QString, button);
        QFETCH(QString, opens);
        testsupport::ProgramFolder folder;
        name(folder.companyFolder(), QStringLiteral("Green Valley"));
        name(folder.addCompany(QStringLiteral("Data 2")), QStringLiteral("Hill Dairy"));
        testsupport::ScriptedDesktop desktop;
        screens::clearForTests();
        data::Session &session = folder.session();
        // Read before any row is chosen and compared at the end: choosing a row for a backup or
        // restore must not switch the session to that company.
        const QString sessionCompany = session.companyFolder();
        RegisterAllScreens(session);
        {
            // The inner block destroys the main window before the registry is cleared and the main
            // window uninstalled, while the session and the desktop still exist.
            MdiMain main(session);
            main.Show();
            const QList<QWidget *> lists = screensNamed(main, QStringLiteral("frmCompanyMaster"));
            QCOMPARE(lists.size(), 1);
            auto *rows = lists.first()->findChild<QTreeWidget *>(QStringLiteral("LV1"));
            QVERIFY(rows);
            // Another company than the session's first, then the session's
            // own and the other again while the window stays open.
            for (const char *chosen : {"Data 2", "Data 1", "Data 2"}) {
                const auto found = rows->findItems(QLatin1String(chosen), Qt::MatchExactly,
                                                   frmCompanyMaster::FolderName);
                QCOMPARE(found.size(), 1);
                rows->setCurrentItem(found.first());
                lists.first()->findChild<QPushButton *>(button)->click();
                const QList<QWidget *> opened = screensNamed(main, opens);
                // Checked right after the click, without waiting. On the second and third rounds
                // the count must still be 1, so the open window is used again and its path has to
                // follow the new row.
                QCOMPARE(opened.size(), 1);
                const auto *path =
                    opened.first()->findChild<QLineEdit *>(QStringLiteral("txtCompany"));
                QVERIFY(path);
                // Compared as directories after turning native separators into "/", so "C:\x\Data
                // 2" and "C:/x/Data 2" count as equal on Windows.
                QCOMPARE(QDir(QDir::fromNativeSeparators(path->text())),
                         QDir(folder.filePath(QLatin1String(chosen))));
            }
            QCOMPARE(session.companyFolder(), sessionCompany);
            QVERIFY2(desktop.unexpected().isEmpty(), qPrintable(desktop.unexpected().join('|')));
        }
        screens::clearForTests();
        mainwindow::uninstall();
    }
};

ORVANTA_TEST(TestCompanyFiles)
#include "tst_companyfiles.moc"
