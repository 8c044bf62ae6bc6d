/*
 * Prints reports through ShowReport in a fresh company folder and examines the viewer window that
 * comes back: its document, title, boxes, print output, share requests and keys. A test first puts
 * rows into a Printing table, then opens a report by number or by external design file. Screen
 * registration, the scripted desktop and the folder are set up anew before each test and taken
 * down after it. An external design is read only when the viewer's timer fires, so those tests
 * call tick() before they look at the result.
 */
#include "data/dbmodule.h"
#include "data/reports.h"
#include "data/services.h"
#include "support/freshcompany.h"
#include "support/httptestserver.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"
#include "ui/showreport.h"
#include "viewer/frmcrviewer.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace modVoucherModify;

class TestCrViewer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = openFreshCompany();
        QVERIFY(folder);
        QVERIFY(dbModule::OpenCompanyListDb());
        // ShowReport can only bring up a viewer once the screen name is tied to the class; the
        // callback hands the report snapshot to the new window.
        mainwindow::RegisterScreen<frmCRViewer, data::ReportSnapshot>(
            folder->session(), QLatin1String(screens::frmCRViewer),
            [](frmCRViewer *screen, const data::ReportSnapshot &report) { screen->Show(report); });
        desktop = std::make_unique<testsupport::ScriptedDesktop>();
    }
    void cleanup()
    {
        // Viewers go first, while the desktop, the screen registry and the session they were
        // opened with still exist; the folder that owns the session goes last. topLevelWidgets()
        // returns its own list, so deleting a window does not disturb the loop.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmCRViewer *>(window))
                delete window;
        }
        // The print function belongs to the class, not to one window. Left in place, the one from
        // the print test would outlive the local list it captures by reference and reach later
        // tests.
        frmCRViewer::setPrintFunction({});
        desktop.reset();
        screens::clearForTests();
        folder.reset();
    }

    // A second print right after the first opens its own window and leaves
    // the first one showing its own farmer.
    void twoQuickPrintsKeepTheirOwnRows()
    {
        fillSlip(QStringLiteral("Ram Lal"));
        auto *first = viewer(ShowReport(folder->session().company(), {615}));
        // This empties the table the first report was filled from, so the first window can still
        // show Ram Lal only if it keeps its own copy of the rows.
        fillSlip(QStringLiteral("Sita Devi"));
        auto *second = viewer(ShowReport(folder->session().company(), {615}));
        QVERIFY(first && second && first != second);

        QVERIFY(first->document().dump().contains(QStringLiteral("Ram Lal")));
        QVERIFY(!first->document().dump().contains(QStringLiteral("Sita Devi")));
        QVERIFY(second->document().dump().contains(QStringLiteral("Sita Devi")));
        QVERIFY(desktop->boxes().isEmpty());
    }

    // A design that several lists print through is titled by the list that
    // asked for it; without a title of its own the window takes the design's.
    void windowTitledByTheRequest_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the list's title") << "SALE BOOK"
                                          << "SALE BOOK";
        // Both rows open report 617, so only the request's title differs; an empty string counts
        // as no title.
        QTest::newRow("none: the design's") << ""
                                            << "Bill Book";
    }
    void windowTitledByTheRequest()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        data::ReportRequest request{617};
        request.title = title;
        auto *window = viewer(ShowReport(folder->session().company(), request));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), shown);
    }

    void externalDesignIsReadAMomentLater()
    {
        // The file is saved as milkslip.RPT but requested as MilkSlip.rpt, so on a case-sensitive
        // file system the lookup has to ignore letter case.
        copyBuiltInDesign(615, QStringLiteral("milkslip.RPT"));
        fillSlip(QStringLiteral("Ram Lal"));
        auto *shown = viewer(ShowReport(folder->session().company(),
                                        data::ExternalReport(QStringLiteral("MilkSlip.rpt"))));
        QVERIFY(shown);
        // ShowReport returns before the design is read: the window exists, is marked as pending
        // and has no pages yet.
        QVERIFY(shown->externalReportPending());
        QVERIFY(shown->document().isEmpty());

        // What the printing screens change in the meantime is not shown.
        fillSlip(QStringLiteral("Sita Devi"));
        // The design is loaded here, yet the rows must be those present when ShowReport was
        // called, so Ram Lal is expected although the table now holds Sita Devi.
        tick(shown);
        QVERIFY(!shown->externalReportPending());
        QVERIFY(shown->document().dump().contains(QStringLiteral("Ram Lal")));
        QVERIFY(desktop->boxes().isEmpty());
    }

    void designThatCannotBeHadLeavesAnEmptyViewer_data()
    {
        QTest::addColumn<int>("reportNo");
        QTest::addColumn<QByteArray>("designFile"); // written as MilkSlip.rpt when not empty
        QTest::addColumn<QString>("message");
        QTest::newRow("external file missing")
            << data::ExternalReportNo << QByteArray() << QStringLiteral("Report design missing");
        QTest::newRow("external file broken")
            << data::ExternalReportNo << QByteArray("{ not a design")
            << QStringLiteral("cannot be read");
        // An empty message means that no box may appear: an unknown number gives an empty viewer
        // silently, while both external rows must report their problem.
        QTest::newRow("number without a design") << 999 << QByteArray() << QString();
    }
    void designThatCannotBeHadLeavesAnEmptyViewer()
    {
        QFETCH(int, reportNo);
        QFETCH(QByteArray, designFile);
        QFETCH(QString, message);
        if (!designFile.isEmpty()) {
            QFile file(folder->filePath(QStringLiteral("MilkSlip.rpt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(designFile);
        }
        fillSlip(QStringLiteral("Ram Lal"));
        data::ReportRequest request = data::ExternalReport(QStringLiteral("MilkSlip.rpt"));
        // The row's number decides which path is taken. With 999 the request still carries the
        // file name, but is no longer an external report.
        request.number = reportNo;
        // The box has to be announced before the report is opened, since it may come up during
        // ShowReport or during the tick; a box nobody announced would show up in unexpected().
        if (!message.isEmpty())
            desktop->expectBox();
        auto *shown = viewer(ShowReport(folder->session().company(), request));
        QVERIFY(shown);
        tick(shown);
        QVERIFY(shown->document().isEmpty());
        QCOMPARE(desktop->boxes().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(desktop->boxTexts().first().contains(message),
                     qPrintable(desktop->boxTexts().first()));
        QVERIFY(desktop->unexpected().isEmpty());
    }

    void printSendsWhatTheWindowShows()
    {
        fillSlip(QStringLiteral("Ram Lal"));
        auto *shown = viewer(ShowReport(folder->session().company(), {615}));
        QVERIFY(shown);
        QStringList printed;
        // Stands in for the printer and records the dump of the document it is given, so the
        // comparison below proves that one click prints once and prints the document on screen.
        frmCRViewer::setPrintFunction(
            [&printed](const platform::report::Document &document, QString *) {
                printed << document.dump();
                return true;
            });
        shown->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QCOMPARE(printed, QStringList{shown->document().dump()});

        // Returning false reports a failed print, and the text written to *error must then reach
        // the user in a box.
        frmCRViewer::setPrintFunction([](const platform::report::Document &, QString *error) {
            *error = QStringLiteral("No printer is set up on this computer.");
            return false;
        });
        desktop->expectBox();
        shown->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QVERIFY(desktop->boxTexts().last().contains(QStringLiteral("No printer")));
    }

    // The share sends the PDF of the report on screen, and opens the chat
    // with the link the store gave for it.
    void whatsappSharesTheShownReport()
    {
        testsupport::HttpTestServer server;
        // The paths are the base addresses set below plus what the services append: "/c" gives
        // /c/cloud/cloudpdfupload.php and "/s/" gives /s/create.php.
        server.setReply(QStringLiteral("/c/cloud/cloudpdfupload.php"), {200, "r42"});
        server.setReply(QStringLiteral("/s/create.php"), {200, "https://sho.rt/x"});
        QSettings settings(folder->filePath(QLatin1String(dbModule::SettingsFileName)),
                           QSettings::IniFormat);
        settings.setValue(QLatin1String(modServices::CloudServiceKey),
                          server.urlText(QStringLiteral("/c")));
        settings.setValue(QLatin1String(modServices::UrlShortenerKey),
                          server.urlText(QStringLiteral("/s/")));
        // QSettings may hold back its writes; sync() puts both addresses into the file before the
        // share needs them.
        settings.sync();
        if (folder->session().company().query(QStringLiteral("SELECT * FROM Company")).isEmpty())
            folder->session().company().execute(QStringLiteral(
                "INSERT INTO Company (CompanyName, City) VALUES ('Dairy', 'Alpur')"));

        fillSlip(QStringLiteral("Ram Lal"));
        auto *shown = viewer(ShowReport(folder->session().company(), {615}));
        QVERIFY(shown);
        auto *share = shown->findChild<QPushButton *>(QStringLiteral("cmdWhatsapp"));
        desktop->answerInput(std::nullopt); // Cancel sends nothing
        share->click();
        QVERIFY(server.requests().isEmpty());

        desktop->answerInput(QStringLiteral("9876543210"));
        share->click();
        // The server counts from the start of the test, so two also confirms that the cancelled
        // click sent nothing.
        QCOMPARE(server.requests().size(), 2); // the upload, then the short link
        const QByteArray upload = server.requests().first().body;
        QVERIFY(upload.contains("%PDF"));
        QCOMPARE(desktop->openedUrls().size(), 1);
        const QString chat = desktop->openedUrls().first().toString();
        // The ten digits typed, 9876543210, must go out with 91 in front.
        QVERIFY2(chat.contains(QStringLiteral("phone=919876543210")), qPrintable(chat));
        // Only the host is looked for, so the check holds whether or not the link's colon and
        // slashes are percent-encoded in the chat address.
        QVERIFY(chat.contains(QStringLiteral("sho.rt")));
        QCOMPARE(QDir(folder->filePath(QStringLiteral("PDFs"))).entryList(QDir::Files).size(), 1);
    }

    // Page Down scrolls a report of several pages whichever button has the focus.
    void pageKeysScrollTheReport()
    {
        const platform::Database &db = folder->session().company();
        // Report 612 takes its rows from the Printing table of the company database, whereas
        // fillSlip() writes to the one in the company list. The 120 rows are there to run past one
        // page.
        db.execute(QStringLiteral("DELETE FROM Printing"));
        for (int i = 1; i <= 120; ++i)
            db.execute(QStringLiteral("INSERT INTO Printing (t1, T2) VALUES (?, 'Farmer')"), {i});
        auto *shown = viewer(ShowReport(db, {612}));
        QVERIFY(shown);
        shown->resize(1000, 600);
        shown->activateWindow();
        // QApplication::focusWidget() is null until a window of the program is active, and the key
        // clicks below need a widget to go to.
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QVERIFY(shown->document().pages.size() > 1);
        auto *bar =
            shown->findChild<QScrollArea *>(QStringLiteral("CRViewer1"))->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
    }

    void escapeClosesTheViewer()
    {
        fillSlip(QStringLiteral("Ram Lal"));
        // The QPointer turns null if closing deletes the viewer, so the final check accepts a
        // deleted window as well as a hidden one, and retries while the close is still being
        // processed.
        QPointer<frmCRViewer> shown = viewer(ShowReport(folder->session().company(), {615}));
        QVERIFY(shown);
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!shown || !shown->isVisible());
    }

private:
    // Gives null for a null widget or one of another class, so a QVERIFY on the result also checks
    // that ShowReport opened the right kind of window.
    static frmCRViewer *viewer(QWidget *widget) { return qobject_cast<frmCRViewer *>(widget); }

    // Fires Timer2 at once instead of waiting for its interval. The call goes through the
    // meta-object because QTimer::timeout is a private signal, and the direct connection type
    // means the connected slots in this thread have run on return. A stopped timer is left alone,
    // so a viewer with nothing pending is unaffected. The viewer must have a Timer2 child.
    static void tick(frmCRViewer *shown)
    {
        if (auto *timer = shown->findChild<QTimer *>(QStringLiteral("Timer2")); timer->isActive())
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }

    void copyBuiltInDesign(int number, const QString &name)
    {
        // QFile::copy does not overwrite, so an earlier file of that name has to go first.
        QFile::remove(folder->filePath(name));
        QVERIFY(
            QFile::copy(QStringLiteral(":/reports/%1.json").arg(number), folder->filePath(name)));
        // Files copied out of Qt resources arrive read-only; write permission lets them be
        // replaced or removed later.
        QFile::setPermissions(folder->filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    }

    // Leaves exactly one row in the company list's Printing table, so a dump that names a farmer
    // can only have got it from the latest call or from an earlier snapshot.
    static void fillSlip(const QString &farmer)
    {
        const platform::Database &list = dbModule::CompanyListDatabase();
        list.execute(QStringLiteral("DELETE FROM Printing"));
        list.execute(
            QStringLiteral("INSERT INTO Printing (t1, T9, T12, T15, T16, T17, T27) "
                           "VALUES (?, '17-12-2026', '12', '101', '5.50', '6.5', '250.00')"),
            {farmer});
    }

    std::unique_ptr<testsupport::ProgramFolder> folder;
    std::unique_ptr<testsupport::ScriptedDesktop> desktop;
};

ORVANTA_TEST(TestCrViewer)
#include "tst_crviewer.moc"
