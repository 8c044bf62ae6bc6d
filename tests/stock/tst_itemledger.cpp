/*
 * Checks the ledger of one stock item: first the builder that turns an opening stock and a list of
 * lines into text rows and totals, then the window that lists, prints and opens them. Each window
 * test stores its items and lines in the desk's database, builds the window on the desk's session
 * and reads the widgets by object name. Openers registered in init append screen requests to a
 * list instead of making a window, so a test learns from that list what would have opened. The
 * window has to go before the desk whose session it uses.
 */
#include "stockfixture.h"

#include "data/screennames.h"
#include "platform/report/report.h"
#include "stock/itemledger.h"
#include "stock/itemledgerform.h"
#include "support/companydesk.h"
#include "support/golden.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using stockfixture::addItem;
using stockfixture::addLine;
using stockfixture::day;

namespace {

// Gathers the cells of one row from left to right, so that a test compares the whole row at once
// and a right figure in the wrong column fails too.
QStringList texts(const QTreeWidgetItem *item)
{
    QStringList result;
    for (int c = 0; c < item->columnCount(); ++c)
        result << item->text(c);
    return result;
}

} // namespace

class TestItemLedger : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function and again before each data row, so a row starts
    // with the desk started anew and no requests left from the row before.
    void init()
    {
        QVERIFY(desk.start());
        desk.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        requests.clear();
        for (const char *name : {screens::frmSale1, screens::frmPurchase, ui::ReportViewerScreen}) {
            // The opener captures this test object and returns a null widget: the request is kept
            // for the test to read and no entry or report window comes up.
            screens::registerOpener(QLatin1String(name), [this](const screens::Request &r) {
                requests << r;
                return static_cast<QWidget *>(nullptr);
            });
        }
    }
    // The window goes first because it was built on the desk's session. The member order keeps the
    // same rule when the test object is destroyed: screen is declared after desk and so is
    // destroyed before it.
    void cleanup()
    {
        screen.reset();
        desk.finish();
        screens::clearForTests();
    }

    // The running stock starts at the opening as shown; only exact
    // "Purchase" and "Sale" lines move it; the totals read as plain figures.
    void runningStock()
    {
        // The Sale Return of 4 and the lower-case sale of 1 are listed with empty quantities and
        // an empty balance and stay out of both totals, which leaves 10 + 2.5 in and 0.125 out.
        const QList<stock::ItemLine> lines{
            {day(5), QStringLiteral("Purchase"), 1, QStringLiteral("Ram"), 10},
            {day(5), QStringLiteral("Sale Return"), 2, QStringLiteral("Ram"), 4},
            {day(6), QStringLiteral("Purchase"), 3, QString(), 2.5},
            {day(6), QStringLiteral("sale"), 4, QString(), 1},
            {day(7), QStringLiteral("Sale"), 5, QStringLiteral("Sita"), 0.125},
        };
        const stock::ItemLedger ledger = stock::BuildItemLedger(15.125, lines);
        // 15.125 is an exact tie in binary and goes to the even digit, 15.12.
        QCOMPARE(ledger.opening, QStringLiteral("15.12"));
        using S = QStringList;
        QList<S> rows;
        for (const stock::ItemLedgerRow &r : ledger.rows)
            rows << S{r.date, r.type, r.voucherId, r.party, r.purchaseQty, r.saleQty, r.balance};
        QCOMPARE(rows.at(0), (S{"05-03-2025", "Purchase", "1", "Ram", "10.00", "", "25.12"}));
        QCOMPARE(rows.at(1), (S{"05-03-2025", "Sale Return", "2", "Ram", "", "", ""}));
        QCOMPARE(rows.at(2), (S{"06-03-2025", "Purchase", "3", "", "2.50", "", "27.62"}));
        QCOMPARE(rows.at(3), (S{"06-03-2025", "sale", "4", "", "", "", ""}));
        // The chain runs from the shown 15.12: + 10 = 25.12, + 2.5 = 27.62, - 0.125 = 27.495,
        // which reads 27.49. Starting from 15.125 would end at 27.50, and so would taking off the
        // sale's shown 0.12. This one figure therefore proves that the opening is rounded before
        // the sum and the quantities are not.
        QCOMPARE(rows.at(4), (S{"07-03-2025", "Sale", "5", "Sita", "", "0.12", "27.49"}));
        QCOMPARE(ledger.totalIn, QStringLiteral("12.5"));
        QCOMPARE(ledger.totalOut, QStringLiteral("0.125"));
        QCOMPARE(ledger.balance, QStringLiteral("27.49"));

        // No lines: empty totals, the opening as the balance; no opening
        // (its routine failed) reads 0.00.
        const stock::ItemLedger none = stock::BuildItemLedger(std::nullopt, {});
        QCOMPARE(none.opening, QStringLiteral("0.00"));
        QCOMPARE(none.totalIn, QString());
        QCOMPARE(none.balance, QStringLiteral("0.00"));
    }

    // Opened from the ribbon: no item, both dates today, an empty list.
    // O.K. lists the chosen item's lines of the period: by date, entry
    // number and VoucherID, the party's name beside each (none for
    // AccountID 0 or a party no longer stored), a Null opening stock as 0.
    void listing()
    {
        addItem(desk.db(), 1, QStringLiteral("Cattle Feed"), QVariant());
        addItem(desk.db(), 2, QStringLiteral("Bran"), 3);
        desk.db().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, PartyCode, AccountName) VALUES (7, 5, 'Ram Lal')"));
        // The purchase of 28 February lies before the period: it gets no row but is added to the
        // opening, so Null counted as 0 plus 4 gives 4.00.
        addLine(desk.db(), {.id = 1, .type = "Purchase", .date = day(28, 2), .qty = 4});
        addLine(desk.db(), {.id = 2, .date = day(5), .qty = 1, .vchNo = 9});
        addLine(
            desk.db(),
            {.id = 3, .type = "Purchase", .date = day(5), .qty = 2, .vchNo = 3, .accountId = 0});
        addLine(desk.db(), {.id = 4, .date = day(6), .qty = 0.5, .accountId = 99});
        // A sale of the other item inside the period; were it taken in, the last balance would be
        // 3.50 instead of 4.50.
        addLine(desk.db(), {.id = 5, .date = day(6), .itemId = 2, .qty = 1});

        screen = std::make_unique<frmItemLedger>(desk.session());
        screen->show();
        QCOMPARE(named<QComboBox>("cboItemName")->currentIndex(), -1);
        QCOMPARE(named<QDateEdit>("dtpFromDate")->date(), QDate::currentDate());
        QCOMPARE(list()->topLevelItemCount(), 0);

        // Bran stands at index 0 although its id is higher, so index 1 is Cattle Feed.
        named<QComboBox>("cboItemName")->setCurrentIndex(1);
        named<QDateEdit>("dtpFromDate")->setDate(day(1));
        named<QDateEdit>("dtpToDate")->setDate(day(10));
        named<QPushButton>("cmdOK")->click();
        QCOMPARE(named<QComboBox>("cboItemName")->currentText(), QStringLiteral("Cattle Feed"));
        QCOMPARE(list()->topLevelItemCount(), 3);
        // From the opening 4 the balance goes + 2 = 6, - 1 = 5, - 0.5 = 4.5, and the total boxes
        // below hold 2 in and 1 + 0.5 out.
        QCOMPARE(texts(list()->topLevelItem(0)),
                 QStringList({"05-03-2025", "Purchase", "3", "", "2.00", "", "6.00"}));
        QCOMPARE(texts(list()->topLevelItem(1)),
                 QStringList({"05-03-2025", "Sale", "2", "Ram Lal", "", "1.00", "5.00"}));
        QCOMPARE(texts(list()->topLevelItem(2)),
                 QStringList({"06-03-2025", "Sale", "4", "", "", "0.50", "4.50"}));
        QCOMPARE(box("txtOpStock"), QStringLiteral("4.00"));
        QCOMPARE(box("txtTotalIn"), QStringLiteral("2"));
        QCOMPARE(box("txtTotalOut"), QStringLiteral("1.5"));
        QCOMPARE(box("txtBalance"), QStringLiteral("4.50"));
    }

    // The item list opens as the box takes the focus; Enter in it chooses
    // the item under the cursor and the focus goes on to the dates, the
    // list closed for good.
    void choosingTheItemByKeyboard()
    {
        addItem(desk.db(), 1, QStringLiteral("Cattle Feed"), QVariant());
        addItem(desk.db(), 2, QStringLiteral("Bran"), 3);
        screen = std::make_unique<frmItemLedger>(desk.session());
        screen->show();
        screen->activateWindow();
        // A widget has the focus only while its window is the active one, so the focus checks
        // below would fail without this wait.
        QTRY_VERIFY(screen->isActiveWindow());
        auto *items = named<QComboBox>("cboItemName");
        // The focus is put on a date box first so that the item box really gains it on the next
        // line; a widget that already holds the focus gets no focus event, and the list would have
        // no cause to open.
        named<QDateEdit>("dtpToDate")->setFocus(Qt::TabFocusReason);
        items->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(items->view()->isVisible());
        items->view()->setCurrentIndex(items->model()->index(1, 0));
        QTest::keyClick(items->view(), Qt::Key_Return);
        QTRY_VERIFY(named<QDateEdit>("dtpFromDate")->hasFocus());
        QCOMPARE(items->currentText(), QStringLiteral("Cattle Feed"));
        // The wait lets queued events run, so a list that opened again just after closing is
        // caught by the last check.
        QTest::qWait(100);
        QVERIFY(!items->view()->isVisible());
    }

    // Asked for an item no longer listed, the shared window takes the first
    // item of its freshly read list.
    void showLedgerOfAnItemGone()
    {
        addItem(desk.db(), 1, QStringLiteral("Cattle Feed"), 2);
        screen = std::make_unique<frmItemLedger>(desk.session());
        // Stored after the window was built, Bran can be found only if ShowLedger reads the items
        // again. Id 55 matches neither item, so the first one listed is taken, and with no lines
        // its balance is the opening 7.
        addItem(desk.db(), 2, QStringLiteral("Bran"), 7);
        screen->ShowLedger({.id = 55}, day(1), day(10));
        QCOMPARE(named<QComboBox>("cboItemName")->currentText(), QStringLiteral("Bran"));
        QCOMPARE(box("txtBalance"), QStringLiteral("7.00"));
    }

    // Enter and Space must both open the row in hand. The key travels through the table as an int
    // and is turned back into a Qt::Key when it is sent.
    void openingAnEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void openingAnEntry()
    {
        QFETCH(int, key);
        addItem(desk.db(), 1, QStringLiteral("Cattle Feed"), 0);
        addLine(desk.db(), {.id = 4, .type = "Purchase"});
        addLine(desk.db(), {.id = 9, .date = day(6)});
        screen = std::make_unique<frmItemLedger>(desk.session());
        screen->show();
        screen->ShowLedger({.id = 1}, day(1), day(10));
        list()->setFocus();
        list()->setCurrentItem(list()->topLevelItem(1));
        QTest::keyClick(list(), Qt::Key(key));
        // A failed QCOMPARE leaves the function, so first() below is reached only when there is a
        // request to read.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().as<screens::EntryRequest>()->voucherId, qint64(9));
    }

    // Only a capital Y turns the letterhead on; y and Null leave the C1 column empty. The setting
    // is a QVariant so that the last row can bind a real SQL NULL.
    void printing_data()
    {
        QTest::addColumn<QVariant>("printCompanyName");
        QTest::addColumn<QString>("companyName");
        QTest::newRow("Y: with the letterhead")
            << QVariant(QStringLiteral("Y")) << "Shree Dairy Alpur";
        QTest::newRow("y: without") << QVariant(QStringLiteral("y")) << "";
        QTest::newRow("Null: without") << QVariant() << "";
    }
    // The ledger prints through design 10 with its own headings; the print
    // takes the boxes as they read.
    void printing()
    {
        QFETCH(QVariant, printCompanyName);
        QFETCH(QString, companyName);
        desk.db().execute(QStringLiteral("UPDATE Options SET PrintCompanyName = ?"),
                          {printCompanyName});
        // The UPDATE goes straight to the table, so the session reads its options again before the
        // window that prints is built.
        desk.session().reloadOptions();
        // The stored company gives way to a known one, because its name is compared with C1 and
        // its letterhead belongs to the golden text.
        desk.db().execute(QStringLiteral("DELETE FROM Company"));
        desk.db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, City) "
                                         "VALUES ('Shree Dairy Alpur', 'Main Road', 'Alpur')"));
        desk.db().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, PartyCode, AccountName) VALUES (7, 5, 'Ram Lal')"));
        // The opening 10.125 reads 10.12 and the ledger goes on from there: + 2.5 = 12.62, - 1.25
        // = 11.37. The unrounded opening would end at 11.375, so a print that worked the figures
        // out afresh could differ from the boxes.
        addItem(desk.db(), 1, QStringLiteral("Cattle Feed"), 10.125);
        addLine(desk.db(), {.id = 4, .type = "Purchase", .qty = 2.5});
        addLine(desk.db(), {.id = 9, .date = day(6), .qty = 1.25});
        screen = std::make_unique<frmItemLedger>(desk.session());
        screen->ShowLedger({.id = 1}, day(1), day(10));
        named<QPushButton>("cmdPrint")->click();
        QCOMPARE(requests.size(), 1);
        const auto *report = requests.first().as<data::ReportSnapshot>();
        QCOMPARE(report->reportNo, 10);
        const int c1 = report->fields.indexOf(QStringLiteral("C1"));
        QCOMPARE(report->rows.first().value(c1).toString(), companyName);
        // Only the row with the letterhead is laid out and compared, so one golden text serves the
        // whole table; the other rows end with the C1 check.
        if (!companyName.isEmpty()) {
            const platform::report::Document doc = platform::report::layout(
                platform::report::Design::builtIn(10), {report->fields, report->rows});
            testsupport::compareWithGolden(QStringLiteral(STOCK_GOLDEN_DIR),
                                           QStringLiteral("10-itemledger.txt"), doc.dump());
        }
    }

private:
    // Looks in the current window by object name and type together. findChild gives null when
    // either does not match, so a test has to name the widget's own class or a base of it, and
    // screen must be set first.
    template <class W> W *named(const char *name) const
    {
        return screen->findChild<W *>(QLatin1String(name));
    }
    QTreeWidget *list() const { return named<QTreeWidget>("LV1"); }
    QString box(const char *name) const { return named<QLineEdit>(name)->text(); }

    testsupport::CompanyDesk desk;
    std::unique_ptr<frmItemLedger> screen;
    QList<screens::Request> requests;
};

ORVANTA_TEST(TestItemLedger)
#include "tst_itemledger.moc"
