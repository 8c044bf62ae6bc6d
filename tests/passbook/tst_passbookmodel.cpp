/*
 * Checks the pass book's figures without a form, by storing known rows and comparing what
 * ReadPassBook returns. Most tests share the rows of statement(), which puts entries inside and
 * outside the period, and read them for one farmer in summary or detail mode. Milk tables, item
 * sections, panel and ledger all come from that one call, so a change to the shared rows moves
 * expected values in several tests. Amounts such as 0.125 and 10.375 are exact in binary, which
 * makes the rounding of ties predictable.
 */
#include "passbookfixture.h"

#include "passbook/passbookmodel.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using namespace passbooktest;
using passbook::PassBook;

namespace {

// Entries of the 5th count as inside the period. The shared rows place others on the 4th and the
// 11th to prove that both ends cut off.
const QDate From = day(5);
const QDate To = day(10);

// The farmer's period: milk bought on two days (two buffalo pourings in one
// morning, a cow evening, a buffalo evening two days later), milk sold, cash
// and items, and a posting before the period.
void statement(CompanyFixture &f)
{
    // Opening balance of the account, on the debit side. With the debit of 234.5 on the 2nd it
    // makes the old balance of 1234.50 Dr.
    f.account(7, 1000.0);
    const platform::Database &db = f.db();
    addMilk(db, {.id = 1, .clr = 28});
    addMilk(db, {.id = 2,
                 .vchNo = 2,
                 .qty = 5,
                 .fat = 7,
                 .clr = 30,
                 .fatKg = 0.35,
                 .snfKg = 0.45,
                 .rate = 42,
                 .amount = 210});
    addMilk(db, {.id = 3,
                 .shift = QStringLiteral("Evening"),
                 .milkType = QStringLiteral("Cow"),
                 .qty = 3.25,
                 .fat = 4,
                 .clr = 27,
                 .fatKg = 0.13,
                 .snfKg = 0.27,
                 .rate = 30,
                 .amount = 97.5});
    // The quantity and amount end in exact halves of a cent, one rounding down to 10.12 and the
    // other up to 10.38. The zero CLR must still print as 0.00, not as an empty cell.
    addMilk(db, {.id = 4,
                 .date = day(7),
                 .shift = QStringLiteral("Evening"),
                 .qty = 10.125,
                 .fat = 5,
                 .clr = 0,
                 .fatKg = 0.5,
                 .snfKg = 0.8,
                 .rate = 1,
                 .amount = 10.375});
    addMilk(db, {.id = 5,
                 .type = QStringLiteral("Milk Sale"),
                 .date = day(6),
                 .milkType = QStringLiteral("Cow"),
                 .qty = 2,
                 .rate = 45,
                 .amount = 90});
    addMilk(db, {.id = 6, .date = day(4)}); // before the period
    addMilk(db, {.id = 8, .accountId = 8}); // another farmer
    addItem(db, 30, QStringLiteral("Sale"), day(5), 12, QStringLiteral("Feed"), 2.5, 1234.5,
            3086.25);
    // Voucher 32 carries the lower bill number 11 but is stored after bill 12, so the item list
    // has to sort by bill and not by insertion.
    addItem(db, 32, QStringLiteral("Sale"), day(5), 11, QStringLiteral("Salt"), 1, 0.125, 0.125);
    addItem(db, 33, QStringLiteral("Sale"), day(6), 13, QStringLiteral("Salt"), 0.125, 1, 0.125);
    addItem(db, 31, QStringLiteral("Purchase"), day(8), 4, QStringLiteral("Bran"), 1, 300, 300);
    addItem(db, 34, QStringLiteral("Sale"), day(11), 14, QStringLiteral("Late"), 1, 1, 1);
    // One day after the period ends, so it must be missing from the sales and their total.
    f.tran(7, QStringLiteral("D"), 234.5, day(2), 39);
    // These calls feed the ledger, and the balances move only through them. Milk and the small
    // Salt sales have no such call and leave the closing balance alone.
    f.tran(7, QStringLiteral("D"), 500.0, day(5), 40, QStringLiteral("Payment"));
    f.tran(7, QStringLiteral("D"), 100.0, day(6), 41, QStringLiteral("Combined Payment"));
    // A debit, but not of a payment type: it counts in the closing balance and not in the cash
    // payments. The "Bill" credit below does the same on the receipt side.
    f.tran(7, QStringLiteral("D"), 50.0, day(6), 42, QStringLiteral("Commission"));
    f.tran(7, QStringLiteral("C"), 200.0, day(8), 43, QStringLiteral("Receipt"));
    f.tran(7, QStringLiteral("C"), 999.0, day(9), 44, QStringLiteral("Bill"));
    f.tran(7, QStringLiteral("D"), 3086.25, day(5), 30, QStringLiteral("Sale"));
    f.tran(7, QStringLiteral("C"), 300.0, day(8), 31, QStringLiteral("Purchase"));
}

// Builds the farmer by hand, so ReadPassBook can be tested without a lookup. The code is the id
// plus 100, in line with the 107 that the lookup test finds for account 7.
passbook::Farmer farmer(qint64 id)
{
    return {id, QString::number(id + 100), QStringLiteral("Farmer %1").arg(id),
            QStringLiteral("print %1").arg(id), QString()};
}

// The cells of a table's lines, '|' between them.
QStringList lines(const passbook::MilkTable &table, const QList<int> &cells)
{
    // Each index must be below the number of cells in a line, as at() does not accept one out of
    // range.
    QStringList out;
    for (const passbook::MilkLine &line : table.lines) {
        QStringList picked;
        for (int c : cells)
            picked << line.cells.at(c);
        out << picked.join(u'|');
    }
    return out;
}

// Comparing every column also catches a value that lands in a cell meant to be empty.
QList<int> allCells()
{
    QList<int> cells;
    for (int c = 0; c < passbook::MilkColumns; ++c)
        cells << c;
    return cells;
}

} // namespace

