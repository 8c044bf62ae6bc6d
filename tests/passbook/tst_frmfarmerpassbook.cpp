/*
 * Drives the farmer pass book form as a user would, against the database of a test company. Before
 * each test, init signs in, redirects the entry screens and the report viewer to a recorder, and
 * stores two farmers with milk dated around today. A test then opens the form, sets its child
 * widgets by object name and clicks or types. Results are read from the list, the message boxes,
 * the database and the recorded requests. The screen works on the desk's session, so cleanup
 * destroys it before the desk finishes.
 */
#include "passbookfixture.h"

#include "data/options.h"
#include "data/screennames.h"
#include "passbook/frmfarmerpassbook.h"
#include "support/companydesk.h"
#include "support/screenrequests.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace passbooktest;

class TestFrmFarmerPassBook : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(desk.start());
        desk.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        // Opening one of these three screens leaves a request in the list instead of a window,
        // which opened() and printed() later read.
        testsupport::RecordScreens(requests, {screens::frmMilkPurchase, screens::frmMilkPurchase2,
                                              ui::ReportViewerScreen});
        const platform::Database &db = desk.db();
        // Ram Lal has a Null PrintName, while Shyam's differs from his name only in case, so a
        // test can tell which of the two a label shows.
        db.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, PartyCode, "
                                  "PrintName, Mobile, OPBal) VALUES (7, 'Ram Lal', 7, NULL, "
                                  "'9876500007', 0), (8, 'Shyam', 8, 'shyam', NULL, 0)"));
        // The form opens on the current date, so the entries are dated relative to it and the
        // default period finds them.
        const QDate today = QDate::currentDate();
        addMilk(db, {.id = 1, .date = today, .vchNo = 12});
        addMilk(db, {.id = 2, .date = today, .vchNo = 13});
        addMilk(
            db,
            {.id = 3, .date = today.addDays(-1), .vchNo = 11, .shift = QStringLiteral("Evening")});
        // Another farmer's entry on the same day: it must not reach the figures of account 7.
        addMilk(db, {.id = 4, .date = today, .accountId = 8});
    }
    void cleanup()
    {
        // Nothing happens here if the test has already released the pointer, as the closing test
        // does.
        screen.reset();
        desk.finish();
        screens::clearForTests();
    }

    // Only the value 1 ticks the box. Null and 2 both leave it clear, so the option is not treated
    // as "anything but zero".
    void opening_data()
    {
        QTest::addColumn<QVariant>("on11");
        QTest::addColumn<bool>("checked");
        QTest::newRow("1: checked") << QVariant(1) << true;
        QTest::newRow("Null") << QVariant() << false;
        QTest::newRow("2") << QVariant(2) << false;
    }
    void opening()
    {
        QFETCH(QVariant, on11);
        // ON10 is set to 1 in every row, so a form that read that column by mistake would fail the
        // Null and 2 rows.
        desk.db().execute(QStringLiteral("UPDATE Options SET ON11 = ?, ON10 = 1"), {on11});
        // The session has to reload before open(), because the form is built from the session and
        // not handed the new values.
        desk.session().reloadOptions();
        open();
        QCOMPARE(named<QDateEdit>("dtpFromDate")->date(), QDate::currentDate());
        QCOMPARE(named<QDateEdit>("dtpToDate")->date(), QDate::currentDate());
        QTEST(named<QCheckBox>("chkDirectPrint")->isChecked(), "checked");
    }

    // The two options start out different, so a save that wrote the wrong column, or copied one to
    // the other, would show up in the final reads.
    void closingKeepsDirectPrintApartFromRateTyping()
    {
        desk.db().execute(QStringLiteral("UPDATE Options SET ON10 = 1, ON11 = 0"));
        desk.session().reloadOptions();
        open();
        named<QCheckBox>("chkDirectPrint")->setChecked(true);
        named<QPushButton>("cmdClose")->click();
        // release() gives up the pointer without deleting. With reset() here or in cleanup, the
        // form would be deleted twice.
        screen.release(); // closed and deleted by itself
        QCOMPARE(desk.db().scalar(QStringLiteral("SELECT ON11 FROM Options")).toInt(), 1);
        QCOMPARE(desk.db().scalar(QStringLiteral("SELECT ON10 FROM Options")).toInt(), 1);
    }

    // Runs four queries on one form, so each step also shows what the previous result leaves
    // behind: no code, a good code, an unknown code, then a reversed period.
    void queryMessages()
    {
        open();
        desk.desktop().expectBox();
        named<QPushButton>("cmdOK")->click();
        QCOMPARE(desk.desktop().boxes().last().text, QStringLiteral("No Party Code Entered"));
        QCOMPARE(desk.desktop().boxes().last().icon, platform::MsgIcon::Information);

        // The leading zeros still find party code 7, and the box keeps the text as it was typed.
        query(QStringLiteral("007"));
        QCOMPARE(lv1()->topLevelItemCount(), 1); // today's buffalo morning, summed
        QCOMPARE(named<QLineEdit>("txtPartyCode")->text(), QStringLiteral("007"));
        // Entries 1 and 2 give 10 + 10 litres. Yesterday's entry 3 is outside the default period,
        // and entry 4 belongs to account 8.
        QCOMPARE(named<QLineEdit>("txtTotal1")->text(), QStringLiteral("20.00"));

        // A code of nobody: the farmer and his figures are gone.
        named<QLineEdit>("txtPartyCode")->setText(QStringLiteral("abc"));
        desk.desktop().expectBox();
        named<QPushButton>("cmdOK")->click();
        QCOMPARE(desk.desktop().boxes().last().text, QStringLiteral("No Party Found of this Code"));
        QCOMPARE(desk.desktop().boxes().last().icon, platform::MsgIcon::None);
        QCOMPARE(lv1()->topLevelItemCount(), 0);
        QVERIFY(named<QLineEdit>("txtTotal1")->text().isEmpty());
        QVERIFY(!screen->passBook());

        // A reversed period: the farmer is shown, nothing else.
        named<QLineEdit>("txtPartyCode")->setText(QStringLiteral("8"));
        // Only the start date moves to tomorrow, and the end date stays at today, so the period is
        // reversed by one day.
        named<QDateEdit>("dtpFromDate")->setDate(QDate::currentDate().addDays(1));
        desk.desktop().expectBox();
        named<QPushButton>("cmdOK")->click();
        QCOMPARE(desk.desktop().boxes().last().text,
                 QStringLiteral("Starting Date Should be less than or equal to End Date"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblPrintName"))->text(),
                 QStringLiteral("shyam"));
        QCOMPARE(lv1()->topLevelItemCount(), 0);
    }

    // In detail mode a double click opens the entry behind the line. In summary mode a line can
    // stand for several entries, so there is none to open.
    void detailLinesOpenTheirEntry()
    {
        open();
        named<QDateEdit>("dtpFromDate")->setDate(QDate::currentDate().addDays(-1));
        named<QCheckBox>("chkDetailed")->setChecked(true);
        query(QStringLiteral("7"));
        // Entry 3 from yesterday, then entries 1 and 2 from today. All are 'Buffalo', and today's
        // two share a shift, so they cannot be paired on one line.
        QCOMPARE(lv1()->topLevelItemCount(), 3);
        lv1()->setCurrentItem(lv1()->topLevelItem(0)); // yesterday: the evening entry alone
        screen->findChild<QTreeWidget *>(QStringLiteral("LV1"))
            ->itemDoubleClicked(lv1()->topLevelItem(0), 0);
        // The last line is entry 2, as voucher number 13 follows 12.
        lv1()->setCurrentItem(lv1()->topLevelItem(2));
        lv1()->itemDoubleClicked(lv1()->topLevelItem(2), 0);
        QCOMPARE(opened(), (QList<qint64>{3, 2}));

        named<QCheckBox>("chkDetailed")->setChecked(false);
        query(QStringLiteral("7"));
        lv1()->setCurrentItem(lv1()->topLevelItem(0));
        lv1()->itemDoubleClicked(lv1()->topLevelItem(0), 0);
        // The two requests from the detail lines are still recorded, so an unchanged count proves
        // that this click added none.
        QCOMPARE(opened().size(), 2); // a summary line opens nothing
    }

    // The prints take the farmer and the period of the last query, not the
    // boxes edited since.
    void printsFromTheLastQuery()
    {
        open();
        query(QStringLiteral("7"));
        // Both boxes now disagree with the query. Any print that read them again would name farmer
        // 8 or start in 2020.
        named<QLineEdit>("txtPartyCode")->setText(QStringLiteral("8"));
        named<QDateEdit>("dtpFromDate")->setDate(QDate(2020, 1, 1));
        named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
        const data::ReportSnapshot built = printed().last();
        // There is no design file in the company folder yet, so the built-in report 411 is used.
        // After the copy below, the same button asks for the external report.
        QCOMPARE(built.reportNo, 411);
        QCOMPARE(column(built, "T16").first(), QStringLiteral("Statement Of (7) Ram Lal From "));

        QVERIFY(QFile::copy(QStringLiteral(PASSBOOK_REPORTS_DIR "/FarmerPassBook.rpt"),
                            desk.folder().path() + QStringLiteral("/FarmerPassBook.rpt")));
        named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 2);
        QCOMPARE(printed().last().reportNo, data::ExternalReportNo);
        QCOMPARE(printed().last().fileName, QStringLiteral("FarmerPassBook.rpt"));
        QCOMPARE(printed().last().oneRowTables.size(), 1);
        QCOMPARE(printed().last().oneRowTables.first().name, QStringLiteral("Printing2"));

        // The slip without its design: the message, and no viewer.
        desk.desktop().expectBox();
        named<QPushButton>("cmdPrintSlip")->click();
        QVERIFY(desk.desktop().boxes().last().text.contains(QLatin1String("DailySlip.rpt")));
        // Still the two pass book prints: the failed slip sent no request to the viewer.
        QCOMPARE(printed().size(), 2);
        QVERIFY(QFile::copy(QStringLiteral(PASSBOOK_REPORTS_DIR "/DailySlip.rpt"),
                            desk.folder().path() + QStringLiteral("/DailySlip.rpt")));
        named<QPushButton>("cmdPrintSlip")->click();
        QCOMPARE(printed().size(), 3);
        QCOMPARE(column(printed().last(), "T21").first(), QStringLiteral("7"));
    }

    // By keys: the code, Enter (the farmer is found and the focus moves
    // on), the dates, Enter on O.K.
    void byKeys()
    {
        // Each key goes to whichever widget holds the focus at that moment, so a wrong tab order
        // makes the later steps fail as well.
        open();
        // The window must be active first, as QApplication::focusWidget() is null without an
        // active window and the key calls would have no target.
        QVERIFY(testsupport::showActive(screen.get()));
        QCOMPARE(QApplication::focusWidget(), named<QLineEdit>("txtPartyCode"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblFarmerName"))->text(),
                 QStringLiteral("Shyam"));
        QCOMPARE(QApplication::focusWidget(), named<QDateEdit>("dtpFromDate"));
        // One Enter for each date box: from the first date to the second, then on to the button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), named<QPushButton>("cmdOK"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lv1()->topLevelItemCount(), 1);
        QCOMPARE(screen->passBook()->farmer.accountId, qint64(8));
    }

private:
    void open() { screen = std::make_unique<frmFarmerPassBook>(desk.session()); }
    void query(const QString &code)
    {
        named<QLineEdit>("txtPartyCode")->setText(code);
        named<QPushButton>("cmdOK")->click();
    }
    QTreeWidget *lv1() const { return named<QTreeWidget>("LV1"); }
    // findChild returns null for a missing name or a different widget type, and callers
    // dereference the result at once. Renaming a widget in the form therefore crashes these tests
    // rather than failing a comparison.
    template <class W> W *named(const char *name) const
    {
        return screen->findChild<W *>(QLatin1String(name));
    }
    QList<qint64> opened() const { return testsupport::OpenedEntries(requests); }
    QList<data::ReportSnapshot> printed() const { return testsupport::PrintedReports(requests); }
    static QStringList column(const data::ReportSnapshot &report, const char *name)
    {
        return testsupport::ReportColumn(report, name);
    }

    // Declared before the screen, so the desk is destroyed after it even if cleanup did not run.
    testsupport::CompanyDesk desk;
    std::unique_ptr<frmFarmerPassBook> screen;
    QList<screens::Request> requests;
};

// Since the Q_OBJECT class is defined in a .cpp file, its generated .moc has to be included at the
// end, after the class is complete.
ORVANTA_TEST(TestFrmFarmerPassBook)
#include "tst_frmfarmerpassbook.moc"
