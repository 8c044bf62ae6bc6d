/*
 * Exercises stored farmer bills from the database up to the window: reading, moving between bills,
 * deleting, reprinting, and the frmBill viewer that joins these. Before each test init() builds a
 * new company with two farmers, and cleanup() takes it down again. A test writes milk entries and
 * bills through billfixture, then either calls the billing functions directly or registers the
 * screens and clicks the viewer's buttons. Results are checked in returned values, in row counts
 * taken with plain SQL, and in the message boxes the scripted desktop kept.
 */
#include "billviewfixture.h"

#include "billing/billingscreens.h"
#include "billing/billstore.h"
#include "billing/frmbill.h"
#include "data/balances.h"
#include "data/screennames.h"
#include "platform/core/numbers.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/entryopen.h"
#include "ui/screens.h"
#include "viewer/frmcrviewer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <iterator>
#include <memory>

// Lets a QVariant hold Milk, which the QList<Milk> column of linesInMilkOrder_data() depends on.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(billfixture::Milk)

using billfixture::Bill;
using billfixture::Milk;
using platform::MsgAnswer;

namespace {

// Takes the day before the month, the reverse of QDate: day(2, 3) is 2 March. The year is fixed at
// 2025.
QDate day(int d, int m)
{
    return QDate(2025, m, d);
}

// The value a print row gives its column.
QVariant cellOf(const data::PrintRow &row, const char *column)
{
    // Columns and values run in parallel, so the column's index finds its value. An unknown name
    // gives index -1, for which value() returns an empty QVariant, read later as 0 or as empty
    // text.
    return row.values().value(row.columns().indexOf(QLatin1String(column)));
}

} // namespace

