/*
 * Checks the commission book from query to paper: which voucher lines a filter lists, how litres
 * and commission are totalled, and what the register screen shows, opens and prints. Before each
 * test the same vouchers are saved through SaveCommission, one for each of three days, and the
 * expected rows are worked from them. Recording openers take the place of the report viewer and
 * the entry screen, so a click ends in a list the test can read. The print tests fill the print
 * rows first, then take the snapshot and lay it out, since each step reads what the one before it
 * left.
 */
#include "commissionfixture.h"

#include "billing/commission.h"
#include "billing/commissionbook.h"
#include "billing/frmcommissionregister.h"
#include "data/reports.h"
#include "data/screennames.h"
#include "platform/core/numbers.h"
#include "platform/report/report.h"
#include "support/exacttotals.h"
#include "support/golden.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using billing::CommissionBookRow;
using billing::CommissionLine;

namespace {

// Consecutive days, one voucher on each, so a period picks vouchers by its ends alone. Day2 prints
// as 02-01-2025, which also shows that the day comes before the month.
const QDate Day1(2025, 1, 1);
const QDate Day2(2025, 1, 2);
const QDate Day3(2025, 1, 3);

} // namespace

// QtTest calls the private slots by itself: init and cleanup run around each test and each data
// row, and a slot ending in _data supplies the rows for the test of the same name.
class TestCommissionBook : public QObject
{
    Q_OBJECT

private slots:
    // The state is rebuilt from nothing for each data row, so a test may delete vouchers or
    // replace the company without touching the next one.
    void init()
    {
        fx = std::make_unique<CommissionFixture>();
        QVERIFY(fx->opened);
        desktop = std::make_unique<testsupport::ScriptedDesktop>();
        // One test object serves the whole run, so these lists would otherwise still hold the
        // requests of the test before.
        printed.clear();
        opened.clear();
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &request) {
                                    // The snapshot is copied out because the request is only lent
                                    // for the call. std::get throws if the viewer is ever opened
                                    // with another kind of subject.
                                    printed << std::get<data::ReportSnapshot>(request.subject);
                                    // No widget is made, so a print leaves no window to close.
                                    return static_cast<QWidget *>(nullptr);
                                });
        screens::registerOpener(QLatin1String(screens::frmCommissionEntry),
                                [this](const screens::Request &request) {
                                    opened << request;
                                    return static_cast<QWidget *>(nullptr);
                                });
        // Voucher 1 (day 1): codes 50, 5; voucher 2 (day 2): code 5, no code;
        // voucher 3 (day 3): code 7.
        save(Day1, {line("1", "50", "Fifty", "9850", "7.25", "3.63"),
                    line("2", "5", "Rakesh", "9805", "12.5", "6.25")});
        // The name is in lower case here and capitalised on day 1, which the name filter needs to
        // show that case is ignored. The second line has no code, name, mobile or amounts and must
        // still be listed when no filter is set.
        save(Day2, {line("2", "5", "rakesh", "9805", "100.00", "50.00"),
                    line("3", "", "Nameless", "", "", "")});
        save(Day3, {line("4", "7", "Mohan", "7700", "1.00", "0.50")});
    }
    void cleanup()
    {
        // The openers hold a pointer to this test object and write to its lists, so they go before
        // the rest of the state is dropped.
        screens::clearForTests();
        desktop.reset();
        fx.reset();
    }

    void filters_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QStringList>("listed"); // voucher:code
        // Voucher 1 was saved with code 50 ahead of 5 and comes back as 5, 50, so the order is the
        // query's and not that of entry. In voucher 2 the line without a code sorts first.
        QTest::newRow("period, ordered by date, voucher, code")
            << Day1 << Day2 << ""
            << ""
            << "" << QStringList{"1:5", "1:50", "2:", "2:5"};
        // From and to are the same day, so both ends of the period are inclusive.
        QTest::newRow("one day") << Day3 << Day3 << ""
                                 << ""
                                 << "" << QStringList{"3:7"};
        // Without a star the code must match whole: 5 leaves out 50, though 50 begins with it.
        QTest::newRow("code 5 is not 50") << Day1 << Day3 << "5"
                                          << ""
                                          << "" << QStringList{"1:5", "2:5"};
        QTest::newRow("code pattern") << Day1 << Day3 << "5*"
                                      << ""
                                      << "" << QStringList{"1:5", "1:50", "2:5"};
        QTest::newRow("name prefix in any case") << Day1 << Day3 << ""
                                                 << "RAK"
                                                 << "" << QStringList{"1:5", "2:5"};
        // 9805 and 9850 begin with 98. Mohan's 7700 does not, and neither does the empty mobile of
        // the line without a code.
        QTest::newRow("mobile prefix") << Day1 << Day3 << ""
                                       << ""
                                       << "98" << QStringList{"1:5", "1:50", "2:5"};
    }
    void filters()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QStringList, listed);
        QStringList found;
        // The date is not part of the text compared; voucher number and code are enough, as each
        // voucher has a day of its own.
        for (const CommissionBookRow &row :
             billing::ReadCommissionBook(fx->db(), {from, to, code, name, mobile}))
            found << QString::number(row.voucherId) + u':' + row.code;
        QCOMPARE(found, listed);
    }

    void rowsAndTotals()
    {
        const QList<CommissionBookRow> rows =
            billing::ReadCommissionBook(fx->db(), {Day1, Day1, {}, {}, {}});
        // Litres typed as 12.5 come back as the text 12.50. The last member is the commission as a
        // number, kept beside its two-decimal text so that totals need not be added from rounded
        // text.
        QCOMPARE(rows, (QList<CommissionBookRow>{
                           {1, "01-01-2025", "5", "Rakesh", "9805", "12.50", "6.25", 6.25},
                           {1, "01-01-2025", "50", "Fifty", "9850", "7.25", "3.63", 3.63}}));
        const billing::CommissionBookTotals totals = billing::CommissionBookTotalsOf(rows);
        // 12.50 + 7.25 litres make 19.75, and 6.25 + 3.63 commission make 9.88.
        QCOMPARE(totals.litres, QStringLiteral("19.75"));
        QCOMPARE(totals.commission, QStringLiteral("9.88"));
        const billing::CommissionBookTotals none = billing::CommissionBookTotalsOf({});
        // With no rows the two totals differ in form: litres show no needless decimals, while the
        // commission keeps its two places. The same rule gives 112.5 litres against 56.25 on the
        // screen.
        QCOMPARE(none.litres, QStringLiteral("0"));
        QCOMPARE(none.commission, QStringLiteral("0.00"));
    }

    // The printed commission total is the screen's: the stored commissions
    // added exactly and rounded once, not the rows' rounded figures added.
    void printedTotalIsTheScreensTotal_data() { testsupport::exactTotalRows(); }
    void printedTotalIsTheScreensTotal()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, total);
        QList<CommissionBookRow> rows;
        for (double c : amounts)
            rows << CommissionBookRow{1,
                                      "01-01-2025",
                                      "5",
                                      "Rakesh",
                                      "",
                                      "1.00",
                                      numbers::formatFixed(numbers::roundHalfEven(c, 2), 2),
                                      c};
        QCOMPARE(billing::CommissionBookTotalsOf(rows).commission, total);
        QVERIFY(billing::FillCommissionBookPrint(fx->db(), rows,
                                                 billing::CommissionBookHeading(Day1, Day1)));
        const data::ReportSnapshot snapshot =
            data::TakeReportSnapshot(fx->db(), {billing::CommissionBookReportNo});
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(620), {snapshot.fields, snapshot.rows});
        // The footer's last figure is the commission's total.
        QCOMPARE(doc.pages.last().texts.last().text, total);
    }

    void queryUsesTheDateIndex()
    {
        // The log has to exist before the query runs, since it is the statements of that one call
        // whose plans are examined.
        testsupport::StatementLog log(fx->db());
        billing::ReadCommissionBook(fx->db(), {Day1, Day3, {}, {}, {}});
        QString plans;
        for (const QString &sql : log.statements())
            plans += testsupport::queryPlan(fx->db(), sql).join(u'\n') + u'\n';
        // SQLite reports SEARCH when it goes to rows through an index and SCAN when it walks the
        // table. The plans are passed as the message so that a failure shows what was chosen
        // instead.
        QVERIFY2(plans.contains(QLatin1String("SEARCH Transaction2 USING INDEX")),
                 qPrintable(plans));
    }

    // The code box filters as it is typed; the name box waits for O.K.
    // Enter opens the line's voucher; the print takes the listed rows and
    // the period they were queried for.
    void screen()
    {
        // The screen opens on the current day, while the saved vouchers are from January 2025, so
        // it starts empty.
        auto *book = new frmCommissionRegister(fx->folder->session());
        auto *list = book->findChild<QTreeWidget *>(QStringLiteral("LV1"));
        QCOMPARE(list->topLevelItemCount(), 0); // today has no lines
        QCOMPARE(box(book, "txtQty")->text(), QStringLiteral("0"));
        QCOMPARE(box(book, "txtSubtotal")->text(), QStringLiteral("0.00"));
        // Printing an empty list must not reach the viewer at all.
        button(book, "cmdPrint")->click();
        QVERIFY(printed.isEmpty());

        book->findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(Day1);
        book->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(Day2);
        button(book, "cmdOK")->click();
        // Two lines of voucher 1 and two of voucher 2, the one without a code included.
        QCOMPARE(list->topLevelItemCount(), 4);
        box(book, "txtSearch")->setText(QStringLiteral("5"));
        // Code 5 leaves one line from each voucher: 12.5 + 100 litres and 6.25 + 50 commission.
        // The totals follow the filter without O.K. being pressed.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(box(book, "txtQty")->text(), QStringLiteral("112.5"));
        QCOMPARE(box(book, "txtSubtotal")->text(), QStringLiteral("56.25"));
        box(book, "txtSearch1")->setText(QStringLiteral("nobody"));
        // Still two rows: the name typed is not applied yet, or the list would be empty.
        QCOMPARE(list->topLevelItemCount(), 2);
        QVERIFY(box(book, "txtV1")->text().isEmpty());
        QVERIFY(box(book, "txtV2")->text().isEmpty());

        list->setFocus();
        // Row 1 is voucher 2, because the list runs by date; the request checked below must carry
        // that number.
        list->setCurrentItem(list->topLevelItem(1));
        // Space ticks the row in hand; Enter opens it.
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(opened.isEmpty());
        QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(std::get<screens::EntryRequest>(opened.first().subject).voucherId, 2);
        QCOMPARE(opened.first().window, screens::Window::New);

        // Coming back to the book queries anew: a voucher deleted meanwhile
        // is gone, and the name typed before now applies.
        billing::DeleteCommission(fx->db(), 1);
        box(book, "txtSearch1")->setText(QStringLiteral("RAK"));
        // The event is sent straight to the screen and handled before sendEvent returns, so the
        // test does not depend on a window manager giving it focus.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(book, &activate);
        // Code 5 and the name RAK both apply now. Voucher 1 is deleted, and of voucher 2 only the
        // line of rakesh fits.
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("2"));

        // The end date moves to day 3 but O.K. is not pressed, so the heading must still end on
        // 02-01-2025.
        book->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(Day3);
        button(book, "cmdPrint")->click();
        QCOMPARE(printed.size(), 1);
        const data::ReportSnapshot &report = printed.first();
        QCOMPARE(report.reportNo, billing::CommissionBookReportNo);
        QCOMPARE(report.rows.size(), 1);
        // Finds a value by its field name, so the checks do not rest on column order. The name
        // must be among the fields, since indexOf gives -1 otherwise and at() cannot take that.
        const auto column = [&report](int row, const char *name) {
            return report.rows.at(row).at(report.fields.indexOf(QLatin1String(name)));
        };
        QCOMPARE(column(0, "T16").toString(),
                 QStringLiteral("COMMISSION BOOK FROM 01-01-2025 TO 02-01-2025"));
        QCOMPARE(column(0, "t1").toString(), QStringLiteral("02-01-2025"));
        QCOMPARE(column(0, "T2").toString(), QStringLiteral("5"));
        QCOMPARE(column(0, "T3").toString(), QStringLiteral("rakesh"));
        QCOMPARE(column(0, "N2").toDouble(), 100.0);
        QCOMPARE(column(0, "N3").toDouble(), 50.0);
        // The screen was made without a parent, and it has to go before cleanup drops the fixture
        // whose session it was given.
        delete book;
        QVERIFY(desktop->boxes().isEmpty());
    }

    void reportGolden()
    {
        // The company is replaced by a fixed one before the print is filled, so the laid-out text
        // does not vary with what the fixture put there.
        fx->db().execute(QStringLiteral("DELETE FROM Company"));
        fx->db().execute(QStringLiteral(
            "INSERT INTO Company (CompanyName, Address, City, Mobile) VALUES ('Shree Dairy "
            "Alpur', 'Main Road', 'Alpur', '9876500000')"));
        const QList<CommissionBookRow> rows =
            billing::ReadCommissionBook(fx->db(), {Day1, Day3, {}, {}, {}});
        QVERIFY(billing::FillCommissionBookPrint(fx->db(), rows,
                                                 billing::CommissionBookHeading(Day1, Day3)));
        const data::ReportSnapshot snapshot =
            data::TakeReportSnapshot(fx->db(), {billing::CommissionBookReportNo});
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(620), {snapshot.fields, snapshot.rows});
        // The whole document is compared as text, so any change to the layout, the heading or the
        // saved vouchers shows up against the golden file.
        testsupport::compareWithGolden(QStringLiteral(BILLING_GOLDEN_DIR),
                                       QStringLiteral("620.txt"), doc.dump());
    }

private:
    static CommissionLine line(const QString &id, const QString &code, const QString &name,
                               const QString &mobile, const QString &litres,
                               const QString &commission)
    {
        return {id, code, name, mobile, litres, commission, true};
    }
    // Saves with id 0 and one date in all three date places. The vouchers are then numbered from 1
    // in the order saved, which the expected lists rely on.
    void save(const QDate &date, const QList<CommissionLine> &lines)
    {
        billing::SaveCommission(fx->db(), {0, date, date, date, lines});
    }
    // The name must be that of a QLineEdit inside the screen: findChild gives null when nothing
    // matches, and the callers use the result directly.
    static QLineEdit *box(QWidget *screen, const char *name)
    {
        return screen->findChild<QLineEdit *>(QLatin1String(name));
    }
    static QPushButton *button(QWidget *screen, const char *name)
    {
        return screen->findChild<QPushButton *>(QLatin1String(name));
    }

    std::unique_ptr<CommissionFixture> fx;
    std::unique_ptr<testsupport::ScriptedDesktop> desktop;
    QList<data::ReportSnapshot> printed;
    QList<screens::Request> opened;
};

ORVANTA_TEST(TestCommissionBook)
#include "tst_commissionbook.moc"
