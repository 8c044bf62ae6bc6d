/*
 * Checks the sale and purchase books, two windows over the same search routines told apart by a
 * profile. The routines are called first with a filter, for what they list, count and read through
 * the index; the windows then go through paging, searching, ticking, deleting and printing. A
 * window test stores its lines, calls open() with a profile, which sets the period 1 to 10 March
 * and searches, and then works through the book driver. Entries opened and reports printed arrive
 * as recorded requests, which the small helpers at the end sort out by kind. Rights and stored
 * lines have to be in place before open().
 */
#include "stockfixture.h"

#include "data/screennames.h"
#include "platform/report/report.h"
#include "stock/salebook.h"
#include "stock/salebookform.h"
#include "support/bookdriver.h"
#include "support/companydesk.h"
#include "support/exacttotals.h"
#include "support/golden.h"
#include "support/queryplans.h"
#include "support/screenrequests.h"
#include "support/testmain.h"
#include "ui/pagedlist.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using stockfixture::addLine;
using stockfixture::day;
using stockfixture::Line;

namespace {

// Reduces the rows to their ids in the order listed, so one comparison covers both which rows were
// found and how they are sorted.
QList<qint64> ids(const QList<stock::BookRow> &rows)
{
    QList<qint64> result;
    for (const stock::BookRow &row : rows)
        result << row.voucherId;
    return result;
}

} // namespace