// Qt Test runs init() and cleanup() around every test and every data row, so tests can use ids
// such as 10 and 50 again without meeting each other's rows.
class TestBillView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(folder->openCompany());
        // openingBillsInTheViewer() later writes a UserProfile row for the position "Clerk"; it
        // applies only while it matches the user signed in here.
        folder->session().signIn({1, QStringLiteral("clerk"), QStringLiteral("Clerk")}, 1);
        desktop = std::make_unique<testsupport::ScriptedDesktop>();
        // Account 7 has code 5 and account 8 has code 6. The helper bill() repeats these pairs, so
        // a bill and its farmer agree.
        billfixture::addFarmer(db(), 7, 5, QStringLiteral("Ram Lal"));
        billfixture::addFarmer(db(), 8, 6, QStringLiteral("Sita"));
    }
    void cleanup()
    {
        // The viewers go before the session they were opened with. topLevelWidgets() returns a
        // list of its own, so deleting a window doesn't disturb the loop.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmBill *>(w))
                delete w;
        // The screens were registered with this test's session, so they are cleared while that
        // session still exists.
        screens::clearForTests();
        desktop.reset();
        folder.reset();
    }

    // Lines follow the milk dates as dates, Morning before Evening, Buffalo
    // before Cow, whatever order the bill wrote them in.
    void linesInMilkOrder_data()
    {
        // QFETCH looks a column up by name and type, so both must match the variables in
        // linesInMilkOrder().
        QTest::addColumn<QList<Milk>>("written");
        QTest::addColumn<QList<qint64>>("shown");
        // Sets just what can decide the order, plus the id to recognise a line by; the other
        // fields keep their defaults.
        const auto milk = [](qint64 id, QDate date, const char *shift, const char *type) {
            Milk m;
            m.id = id;
            m.date = date;
            m.shift = QLatin1String(shift);
            m.type = QLatin1String(type);
            return m;
        };
        // 1 March (id 2) leads; on 2 March the Morning entry (id 3) comes before the Evening one
        // (id 1), although it was written last.
        QTest::newRow("date, then shift") << QList<Milk>{milk(1, day(2, 3), "Evening", "Buffalo"),
                                                         milk(2, day(1, 3), "Morning", "Buffalo"),
                                                         milk(3, day(2, 3), "Morning", "Buffalo")}
                                          << QList<qint64>{2, 3, 1};
        // 25 January comes before 5 February. Compared as day-first text, "05-02-2025" would sort
        // before "25-01-2025" and give 1, 2.
        QTest::newRow("period over two months")
            << QList<Milk>{milk(1, day(5, 2), "Morning", "Buffalo"),
                           milk(2, day(25, 1), "Morning", "Buffalo")}
            << QList<qint64>{2, 1};
        // Date and shift are equal here, so the milk type alone decides.
        QTest::newRow("buffalo before cow") << QList<Milk>{milk(1, day(1, 3), "Morning", "Cow"),
                                                           milk(2, day(1, 3), "Morning", "Buffalo")}
                                            << QList<qint64>{2, 1};
    }
    void linesInMilkOrder()
    {
        QFETCH(QList<Milk>, written);
        QFETCH(QList<qint64>, shown);
        for (const Milk &m : written)
            billfixture::addMilk(db(), 7, m);
        // The bill gets its lines in the same order as they were written, so a reader that simply
        // kept that order would fail every row.
        billfixture::addBill(db(), bill(50, 1, day(10, 3)), written);
        const std::optional<billing::StoredBill> stored = billing::ReadBill(db(), 50);
        // QVERIFY leaves the test when no bill was read, so the empty optional is never
        // dereferenced below.
        QVERIFY(stored);
        QList<qint64> ids;
        for (const billing::BillLine &line : stored->lines)
            ids << line.milkVoucherId;
        QCOMPARE(ids, shown);
    }

    // The quantities carry more decimals than the screen shows, to pin the rounding to two places
    // both in a line and in the totals.
    void lineTextsAndTotals()
    {
        Milk a;
        a.id = 1;
        a.date = day(1, 3);
        a.qty = 5.127;
        a.fatKg = 0.3466;
        a.rate = 24.08;
        a.amount = 123.456;
        a.vchNo = 17;
        // Copied from a, so date, rate and entry number are the same. The Evening shift sorts b
        // second, which keeps a as the first line checked below.
        Milk b = a;
        b.id = 2;
        b.shift = QStringLiteral("Evening");
        b.qty = 4.2;
        b.fatKg = 0.3;
        b.amount = 100;
        billfixture::addMilk(db(), 7, a);
        billfixture::addMilk(db(), 7, b);
        billfixture::addBill(db(), bill(50, 3, day(10, 3)), {a, b});
        const billing::StoredBill stored = *billing::ReadBill(db(), 50);
        const billing::BillLine &line = stored.lines.first();
        // "Morning" and "Buffalo" were never set on a: they come from the fixture's defaults. The
        // roundings are 5.127 to 5.13, 0.3466 to 0.35 and 123.456 to 123.46.
        QCOMPARE(QStringList({line.date, line.entryNo, line.shift, line.milkType, line.litres,
                              line.fatKg, line.rate, line.amount}),
                 QStringList({"01-03-2025", "17", "Morning", "Buffalo", "5.13", "0.35", "24.08",
                              "123.46"}));
        const billing::BillTotals totals = billing::TotalsOf(stored.lines);
        // Litres are 5.127 + 4.2 = 9.327, fat is 0.3466 + 0.3 = 0.6466 and the amount is 123.456 +
        // 100 = 223.456, each then rounded to two places.
        QCOMPARE(totals.litres, QStringLiteral("9.33"));
        QCOMPARE(totals.fatKg, QStringLiteral("0.65"));
        QCOMPARE(totals.amount, QStringLiteral("223.46"));
        // Without lines the litres and the fat stay blank, while the amount still reads 0.00.
        const billing::BillTotals none = billing::TotalsOf({});
        QCOMPARE(QStringList({none.litres, none.fatKg, none.amount}),
                 QStringList({"", "", "0.00"}));
    }

    // One order (bill date, bill number, VoucherID) for every move: no bill
    // is out of reach, whatever order the bills were written in.
    void navigation_data()
    {
        // The move travels as an int and is cast back to BillMove in navigation(), so the enum
        // needs no meta-type of its own.
        QTest::addColumn<int>("move");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<qint64>("expected"); // 0: "No More Records"
        using M = billing::BillMove;
        // navigation() dates its bills so that the order is 12, 11, 10, the reverse of their ids.
        // Moving by VoucherID instead of by date would fail here.
        QTest::newRow("next from the earliest") << int(M::Next) << qint64(12) << qint64(11);
        QTest::newRow("next reaches the middle bill") << int(M::Next) << qint64(11) << qint64(10);
        QTest::newRow("next past the end") << int(M::Next) << qint64(10) << qint64(0);
        QTest::newRow("previous from the latest") << int(M::Previous) << qint64(10) << qint64(11);
        QTest::newRow("previous past the start") << int(M::Previous) << qint64(12) << qint64(0);
        QTest::newRow("first") << int(M::First) << qint64(10) << qint64(12);
        // Asking for the first bill while it is shown counts as no more records, not as a move
        // onto itself.
        QTest::newRow("first on the first") << int(M::First) << qint64(12) << qint64(0);
        QTest::newRow("last") << int(M::Last) << qint64(12) << qint64(10);
        // Shown id 0 is the viewer without a bill. Next and First then enter the order at its
        // start, Previous and Last at its end.
        QTest::newRow("none shown: next is the earliest")
            << int(M::Next) << qint64(0) << qint64(12);
        QTest::newRow("none shown: first") << int(M::First) << qint64(0) << qint64(12);
        QTest::newRow("none shown: previous is the latest")
            << int(M::Previous) << qint64(0) << qint64(10);
        QTest::newRow("none shown: last") << int(M::Last) << qint64(0) << qint64(10);
        // No bill 99 is ever written, which is also how a bill deleted meanwhile looks to the
        // move.
        QTest::newRow("a deleted bill counts as none") << int(M::Next) << qint64(99) << qint64(12);
    }
    void navigation()
    {
        QFETCH(int, move);
        QFETCH(qint64, shown);
        QFETCH(qint64, expected);
        billfixture::addSmallBill(db(), bill(10, 3, day(10, 3)));
        billfixture::addSmallBill(db(), bill(11, 2, day(5, 3)));
        billfixture::addSmallBill(db(), bill(12, 1, day(1, 3)));
        // Another entry type between them never counts.
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date) "
                                    "VALUES (13, 'Payment', '2025-03-07')"));
        const std::optional<qint64> target =
            billing::MoveAmongBills(db(), billing::BillMove(move), shown);
        // An empty optional means there is no bill in that direction. It is mapped to 0, which no
        // bill here has as its id.
        QCOMPARE(target.value_or(0), expected);
    }

    // A milk entry has its row in Voucher just as a bill does, so an id found there proves
    // nothing. ReadBill gives no value and DeleteBill gives false, and the entry stays. A real
    // deletion leaves a row in RawMaterial, hence the count of 0.
    void onlyBillsAreShownOrDeleted()
    {
        Milk m;
        m.id = 3;
        m.date = day(1, 3);
        billfixture::addMilk(db(), 7, m);
        QVERIFY(!billing::ReadBill(db(), 3));
        QVERIFY(!billing::DeleteBill(db(), 3));
        QCOMPARE(count("Voucher WHERE VoucherID = 3"), 1);
        QCOMPARE(count("RawMaterial"), 0);
    }

    // Bill 50 holds three entries of farmer 7 worth 100, 200 and 300. Bill 60 belongs to farmer 8
    // and is there to show how far the deletion reaches.
    void deleteReleasesTheMilkEntries()
    {
        QList<Milk> milk;
        for (qint64 id = 1; id <= 3; ++id) {
            Milk m;
            m.id = id;
            m.date = day(int(id), 3);
            m.amount = 100 * id;
            billfixture::addMilk(db(), 7, m);
            milk << m;
        }
        billfixture::addBill(db(), bill(50, 1, day(10, 3)), milk);
        billfixture::addSmallBill(db(), bill(60, 2, day(10, 3), 8));
        // Taken while the bill still stands, as the base for the difference checked after the
        // deletion.
        const double before = *modVoucherModify::AccountBalance(db(), 7);

        QVERIFY(billing::DeleteBill(db(), 50));
        // OT16 is 'Y' on a billed entry. It is kept in both Transaction1 and Voucher, so the
        // release has to reset both or the two tables disagree.
        QCOMPARE(count("Transaction1 WHERE OT16 = 'N' AND VoucherID IN (1, 2, 3)"), 3);
        QCOMPARE(count("Voucher WHERE OT16 = 'N' AND VoucherID IN (1, 2, 3)"), 3);
        QCOMPARE(count("Voucher WHERE VoucherID = 50"), 0);
        // Transaction is an SQL keyword, so the table name has to be quoted.
        QCOMPARE(count("\"Transaction\" WHERE VoucherID = 50"), 0);
        QCOMPARE(count("Tran WHERE VoucherID = 50"), 0);
        // group_concat joins the logged ids and count(ProcessName) skips Nulls, so "50/0" says in
        // one text that 50 is the one id logged and that no ProcessName was filled in.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(ProcessID) || '/' || "
                                            "count(ProcessName) FROM RawMaterial"))
                     .toString(),
                 QStringLiteral("50/0"));
        // 100 + 200 + 300 = 600: the balance rises by the sum of the bill's entries once the bill
        // is gone.
        QCOMPARE(*modVoucherModify::AccountBalance(db(), 7), before + 600);
        // The other farmer's bill stays whole.
        QCOMPARE(count("\"Transaction\" WHERE VoucherID = 60"), 1);
        // The one entry still marked is the one in bill 60, so the release stayed within bill 50.
        QCOMPARE(count("Transaction1 WHERE OT16 = 'Y'"), 1);
    }

    // A failure midway leaves the bill and its entries as they were: no
    // entry is released while its bill still stands.
    void failedDeleteChangesNothing()
    {
        billfixture::addSmallBill(db(), bill(50, 1, day(10, 3)));
        // RAISE(ABORT) undoes the failing statement but leaves an open transaction open. Anything
        // DeleteBill changed before reaching Tran therefore survives unless it rolls back itself,
        // and the counts below would show it.
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Tran "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        // A database failure arrives as an exception; the result false is what DeleteBill gives
        // for an id that is no bill.
        QVERIFY_THROWS_EXCEPTION(platform::DbError, billing::DeleteBill(db(), 50));
        QCOMPARE(count("Transaction1 WHERE OT16 = 'Y'"), 1);
        QCOMPARE(count("Voucher WHERE VoucherID = 50"), 1);
        QCOMPARE(count("\"Transaction\" WHERE VoucherID = 50"), 1);
        QCOMPARE(count("RawMaterial"), 0);
    }

    // ReprintReport gets no database. It works from the bill as read and from the movements handed
    // to it, so the print can't differ from what was loaded.
    void reprintTakesTheShownValues()
    {
        Milk m;
        m.id = 1;
        m.date = day(2, 3);
        m.rate = 31.256;
        m.amount = 156.2844;
        m.qty = 5;
        m.vchNo = 12;
        billfixture::addMilk(db(), 7, m);
        billfixture::addBill(db(), bill(50, 4, day(10, 3)), {m});
        const billing::StoredBill stored = *billing::ReadBill(db(), 50);
        // A movement with just a date and a type is enough, since the test checks only that it is
        // passed on.
        const billing::BillReport report = billing::ReprintReport(
            stored, {{QStringLiteral("03-03-2025"), QStringLiteral("Payment"), {}, {}, {}, {}}});
        QCOMPARE(report.billVoucherId, qint64(50));
        QCOMPARE(report.billNo, QStringLiteral("4"));
        // bill() makes the period start nine days before the bill date: 10 March gives 1 March to
        // 10 March.
        QCOMPARE(report.from, day(1, 3));
        QCOMPARE(report.to, day(10, 3));
        QCOMPARE(report.fromText, QStringLiteral("01-03-2025"));
        QCOMPARE(report.accountId, qint64(7));
        QCOMPARE(report.partyCode, QStringLiteral("5"));
        QCOMPARE(report.lines.size(), 1);
        const data::PrintRow &line = report.lines.first();
        // The stored 31.256 and 156.2844 reach the print as 31.26 and 156.28, so the figures are
        // rounded before the report gets them.
        QCOMPARE(cellOf(line, "N6").toDouble(), 31.26);
        QCOMPARE(cellOf(line, "N9").toDouble(), 156.28);
        // N10 carries the id of the milk entry as a number, T8 its entry number as text.
        QCOMPARE(cellOf(line, "N10").toDouble(), 1.0);
        QCOMPARE(cellOf(line, "T8").toString(), QStringLiteral("12"));
        QCOMPARE(report.movements.size(), 1);
    }

    // The one viewer follows the bill chosen last; the right "View" of
    // "Sale" decides, and a refusal opens nothing and says nothing.
    void openingBillsInTheViewer()
    {
        billing::RegisterScreens(folder->session());
        billfixture::addSmallBill(db(), bill(10, 1, day(1, 3)));
        billfixture::addSmallBill(db(), bill(11, 2, day(5, 3), 8));
        modVoucherModify::ModifyVoucher(folder->session(), 10);
        // A QPointer turns null when its window is deleted, so the later checks would notice a
        // viewer that was closed and replaced.
        QPointer<frmBill> viewer = findViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->shownVoucherId(), qint64(10));
        modVoucherModify::ModifyVoucher(folder->session(), 11);
        QCOMPARE(findViewer(), viewer.data());
        QCOMPARE(viewer->shownVoucherId(), qint64(11));
        QCOMPARE(viewer->findChild<QLabel *>(QStringLiteral("lblFarmerName"))->text(),
                 QStringLiteral("Sita"));

        // Both bills opened before this row existed, and the user signed in back in init(), so the
        // right is looked up at each opening. View is an SQL keyword, hence the quotes.
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"View\") "
                                    "VALUES ('Clerk', 'Sale', 'N')"));
        modVoucherModify::ModifyVoucher(folder->session(), 10);
        QCOMPARE(viewer->shownVoucherId(), qint64(11));
        QVERIFY(desktop->boxes().isEmpty());
    }

    // Bill 11 has the higher id but the earlier date, so Next from the empty viewer must land on
    // 11, not on 10.
    void viewerWithoutABillStartsEmpty()
    {
        billing::RegisterScreens(folder->session());
        billfixture::addSmallBill(db(), bill(10, 1, day(5, 3)));
        billfixture::addSmallBill(db(), bill(11, 2, day(1, 3)));
        screens::open(QLatin1String(screens::frmBill));
        frmBill *viewer = findViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->shownVoucherId(), qint64(0));
        QCOMPARE(list(viewer)->topLevelItemCount(), 0);
        button(viewer, "cmdNext")->click();
        QCOMPARE(viewer->shownVoucherId(), qint64(11));
        // Announced before the click, because click() runs the whole handler, message box
        // included, before it returns.
        desktop->expectBox();
        button(viewer, "cmdPrev")->click();
        QCOMPARE(desktop->boxTexts(), QStringList{QStringLiteral("No More Records")});
        QCOMPARE(desktop->boxes().first().title, QStringLiteral("That's All"));
        // A move that finds nothing leaves the shown bill in place.
        QCOMPARE(viewer->shownVoucherId(), qint64(11));
    }

    void deleteFromTheViewer()
    {
        billing::RegisterScreens(folder->session());
        billfixture::addSmallBill(db(), bill(10, 1, day(5, 3)));
        billfixture::addSmallBill(db(), bill(11, 2, day(1, 3)));
        modVoucherModify::ModifyVoucher(folder->session(), 10);
        frmBill *viewer = findViewer();

        // Answering No must leave both the stored bill and the shown one alone.
        desktop->answer(MsgAnswer::No);
        button(viewer, "cmdDelete")->click();
        QCOMPARE(count("Voucher WHERE VoucherID = 10"), 1);
        QCOMPARE(viewer->shownVoucherId(), qint64(10));
        // The parts of the question are separated by a bare \r. Only its beginning is compared, so
        // the rest of the wording is left open.
        QVERIFY(desktop->boxes().last().text.startsWith(QStringLiteral("Date: 05-03-2025\rType: "
                                                                       "Bill\rAre you sure")));

        // Two boxes follow one click: the question, answered with Yes, and then the plain message
        // that needs no choice.
        desktop->answer(MsgAnswer::Yes);
        desktop->expectBox();
        button(viewer, "cmdDelete")->click();
        QCOMPARE(count("Voucher WHERE VoucherID = 10"), 0);
        QCOMPARE(desktop->boxes().last().text, QStringLiteral("Voucher Deleted."));
        // After the deletion the viewer is empty; it doesn't move to a neighbouring bill by
        // itself.
        QCOMPARE(viewer->shownVoucherId(), qint64(0));
        QCOMPARE(list(viewer)->topLevelItemCount(), 0);
        // Delete and Print go grey with no bill shown, but Preview stays enabled.
        QVERIFY(!button(viewer, "cmdDelete")->isEnabled());
        QVERIFY(!button(viewer, "cmdPrint")->isEnabled());
        QVERIFY(button(viewer, "cmdPreview")->isEnabled());

        button(viewer, "cmdNext")->click();
        QCOMPARE(viewer->shownVoucherId(), qint64(11));
        // Delete stays disabled even though Next has brought up bill 11.
        QVERIFY(!button(viewer, "cmdDelete")->isEnabled());
    }

    void printAndPreviewHandTheShownBill()
    {
        billing::RegisterScreens(folder->session());
        QList<Milk> milk;
        for (qint64 id = 1; id <= 2; ++id) {
            Milk m;
            m.id = id;
            // The dates run against the ids: entry 1 is on 2 March and entry 2 on 1 March, so the
            // list's order differs from the order of writing.
            m.date = day(3 - int(id), 3);
            billfixture::addMilk(db(), 7, m);
            milk << m;
        }
        billfixture::addBill(db(), bill(50, 1, day(10, 3)), milk);
        modVoucherModify::ModifyVoucher(folder->session(), 50);
        frmBill *viewer = findViewer();
        QList<std::pair<billing::BillReport, bool>> runs;
        // Takes the place of the real output and keeps each report with its flag. It refers to the
        // local runs, so no button may be clicked once this test has returned.
        viewer->setBillPrinter([&](const billing::BillReport &report, bool toPrinter) {
            runs.append({report, toPrinter});
        });
        button(viewer, "cmdPrint")->click();
        button(viewer, "cmdPreview")->click();
        QCOMPARE(runs.size(), 2);
        // The flag tells the two buttons apart: true for Print, false for Preview.
        QVERIFY(runs[0].second);
        QVERIFY(!runs[1].second);
        QCOMPARE(runs[0].first.billVoucherId, qint64(50));
        QCOMPARE(runs[0].first.lines.size(), 2);
        // The list's order.
        QCOMPARE(cellOf(runs[0].first.lines[0], "N10").toDouble(), 2.0);
    }

    // The reprint carries each line as the viewer lists it: the texts, and
    // the figures as the list rounds them (a rate kept to four decimals
    // prints as listed, to the paisa).
    void reprintCarriesTheListedLines()
    {
        billing::RegisterScreens(folder->session());
        Milk m;
        m.id = 1;
        m.date = day(2, 3);
        m.rate = 31.2567;
        m.amount = 156.2844;
        m.vchNo = 12;
        billfixture::addMilk(db(), 7, m);
        billfixture::addBill(db(), bill(50, 4, day(10, 3)), {m});
        modVoucherModify::ModifyVoucher(folder->session(), 50);
        frmBill *viewer = findViewer();
        QList<billing::BillReport> reports;
        viewer->setBillPrinter(
            [&](const billing::BillReport &report, bool) { reports.append(report); });
        button(viewer, "cmdPreview")->click();
        QCOMPARE(reports.size(), 1);
        const QTreeWidgetItem *row = list(viewer)->topLevelItem(0);
        const data::PrintRow &printed = reports.first().lines.first();
        // Entry c names the print column that carries list column c, so the array must follow the
        // order of the list's columns.
        const char *printSlots[] = {"N10", "T6", "T8", "T7", "T9", "N3",
                                    "N4",  "N8", "N5", "N7", "N6", "N9"};
        // A column added to the list without a slot here fails at this check, before the loop
        // could read past the array.
        QCOMPARE(list(viewer)->columnCount(), int(std::size(printSlots)));
        for (int c = 0; c < list(viewer)->columnCount(); ++c) {
            const QVariant cell = cellOf(printed, printSlots[c]);
            // Slots beginning with N hold numbers, so the listed text is read back as a number
            // first. The others must match as text.
            if (printSlots[c][0] == 'N')
                QCOMPARE(cell.toDouble(), numbers::valOf(row->text(c)));
            else
                QCOMPARE(cell.toString(), row->text(c));
        }
        // The loop only proves that list and print agree; this pins the value itself, 31.2567
        // rounded to 31.26.
        QCOMPARE(cellOf(printed, "N6").toDouble(), 31.26);
    }

    // The bill goes in the print queue under its number.
    void printedBillIsNamedByItsNumber()
    {
        billing::RegisterScreens(folder->session());
        Milk m;
        m.id = 1;
        m.date = day(2, 3);
        billfixture::addMilk(db(), 7, m);
        billfixture::addBill(db(), bill(50, 23, day(10, 3)), {m});
        modVoucherModify::ModifyVoucher(folder->session(), 50);
        QStringList printed;
        // This hook sits below setBillPrinter(): the viewer builds its document as usual and only
        // the last step is replaced, which is what makes the document's name visible.
        frmCRViewer::setPrintFunction(
            [&printed](const platform::report::Document &document, QString *) {
                printed << document.name;
                return true;
            });
        button(findViewer(), "cmdPrint")->click();
        // The function is static and refers to the local printed, so it has to be removed before
        // this test ends or a later print would use a dead reference.
        frmCRViewer::setPrintFunction({});
        QCOMPARE(printed, QStringList{QStringLiteral("Farmer bill 23")});
    }