class TestPassBookModel : public QObject
{
    Q_OBJECT

private slots:
    // One line per date and milk type, with the morning in cells 2 to 7, the evening in 8 to 13
    // and the day's totals in 14 and 15. The plain mean makes the first rate (40 + 42) / 2 =
    // 41.00, where weighting by litres would give 40.67.
    void summaryLinesPerDayAndMilkType()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        const PassBook book = passbook::ReadPassBook(f.db(), farmer(7), From, To, false);
        QCOMPARE(lines(book.purchases, allCells()),
                 (QStringList{
                     // Sums, and plain means of FAT, rate and CLR; no evening.
                     "05-04-24|BM|15.00|6.50|41.00|0.95|1.30|610.00||||||"
                     "|15.00|610.00|29.00||",
                     "05-04-24|CM|||||||3.25|4.00|30.00|0.13|0.27|97.50|3.25|97.50||27.00|",
                     // Ties go to the even digit.
                     "07-04-24|BM|||||||10.12|5.00|1.00|0.50|0.80|10.38|10.12|10.38||0.00|",
                 }));
        // The sale is kept out of the purchases although both kinds of entry sit in the same
        // table.
        QCOMPARE(lines(book.sales, {0, 1, 2, 7, 14, 15}),
                 QStringList{"06-04-24|CM|2.00|90.00|2.00|90.00"});
        QCOMPARE(book.purchases.lines.first().date, day(5));
        // Zero means that the line has no single entry to open. This one sums entries 1 and 2.
        QCOMPARE(book.purchases.lines.first().entryToOpen(), qint64(0));
        QCOMPARE(book.periodText(), QStringLiteral("05-04-24 To 10-04-24"));
    }

    void panelWithRows()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        const passbook::Panel p = passbook::ReadPassBook(f.db(), farmer(7), From, To, true).panel;
        // 10 + 5 + 3.25 + 10.125 = 28.375, a tie that goes to the even digit 8. The amount,
        // 717.875, rounds the same way.
        QCOMPARE(p.purchaseQty, QStringLiteral("28.38"));
        QCOMPARE(p.purchaseAmount, QStringLiteral("717.88"));
        // 717.875 / 28.375 = 25.2996, taken from the unrounded sums. This differs from the plain
        // mean used in the summary lines.
        QCOMPARE(p.averageRate, QStringLiteral("25.30")); // amount over litres
        QCOMPARE(p.fatKg, QStringLiteral("1.58"));
        QCOMPARE(p.snfKg, QStringLiteral("2.37"));
        // (60 + 35 + 13 + 50.625) / 28.375 = 5.590.
        QCOMPARE(p.averageFat, QStringLiteral("5.59")); // weighted by litres
        QCOMPARE(p.averageSnf, QStringLiteral("8.50"));
        // 500 from "Payment" plus 100 from "Combined Payment".
        QCOMPARE(p.cashPayment, QStringLiteral("600.00"));
        QCOMPARE(p.cashReceipt, QStringLiteral("200.00"));
        // 3086.25 + 0.125 + 0.125. Adding the rounded lines would lose a cent.
        QCOMPARE(p.stockSale, QStringLiteral("3086.50"));
        QCOMPARE(p.itemsBought, QStringLiteral("300.00"));
        QCOMPARE(p.milkSold, QStringLiteral("90.00"));
        QCOMPARE(p.saleQty, QStringLiteral("2.00"));
        QCOMPARE(p.saleAmount, QStringLiteral("90.00"));
        QCOMPARE(p.oldBalance, QStringLiteral("1234.50 Dr."));
        // 1234.50 + (500 + 100 + 50 + 3086.25) - (200 + 999 + 300) = 3471.75.
        QCOMPARE(p.closingBalance, QStringLiteral("3471.75 Dr."));
    }

    void panelWithoutRows()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        // The opening balance is Null here, and both balances must still read 0.00 Dr.
        f.account(9, QVariant());
        const passbook::Panel p = passbook::ReadPassBook(f.db(), farmer(9), From, To, false).panel;
        // The six sums of the milk tables print a zero, unlike the fields checked after them, so
        // the two groups must not be formatted alike.
        QCOMPARE((QStringList{p.purchaseQty, p.purchaseAmount, p.fatKg, p.snfKg, p.saleQty,
                              p.saleAmount}),
                 QStringList(6, QStringLiteral("0.00")));
        // Sums without rows and averages without litres stay empty.
        QCOMPARE((QStringList{p.averageRate, p.averageFat, p.averageSnf, p.cashPayment,
                              p.cashReceipt, p.stockSale, p.itemsBought, p.milkSold}),
                 QStringList(8, QString()));
        QCOMPARE(p.oldBalance, QStringLiteral("0.00 Dr."));
        QCOMPARE(p.closingBalance, QStringLiteral("0.00 Dr."));
    }

    // In detail mode the n-th morning entry of a date shares a line with its n-th evening entry,
    // whatever their milk types: B-1 stands beside C-9. Each shift is sorted by milk type and then
    // voucher number, which gives B-1, B-5, C-2. Totals are added across the line, as in 12.5 +
    // 3.25 = 15.75.
    void detailLinesPairTheShifts()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(7, 0.0);
        const platform::Database &db = f.db();
        addMilk(db, {.id = 11, .vchNo = 5, .qty = 10, .amount = 450});
        addMilk(db,
                {.id = 12, .vchNo = 2, .milkType = QStringLiteral("Cow"), .qty = 1, .amount = 40});
        addMilk(db, {.id = 13, .vchNo = 1, .qty = 12.5, .amount = 450});
        addMilk(db, {.id = 14,
                     .vchNo = 9,
                     .shift = QStringLiteral("Evening"),
                     .milkType = QStringLiteral("Cow"),
                     .qty = 3.25,
                     .amount = 120.5});
        addMilk(db, {.id = 15,
                     .date = day(6),
                     .vchNo = 3,
                     .shift = QStringLiteral("Evening"),
                     .qty = 2,
                     .amount = 80});
        // Neither morning nor evening: the date still gets a line, but its cells stay empty and
        // its totals are 0.
        addMilk(db, {.id = 16, .date = day(7), .vchNo = 4, .shift = QStringLiteral("Night")});
        const PassBook book = passbook::ReadPassBook(db, farmer(7), From, To, true);
        QCOMPARE(lines(book.purchases, {0, 1, 2, 7, 8, 13, 14, 15, 18}),
                 (QStringList{
                     "05-04-24|B-1|12.50|450.00|3.25|120.50|15.75|570.5|C-9",
                     "|B-5|10.00|450.00|||10|450|",
                     "|C-2|1.00|40.00|||1|40|",
                     "06-04-24||||2.00|80.00|2|80|B-3",
                     "07-04-24||||||0|0|",
                 }));
        QList<qint64> opened, dated;
        for (const passbook::MilkLine &line : book.purchases.lines)
            opened << line.entryToOpen();
        // The first line holds entries 13 and 14, and the morning one wins. With no morning entry
        // the evening one is opened (15), and the Night line gives 0.
        QCOMPARE(opened, (QList<qint64>{13, 11, 12, 15, 0}));
        // Further lines of a date keep the date they belong to.
        QCOMPARE(book.purchases.lines.at(2).date, day(5));
        // 12.5 + 10 + 1 + 3.25 + 2 = 28.75.
        QCOMPARE(book.purchases.litres, 28.75); // the entries placed, not the Night one
    }

    // Headings, rules and totals are rows of the same list as the items, so positions in it count
    // them too. Each section is sorted by date, then bill number.
    void itemSections()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        const PassBook book = passbook::ReadPassBook(f.db(), farmer(7), From, To, false);
        QStringList rows;
        for (const passbook::ItemRow &row : book.items)
            rows << row.cells.join(u'|');
        // The printed amounts 0.12 + 3,086.25 + 0.12 make 3,086.49, while the total reads 3,086.50
        // because it adds the stored values.
        QCOMPARE(rows, (QStringList{
                           "||----SALES-----||||",
                           "05-04-24|11|Salt|1|0.12|0.12|",
                           "05-04-24|12|Feed|2.5|1,234.50|3,086.25|",
                           "06-04-24|13|Salt|0.125|1.00|0.12|",
                           "|||||-------------|",
                           "||   Total Sale|||3,086.50|",
                           "|||||=========|",
                           "||----PURCHASE-----||||",
                           "08-04-24|4|Bran|1|300.00|300.00|",
                           "|||||-------------|",
                           "||   Total Purchase|||300.00|",
                           "|||||=========|",
                       }));
        // Index 2 is the Feed line, after the heading and Salt. The id comes from the voucher, not
        // from the bill number 12.
        QCOMPARE(book.items.at(2).voucherId, qint64(30));
    }

    void ledgerOfThePeriod()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        const PassBook book = passbook::ReadPassBook(f.db(), farmer(7), From, To, false);
        QVERIFY(book.ledger.ok);
        QCOMPARE(book.ledger.openingText + book.ledger.openingSide, QStringLiteral("1234.50Dr."));
        // Eight postings are stored, but the one of the 2nd is before the period and goes into the
        // opening balance instead.
        QCOMPARE(book.ledger.rows.size(), 7);
        // Voucher 30 comes before the payment of the same day, although that was stored first. Its
        // text is built from the item line, with no thousands separator in the price.
        QCOMPARE(book.ledger.rows.at(0).particulars, QStringLiteral("Feed () 2.5 x 1234.50"));
        // The ledger and the panel must agree on the closing balance, so one cannot change without
        // the other.
        QCOMPARE(book.ledger.closingText, book.panel.closingBalance);
    }

    void groupedMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << 12.5 << "12.50";
        QTest::newRow("thousands") << 3086.25 << "3,086.25";
        QTest::newRow("millions") << 1234567.125 << "1,234,567.12";
        QTest::newRow("negative") << -1234.5 << "-1,234.50";
        // 999.995 x 100 gives 99999.5, halfway between 99999 and the even 100000. Rounding has to
        // come before grouping, as it adds the digit that needs the comma.
        QTest::newRow("a tie of the product goes to even") << 999.995 << "1,000.00";
    }
    void groupedMoney()
    {
        QFETCH(double, value);
        QTEST(passbook::GroupedMoney(value), "text");
    }

    // The lookup goes by the number at the start of the text, so leading zeros and trailing
    // letters do not matter, while text without a leading number finds nobody.
    void farmerByCode()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(7, 0.0); // code 107
        for (const QString &code :
             {QStringLiteral("107"), QStringLiteral("0107"), QStringLiteral("107abc")}) {
            const auto found = passbook::FindFarmerByCode(f.db(), code);
            QVERIFY(found);
            QCOMPARE(found->accountId, qint64(7));
            QCOMPARE(found->code, code); // as typed
            QCOMPARE(found->name, QStringLiteral("Farmer 7"));
        }
        QVERIFY(!passbook::FindFarmerByCode(f.db(), QStringLiteral("abc")));
        // A farmer found by id has no typed text to keep, so the code is the stored one.
        QCOMPARE(passbook::FarmerById(f.db(), 7)->code, QStringLiteral("107"));
    }
};

ORVANTA_TEST(TestPassBookModel)
#include "tst_passbookmodel.moc"