class TestSaleBook : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(desk.start());
        desk.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        // Entries opened and reports shown are recorded, not opened.
        requests.clear();
        for (const char *name : {screens::frmSale1, screens::frmPurchase, ui::ReportViewerScreen}) {
            // The opener captures this test object and returns a null widget, so the book carries
            // on as after a real opening while the test keeps the request.
            screens::registerOpener(QLatin1String(name), [this](const screens::Request &r) {
                requests << r;
                return static_cast<QWidget *>(nullptr);
            });
        }
    }
    // The window was built on the desk's session and so goes before it, which is also the order in
    // which the members are destroyed.
    void cleanup()
    {
        screen.reset();
        desk.finish();
        screens::clearForTests();
    }

    void search_data()
    {
        QTest::addColumn<bool>("purchases");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QList<qint64>>("listed");
        using L = QList<qint64>;
        // On the 5th the morning entries 3 and 2, numbers 2 and 7, come before evening entry 1
        // although its number is the lowest. The 6th follows with 9, then 11 and 10 by their
        // numbers 20 and 30, and last comes 6 on the 10th, which shows that the end of the period
        // is included.
        QTest::newRow("sales by date, morning first, then number and id")
            << false << ""
            << ""
            << ""
            << "" << L{3, 2, 1, 9, 11, 10, 6};
        QTest::newRow("purchases by date, number and id") << true << ""
                                                          << ""
                                                          << ""
                                                          << "" << L{21, 22};
        QTest::newRow("the evening shift") << false << "Evening"
                                           << ""
                                           << ""
                                           << "" << L{1};
        // The code is compared whole: 1 does not find entry 9, whose code is 12. The next row
        // types 1* and does find it.
        QTest::newRow("the code alone, as text") << false << ""
                                                 << "1"
                                                 << ""
                                                 << "" << L{3, 2, 1};
        QTest::newRow("a typed wildcard in the code") << false << ""
                                                      << "1*"
                                                      << ""
                                                      << "" << L{3, 2, 1, 9};
        QTest::newRow("a name from its start, any case") << false << ""
                                                         << ""
                                                         << "ram"
                                                         << "" << L{3, 2, 1};
        QTest::newRow("a name inside another is not found") << false << ""
                                                            << ""
                                                            << "lal"
                                                            << "" << L{6};
        QTest::newRow("an item from its start") << false << ""
                                                << ""
                                                << ""
                                                << "MIN" << L{10};
        QTest::newRow("a typed percent sign is a plain character") << false << ""
                                                                   << ""
                                                                   << ""
                                                                   << "50%" << L{11};
        // Each filled box narrows the list further. Code 1 and ra alone would give 3, 2 and 1;
        // Morning takes out evening entry 1.
        QTest::newRow("boxes combine") << false << "Morning"
                                       << "1"
                                       << "ra"
                                       << "cat" << L{3, 2};
        QTest::newRow("no match") << true << ""
                                  << "77"
                                  << ""
                                  << "" << L{};
    }
    // A line without a shift, code, name or item never shows, not even with
    // every box empty; lines of the other kind and outside the period stay
    // out.
    void search()
    {
        QFETCH(bool, purchases);
        QFETCH(QString, shift);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, item);
        QFETCH(QList<qint64>, listed);
        const platform::Database &db = desk.db();
        addLine(
            db,
            {.id = 1, .date = day(5), .shift = QStringLiteral("Evening"), .code = 1, .vchNo = 1});
        addLine(db, {.id = 2, .date = day(5), .code = 1, .vchNo = 7});
        addLine(db,
                {.id = 3, .date = day(5), .code = 1, .name = QStringLiteral("RAMESH"), .vchNo = 2});
        addLine(db, {.id = 4, .date = day(5), .shift = QVariant()});
        addLine(db, {.id = 5, .date = day(5), .code = QVariant()});
        addLine(db, {.id = 6, .date = day(10), .code = 4, .name = QStringLiteral("Lal")});
        addLine(db, {.id = 7, .date = day(5), .name = QVariant()});
        addLine(db, {.id = 8, .date = day(5), .item = QVariant()});
        addLine(db, {.id = 9, .date = day(6), .code = 12, .name = QStringLiteral("Sita")});
        addLine(db, {.id = 10,
                     .date = day(6),
                     .name = QStringLiteral("Sita"),
                     .item = QStringLiteral("Mineral Mix"),
                     .vchNo = 30});
        addLine(db, {.id = 11,
                     .date = day(6),
                     .name = QStringLiteral("Sita"),
                     .item = QStringLiteral("50% Cake"),
                     .vchNo = 20});
        addLine(db, {.id = 12, .date = day(11)});
        addLine(db, {.id = 13, .date = day(28, 2)});
        addLine(db, {.id = 21, .type = "Purchase", .date = day(5), .vchNo = 3});
        addLine(db, {.id = 22,
                     .type = "Purchase",
                     .date = day(5),
                     .shift = QStringLiteral("Evening"),
                     .vchNo = 4});
        addLine(db, {.id = 23, .type = "Purchase", .date = day(5), .name = QVariant()});
        // The filter holds a pointer to the profile, not a copy, so the two profiles are used
        // directly and outlive it.
        const stock::BookFilter filter{purchases ? &stock::PurchaseBook : &stock::SaleBook,
                                       day(1),
                                       day(10),
                                       shift,
                                       code,
                                       name,
                                       item};
        // A length of 100 is more than the lines stored, so the page is the whole result and the
        // count has to equal its size.
        QCOMPARE(ids(stock::BookPage(db, filter, 0, 100)), listed);
        QCOMPARE(stock::CountBook(db, filter), qint64(listed.size()));
    }

    void rowTexts()
    {
        // The date is left to the fixture and has to be 5 March: the period below is that single
        // day, with both ends included.
        addLine(desk.db(), {.id = 4,
                            .shift = QStringLiteral("Evening"),
                            .code = 12,
                            .qty = 2.5,
                            .price = 0.05,
                            .remarks = QStringLiteral("two bags")});
        // The four empty texts leave shift, code, name and item open.
        const QList<stock::BookRow> rows =
            stock::BookPage(desk.db(), {&stock::SaleBook, day(5), day(5), {}, {}, {}, {}}, 0, 20);
        QCOMPARE(rows.size(), 1);
        const stock::BookRow &row = rows.first();
        QCOMPARE(row.date, QStringLiteral("05-03-2025"));
        QCOMPARE(row.shiftLetter, QStringLiteral("E"));
        QCOMPARE(row.code, QStringLiteral("12"));
        QCOMPARE(row.item, QStringLiteral("Cattle Feed"));
        QCOMPARE(row.remarks, QStringLiteral("two bags"));
        QCOMPARE(row.qty, QStringLiteral("2.5"));
        // The row shows quantity and rate without padding, and only the amount is brought to two
        // decimals: 2.5 x 0.05 = 0.125.
        QCOMPARE(row.rate, QStringLiteral("0.05"));
        // 0.125 is a tie as a double: half to even.
        QCOMPARE(row.amount, QStringLiteral("0.12"));
    }

    // A keystroke reads one period of one kind through the index of the
    // item lines' type and date, never a walk over the whole history.
    void searchUsesTheIndex_data()
    {
        QTest::addColumn<bool>("purchases");
        QTest::newRow("sale book") << false;
        QTest::newRow("purchase book") << true;
    }
    void searchUsesTheIndex()
    {
        QFETCH(bool, purchases);
        const platform::Database &db = desk.db();
        // The log has to be there before the searches run, as their statements are what the loop
        // below examines.
        testsupport::StatementLog log(db);
        // All four boxes are filled, so the plan is tested with every condition in the statement
        // and none of them may draw the search away from the index.
        const stock::BookFilter filter{purchases ? &stock::PurchaseBook : &stock::SaleBook,
                                       day(1),
                                       day(10),
                                       QStringLiteral("Morning"),
                                       QStringLiteral("1"),
                                       QStringLiteral("r"),
                                       QStringLiteral("c")};
        stock::BookPage(db, filter, 0, 20);
        stock::CountBook(db, filter);
        int checked = 0;
        for (const QString &sql : log.statements()) {
            if (!sql.contains(QStringLiteral("FROM \"Transaction\"")))
                continue;
            ++checked;
            const QString plan = testsupport::queryPlan(db, sql).join(QLatin1Char('\n'));
            // The plan has to name the type and both ends of the date range as index terms. With
            // the type alone, the search would still walk through every sale ever stored.
            QVERIFY2(plan.contains(QStringLiteral("TransactionType=? AND Date>? AND Date<?")),
                     qPrintable(plan));
        }
        // One statement from the page and one from the count. Without this check the loop would
        // pass even if no statement matched the text it looks for.
        QCOMPARE(checked, 2);
    }

    // Line n has quantity n at rate 10, so each total tells which rows went into it: 1 to 20 add
    // up to 210 and 2100, the 21st alone is 21 and 210, and all together make 231 and 2310.
    void pagesAndTheTotalsOfThePage()
    {
        for (qint64 id = 1; id <= 21; ++id)
            addLine(desk.db(), {.id = id, .qty = double(id), .price = 10});
        open(stock::SaleBook);
        QCOMPARE(book.shown("T_Results"), QStringLiteral("21"));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("1 - 20"));
        QCOMPARE(book.pageCaptions(), QStringLiteral("1 2"));
        QCOMPARE(book.text("txtQty"), QStringLiteral("210.00"));
        QCOMPARE(book.text("txtBalance"), QStringLiteral("2100.00"));
        QVERIFY(book.clickPage(QStringLiteral("2")));
        QCOMPARE(book.list()->topLevelItemCount(), 1);
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("21 - 21"));
        QCOMPARE(book.text("txtQty"), QStringLiteral("21.00"));
        QCOMPARE(book.text("txtBalance"), QStringLiteral("210.00"));

        // Paging off: every row, all of them totalled.
        book.named<QCheckBox>("chkEnableFastSearch")->setChecked(false);
        book.named<QPushButton>("cmdOK")->click();
        QCOMPARE(book.list()->topLevelItemCount(), 21);
        QCOMPARE(book.text("txtQty"), QStringLiteral("231.00"));
        QCOMPARE(book.text("txtBalance"), QStringLiteral("2310.00"));
    }

    // Each keystroke in a box and each change of the shift searches again;
    // the dates wait for O.K.
    void changesSearchAgain()
    {
        addLine(desk.db(), {.id = 1, .code = 1});
        addLine(desk.db(), {.id = 2,
                            .shift = QStringLiteral("Evening"),
                            .code = 21,
                            .name = QStringLiteral("Sita")});
        addLine(desk.db(), {.id = 3, .code = 12, .item = QStringLiteral("Mineral Mix")});
        // The lines stored above are sales, so the purchase book starts empty.
        open(stock::PurchaseBook);
        QCOMPARE(book.listedIds(), QList<qint64>{});
        // The lines become purchases behind the window's back, so they can show up only once the
        // book searches again. The kind is stored with the line and with its header, and both are
        // changed to keep them in step.
        desk.db().execute(
            QStringLiteral("UPDATE \"Transaction\" SET TransactionType = 'Purchase'"));
        desk.db().execute(QStringLiteral("UPDATE Voucher SET TransactionType = 'Purchase'"));
        book.named<QDateEdit>("dtpFromDate")->setDate(day(6));
        QCOMPARE(book.listedIds(), QList<qint64>{});
        book.named<QDateEdit>("dtpFromDate")->setDate(day(1));
        book.named<QPushButton>("cmdOK")->click();
        // Evening entry 2 stands between the morning entries 1 and 3: the purchase book sorts by
        // date, number and id without regard to the shift, whereas the sale book would put 3
        // before 2.
        QCOMPARE(book.listedIds(), QList<qint64>({1, 2, 3}));
        // Index 2 is the evening and index 0 leaves the shift open; each change searches at once,
        // with no O.K. in between.
        book.named<QComboBox>("cboShift")->setCurrentIndex(2);
        QCOMPARE(book.listedIds(), QList<qint64>{2});
        book.named<QComboBox>("cboShift")->setCurrentIndex(0);
        // A single 1 finds code 1 but neither 12 nor 21. The backspace below empties the box
        // again, so that the code does not narrow the item search that follows.
        QTest::keyClick(book.named<QLineEdit>("txtSearch"), Qt::Key_1);
        QCOMPARE(book.listedIds(), QList<qint64>{1});
        QTest::keyClick(book.named<QLineEdit>("txtSearch"), Qt::Key_Backspace);
        // This box searches the item: mi finds Mineral Mix.
        QTest::keyClicks(book.named<QLineEdit>("txtSearch2"), QStringLiteral("mi"));
        QCOMPARE(book.listedIds(), QList<qint64>{3});
    }

    // The book opens on today's entries and lists again each time its
    // window becomes active, as when the clerk comes back from an entry.
    void listsOnActivation()
    {
        // The window is built here by hand because open() would set the March period and press
        // O.K. itself, while this test is about what the book lists unasked. Today is read once,
        // so that both lines carry the same date.
        const QDate today = QDate::currentDate();
        addLine(desk.db(), {.id = 1, .date = today});
        screen = std::make_unique<frmSaleRegister>(desk.session());
        book.drive(screen.get());
        QVERIFY(testsupport::showActive(screen.get()));
        QCOMPARE(book.listedIds(), QList<qint64>{1});
        addLine(desk.db(), {.id = 2, .date = today});
        // The signal is sent directly, so the test does not depend on the window system taking the
        // window out of and back into the foreground.
        emit screen->activated();
        QCOMPARE(book.listedIds(), QList<qint64>({1, 2}));
    }

    // A key of 0 stands for the double-click, since no key is sent in that row.
    void openingAnEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Space ticks the row in hand") << int(Qt::Key_Space) << false;
        QTest::newRow("double-click") << 0 << true;
    }
    void openingAnEntry()
    {
        QFETCH(int, key);
        QFETCH(bool, opens);
        addLine(desk.db(), {.id = 4});
        addLine(desk.db(), {.id = 9, .date = day(6)});
        open(stock::SaleBook);
        book.list()->setFocus();
        book.list()->setCurrentItem(book.list()->topLevelItem(1));
        if (key == 0) {
            // Item views take mouse events on their viewport, and visualItemRect gives the row's
            // place in viewport coordinates, so the clicks go there and not to the list itself. A
            // plain click comes first, as it does when a real double-click is made.
            const QRect rect = book.list()->visualItemRect(book.list()->topLevelItem(1));
            QTest::mouseClick(book.list()->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(book.list()->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            QTest::keyClick(book.list(), Qt::Key(key));
        }
        QCOMPARE(opened(), opens ? QList<qint64>{9} : QList<qint64>{});
        // Opening and ticking exclude each other: the key that ticks opens nothing, and what opens
        // the entry leaves no tick behind.
        QCOMPARE(book.tickedIds(), opens ? QList<qint64>{} : QList<qint64>{9});
    }

    void bulkDelete_data()
    {
        QTest::addColumn<bool>("purchases");
        QTest::addColumn<int>("logged");
        QTest::newRow("sale book logs each entry") << false << 2;
        QTest::newRow("purchase book logs nothing") << true << 0;
    }
    // The ticked entries go, each with its header, line and posting; the
    // list is searched again, so neither a print nor a second click takes
    // them again.
    void bulkDelete()
    {
        // Each stored line brings one row in each of Voucher, Transaction and Tran, so after two
        // of three entries are deleted, one row has to be left in each.
        QFETCH(bool, purchases);
        QFETCH(int, logged);
        const char *type = purchases ? "Purchase" : "Sale";
        for (qint64 id = 1; id <= 3; ++id)
            addLine(desk.db(), {.id = id, .type = type});
        open(purchases ? stock::PurchaseBook : stock::SaleBook);
        // The three entries share a date and are listed by id, so rows 0 and 2 are entries 1 and
        // 3, the ids looked for in the log below.
        book.tick(0);
        book.tick(2);
        // A bulk delete raises the question and then the notice, arranged here in that order
        // before the click.
        desk.desktop().answer(platform::MsgAnswer::Yes);
        desk.desktop().expectBox();
        book.named<QPushButton>("cmdBulkDelete")->click();
        // The texts are compared to the letter, so the blank at the end counts.
        QCOMPARE(desk.desktop().boxes().last().text, QStringLiteral("2 Entries Deleted "));
        QCOMPARE(book.listedIds(), QList<qint64>{2});
        QCOMPARE(count("SELECT count(*) FROM Voucher"), 1);
        QCOMPARE(count("SELECT count(*) FROM \"Transaction\""), 1);
        QCOMPARE(count("SELECT count(*) FROM Tran"), 1);
        QCOMPARE(count("SELECT count(*) FROM RawMaterial WHERE ProcessID IN (1, 3)"), logged);

        // With no ticks left the button still asks and still reports, this time on 0 entries. Were
        // the earlier ticks remembered, the count in the notice would give it away.
        desk.desktop().answer(platform::MsgAnswer::Yes);
        desk.desktop().expectBox();
        book.named<QPushButton>("cmdBulkDelete")->click();
        QCOMPARE(desk.desktop().boxes().last().text, QStringLiteral("0 Entries Deleted "));
        QCOMPARE(count("SELECT count(*) FROM Voucher"), 1);

        // No: nothing goes.
        book.tick(0);
        // Only the answer is set: after No there is no notice to expect, and the question is the
        // last box.
        desk.desktop().answer(platform::MsgAnswer::No);
        book.named<QPushButton>("cmdBulkDelete")->click();
        QCOMPARE(desk.desktop().boxes().last().title, QStringLiteral("Confirm Bulk Delete"));
        QCOMPARE(count("SELECT count(*) FROM Voucher"), 1);
    }

    // A listed id that now holds an entry of another kind is not this
    // book's to delete.
    void bulkDeleteLeavesOtherKinds()
    {
        addLine(desk.db(), {.id = 1});
        addLine(desk.db(), {.id = 2, .type = "Purchase"});
        // Of the four ids only 1 is a sale: 2 is a purchase, and 0 and 77 name no stored entry.
        // The result counts what was really deleted, not what was asked for.
        QCOMPARE(stock::DeleteBookEntries(desk.db(), stock::SaleBook, {2, 1, 0, 77}), qint64(1));
        QCOMPARE(count("SELECT count(*) FROM \"Transaction\" WHERE VoucherID = 2"), 1);
        QCOMPARE(count("SELECT count(*) FROM Tran WHERE VoucherID = 2"), 1);
    }

    void bulkDeleteNeedsTheRight_data()
    {
        QTest::addColumn<bool>("purchases");
        QTest::newRow("Stock Sale") << false;
        QTest::newRow("Stock Purchase") << true;
    }
    void bulkDeleteNeedsTheRight()
    {
        QFETCH(bool, purchases);
        // The row refuses Delete to the position that init signs in with, under the entry name of
        // one book. It is stored before the window is built.
        desk.db().execute(
            QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Delete\") "
                           "VALUES ('SUPER USER', ?, 'N')"),
            {purchases ? QStringLiteral("Stock Purchase") : QStringLiteral("Stock Sale")});
        open(purchases ? stock::PurchaseBook : stock::SaleBook);
        QVERIFY(!book.named<QPushButton>("cmdBulkDelete")->isVisible());
        // Print stays visible, which shows that the window is up and that the refusal touches the
        // delete button alone.
        QVERIFY(book.named<QPushButton>("cmdPrint")->isVisible());
        // The other book's entry gets no row here and keeps its button, so each book looks up its
        // own right. open() does away with the first window before it builds this one.
        open(purchases ? stock::SaleBook : stock::PurchaseBook);
        QVERIFY(book.named<QPushButton>("cmdBulkDelete")->isVisible());
    }

    // The rows shown print through design 617, headed by the period they
    // were searched for even when the pickers changed since.
    void printingTheShownRows()
    {
        addLine(
            desk.db(),
            {.id = 4, .code = 12, .qty = 2, .price = 625.5, .remarks = QStringLiteral("two bags")});
        // The Devanagari name takes text outside Latin script through the print and into the
        // golden text.
        addLine(desk.db(), {.id = 5,
                            .date = day(6),
                            .shift = QStringLiteral("Evening"),
                            .code = 101,
                            .name = QStringLiteral("सुरेश कुमार"),
                            .item = QStringLiteral("Mineral Mix"),
                            .qty = 0.5,
                            .price = 90});
        desk.db().execute(QStringLiteral("DELETE FROM Company"));
        desk.db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, City) "
                                         "VALUES ('Shree Dairy Alpur', 'Main Road', 'Alpur')"));
        open(stock::SaleBook);
        // The picker moves to the 30th without O.K., so the list and the heading checked below
        // have to stay at the 10th.
        book.named<QDateEdit>("dtpToDate")->setDate(day(30));
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
        // The snapshot is copied because printed() builds a new list at each call; a reference
        // into that list would dangle once the statement ends.
        const data::ReportSnapshot report = printed().last();
        QCOMPARE(report.reportNo, 617);
        // The bill book's design, in a window titled after the sale book.
        QCOMPARE(report.title, QStringLiteral("SALE BOOK"));
        // The heading is repeated in each row of the report, so two rows give the same text twice.
        QCOMPARE(column(report, "T16"),
                 QStringList(2, QStringLiteral("SALE BOOK FROM 01-03-2025 TO 10-03-2025")));
        QCOMPARE(column(report, "T2"), QStringList({"M", "E"}));
        QCOMPARE(column(report, "N2"), QStringList({"2", "0.5"}));
        QCOMPARE(column(report, "N3"), QStringList({"625.5", "90"}));
        // The amounts are worked out from the rows above: 2 x 625.5 = 1251 and 0.5 x 90 = 45.
        QCOMPARE(column(report, "N4"), QStringList({"1251", "45"}));
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(617), {report.fields, report.rows});
        testsupport::compareWithGolden(QStringLiteral(STOCK_GOLDEN_DIR),
                                       QStringLiteral("617-salebook.txt"), doc.dump());

        // Nothing listed: nothing printed.
        book.named<QLineEdit>("txtSearch")->setText(QStringLiteral("77"));
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
    }

    // The printed total is the screen's: the stored amounts added exactly and
    // rounded once, not the rows' rounded figures added up.
    void printedTotalIsTheScreensTotal_data() { testsupport::exactTotalRows(); }
    void printedTotalIsTheScreensTotal()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, total);
        // With a quantity of 1 the price is the amount itself, so the figures of the data row
        // reach the total untouched. Ids start at 1, one above the index.
        for (qsizetype i = 0; i < amounts.size(); ++i)
            addLine(desk.db(), {.id = i + 1, .qty = 1, .price = amounts.at(i)});
        open(stock::SaleBook);
        QCOMPARE(book.text("txtBalance"), total);
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
        const data::ReportSnapshot report = printed().last();
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(617), {report.fields, report.rows});
        // The footer's last figure is the amount's total.
        QCOMPARE(doc.pages.last().texts.last().text, total);
    }

    // The sale book's own design, when the program folder holds it, takes
    // the rows in the company list's Printing; the purchase book has none.
    void theSaleBooksOwnDesign()
    {
        // The file is named in other letters than the SaleBook.rpt the report asks for, so the
        // design has to be found whatever the case. It is written and closed before the book
        // prints; its content is not checked here, only that the file is there.
        QFile design(desk.folder().filePath(QStringLiteral("salebook.RPT")));
        QVERIFY(design.open(QIODevice::WriteOnly));
        design.write("{}");
        design.close();
        addLine(desk.db(), {.id = 4});
        addLine(desk.db(), {.id = 5, .type = "Purchase"});
        open(stock::SaleBook);
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().last().reportNo, data::ExternalReportNo);
        QCOMPARE(printed().last().fileName, QStringLiteral("SaleBook.rpt"));
        // Only the sale is printed; the purchase on the same date belongs to the other book.
        QCOMPARE(printed().last().rows.size(), 1);
        // Printing with its own design leaves this database's Printing table empty, while the
        // print through 617 below puts its one row there.
        QCOMPARE(count("SELECT count(*) FROM Printing"), 0);

        open(stock::PurchaseBook);
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().last().reportNo, 617);
        QCOMPARE(count("SELECT count(*) FROM Printing"), 1);
    }

