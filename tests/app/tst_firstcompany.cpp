/*
 * Checks that the staged program folder holds each listed file, then drives a first start through
 * the real screens: create a company, log in as its user, and look at the ribbon, the title and
 * the session. Each step relies on the one before, since the login uses the name and password
 * typed into the creation form. The helpers find a screen by object name among the MDI frames and
 * its boxes and buttons by theirs, so renaming one of these objects breaks the test.
 */
#include "app/screenregistry.h"
#include "data/dbmodule.h"
#include "data/rights.h"
#include "platform/widgets/ribbon.h"
#include "shell/mdimain.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// The whole way of a new installation: the empty company list, a company
// created from the shipped template, the login of its first user and the
// ribbon, with the real screens registered as the program registers them.
class TestFirstCompany : public QObject
{
    Q_OBJECT

private:
    // The first screen with the name decides: if it is not a T the cast gives nullptr, and later
    // frames are not tried.
    template <class T = QWidget> static T *screenNamed(MdiMain &main, const char *name)
    {
        for (QMdiSubWindow *frame : main.mdiArea()->subWindowList()) {
            QWidget *screen = ui::screenIn(frame);
            if (screen && screen->objectName() == QLatin1String(name))
                return qobject_cast<T *>(screen);
        }
        return nullptr;
    }
    static void type(QWidget *screen, const char *box, const QString &text)
    {
        auto *line = screen->findChild<QLineEdit *>(QLatin1String(box));
        QVERIFY2(line, box);
        line->setText(text);
    }
    static void click(QWidget *screen, const char *button)
    {
        auto *b = screen->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY2(b, button);
        b->click();
    }

private slots:
    // What the program needs beside it to start: the README's main command
    // builds only the program, which stages all of these.
    void stagedProgramFolderIsComplete_data()
    {
        QTest::addColumn<QString>("file");
        // One row per file, so a missing one is reported under its own name and the others are
        // still checked.
        for (const char *file :
             {"orvanta", "wexolin", "didaved", "nullsweep", "Companies12.mdb", "SMS.mdb",
              "FarmerBill.rpt", "Payment.rpt", "Receipt.rpt", "Balances.rpt", "FarmerLedger.rpt",
              "Profitability.rpt", "DB/Kalvex12_Backup.bk"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void stagedProgramFolderIsComplete()
    {
        QFETCH(QString, file);
        const QFileInfo staged(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/") + file);
        // An empty file fails just as a missing one does.
        QVERIFY2(staged.isFile() && staged.size() > 0, qPrintable(staged.filePath()));
    }

    void createACompanyAndLogIn()
    {
        testsupport::ProgramFolder folder(false);
        // QFile::copy creates no directories, so DB has to exist before the template is copied
        // into it.
        QDir(folder.path()).mkpath(QStringLiteral("DB"));
        QVERIFY(QFile::copy(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/DB/Kalvex12_Backup.bk"),
                            folder.filePath(QStringLiteral("DB/Kalvex12_Backup.bk"))));
        testsupport::ScriptedDesktop desktop;
        screens::clearForTests();
        data::Session &session = folder.session();
        RegisterAllScreens(session);
        {
            MdiMain main(session);
            main.Show();

            QWidget *list = screenNamed(main, "frmCompanyMaster");
            QVERIFY(list);
            click(list, "cmdCreateCompany");
            QWidget *create = nullptr;
            // The assignment sits inside the retried condition, so each try searches again and
            // create holds the screen from the try that succeeded. The login screen is awaited the
            // same way.
            QTRY_VERIFY((create = screenNamed(main, "frmCreateCompany")) != nullptr);
            type(create, "txtCompanyName", QStringLiteral("Shri Ram Dairy"));
            type(create, "txtCity", QStringLiteral("Kheda"));
            type(create, "txtUserName", QStringLiteral("owner"));
            type(create, "txtPassword", QStringLiteral("milk&honey"));
            // Announced before the click, because the box comes up while cmdAdd is being handled;
            // otherwise the desktop would list it as unexpected.
            desktop.expectBox(); // "Company Created Successfully"
            click(create, "cmdAdd");
            QVERIFY2(desktop.unexpected().isEmpty(), qPrintable(desktop.unexpected().join('|')));
            QCOMPARE(desktop.boxes().size(), 1);
            QCOMPARE(desktop.boxes().first().title, QStringLiteral("Company Created Successfully"));

            QWidget *login = nullptr;
            QTRY_VERIFY((login = screenNamed(main, "frmLogin")) != nullptr);
            // Created as "owner" but typed in capitals: the login has to accept the name in either
            // case. The title check below ignores case for the same reason.
            type(login, "txtUserName", QStringLiteral("OWNER"));
            type(login, "txtPassword", QStringLiteral("milk&honey"));
            click(login, "cmdLogin");
            QVERIFY2(desktop.unexpected().isEmpty(), qPrintable(desktop.unexpected().join('|')));

            // isHidden tells whether the ribbon itself was hidden, whatever the state of its
            // parents; the retry allows for a ribbon that appears after the click returns.
            QTRY_VERIFY(!main.ribbon()->isHidden());
            QVERIFY(main.windowTitle().contains(QStringLiteral("Shri Ram Dairy")));
            QVERIFY(main.windowTitle().contains(QStringLiteral("owner"), Qt::CaseInsensitive));
            // No position was typed in the creation form, so the first user must get this one from
            // the creation itself.
            QCOMPARE(session.userPosition(), QStringLiteral("SUPER USER"));
            QVERIFY(QFile::exists(
                QDir(session.companyFolder()).filePath(QStringLiteral("Kalvex12.mdb"))));
        }
        // Runs after the block has destroyed the main window, so no screen is open when its
        // registration goes.
        screens::clearForTests();
        mainwindow::uninstall();
    }
};

ORVANTA_TEST(TestFirstCompany)
#include "tst_firstcompany.moc"