private:
    const platform::Database &db() const { return folder->session().company(); }
    // The text is pasted behind FROM, so it can carry a WHERE clause and must bring its own quotes
    // where a table name needs them.
    int count(const char *from) const
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(from)).toInt();
    }
    // An account other than 7 gets the code and name of farmer 8. The period covers the ten days
    // that end on the bill date.
    static Bill bill(qint64 id, qint64 billNo, QDate date, qint64 account = 7)
    {
        Bill b;
        b.id = id;
        b.billNo = billNo;
        b.date = date;
        b.accountId = account;
        b.code = account == 7 ? 5 : 6;
        b.name = account == 7 ? QStringLiteral("Ram Lal") : QStringLiteral("Sita");
        b.from = date.addDays(-9);
        b.to = date;
        return b;
    }
    // Gives the first viewer among the top-level windows, hidden ones included, or null if there
    // is none.
    static frmBill *findViewer()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *viewer = qobject_cast<frmBill *>(w))
                return viewer;
        return nullptr;
    }
    // Null when no button has this object name, so the names used in the tests must follow those
    // in the window.
    static QPushButton *button(QWidget *screen, const char *name)
    {
        return screen->findChild<QPushButton *>(QLatin1String(name));
    }
    static QTreeWidget *list(QWidget *screen)
    {
        return screen->findChild<QTreeWidget *>(QStringLiteral("LV1"));
    }

    // Members are destroyed in reverse order, so desktop goes before folder here just as it does
    // in cleanup().
    std::unique_ptr<testsupport::ProgramFolder> folder;
    std::unique_ptr<testsupport::ScriptedDesktop> desktop;
};

// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
ORVANTA_TEST(TestBillView)
#include "tst_billview.moc"