private:
    // The profile is recognised by its address, so callers have to pass stock::SaleBook or
    // stock::PurchaseBook itself; a copy of the sale profile would open the purchase book. The
    // driver is given the window before the period is set through it, and the search comes last
    // because dates take effect only with O.K.
    void open(const stock::BookProfile &profile)
    {
        // The earlier window is destroyed first, so a test that opens twice never has two books on
        // the same session.
        screen.reset();
        if (&profile == &stock::SaleBook)
            screen = std::make_unique<frmSaleRegister>(desk.session());
        else
            screen = std::make_unique<frmPurchaseRegister>(desk.session());
        book.drive(screen.get());
        book.setPeriod(day(1), day(10));
        screen->show();
        screen->cmdOK_Click();
    }
    int count(const char *sql) const { return desk.db().scalar(QLatin1String(sql)).toInt(); }
    // Both helpers read the whole request list, which is emptied only in init, so their results
    // add up over all clicks of a test.
    QList<qint64> opened() const { return testsupport::OpenedEntries(requests); }
    QList<data::ReportSnapshot> printed() const { return testsupport::PrintedReports(requests); }
    static QStringList column(const data::ReportSnapshot &report, const char *name)
    {
        return testsupport::ReportColumn(report, name);
    }

    testsupport::CompanyDesk desk;
    testsupport::BookDriver book;
    // Held by the base class that both books share, so the tests can treat either window alike.
    // Declared after the desk, it is destroyed before it.
    std::unique_ptr<frmBookRegister> screen;
    QList<screens::Request> requests;
};

ORVANTA_TEST(TestSaleBook)
#include "tst_salebook.moc"
