/*
 * Computes an item's stock for a date from its opening quantity and its dated lines, using a new
 * company fixture for each row. Line types decide whether a quantity is added, taken away or
 * ignored, and the two functions under test differ in whether the given day itself counts. The
 * result is an optional: a value, even zero or negative, means the item was found, and an empty
 * one means the lookup failed.
 */
#include "data/itemstock.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using namespace modVoucherModify;

namespace {
// Two consecutive days, so the stock before Day2 must equal the stock on Day1: both are 15 in the
// first test.
const QDate Day1(2024, 2, 28);
const QDate Day2(2024, 2, 29);
} // namespace

class TestItemStock : public QObject
{
    Q_OBJECT

private slots:
    // Opening 10, a purchase of 5 on day 1, a sale of 3 on day 2.
    void purchasesAddSalesTakeAway_data()
    {
        QTest::addColumn<bool>("onTheDay");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("stock");
        // Before Day1 just the opening 10 counts; on Day1 the purchase makes it 15, and on Day2
        // the sale brings it to 10 + 5 - 3 = 12.
        QTest::newRow("before day 1") << false << Day1 << 10.0;
        QTest::newRow("on day 1") << true << Day1 << 15.0;
        QTest::newRow("before day 2") << false << Day2 << 15.0;
        QTest::newRow("on day 2") << true << Day2 << 12.0;
    }
    void purchasesAddSalesTakeAway()
    {
        QFETCH(bool, onTheDay);
        QFETCH(QDate, date);
        QFETCH(double, stock);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.item(1, QStringLiteral("Feed"), 10.0);
        f.line(1, QStringLiteral("Purchase"), 5.0, Day1);
        f.line(1, QStringLiteral("Sale"), 3.0, Day2);
        // A quantity this large would show at once if the sum were not limited to the item asked
        // for.
        f.line(2, QStringLiteral("Purchase"), 1000.0, Day1); // another item
        const auto result =
            onTheDay ? ItemStockOn(f.db(), 1, date) : ItemStockBefore(f.db(), 1, date);
        QCOMPARE(result, std::optional<double>(stock));
    }

    void lineTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("stock");
        // With an opening of 10 and a line of 2, the result tells the direction: 12 added, 8 taken
        // away, 10 ignored.
        QTest::newRow("sale return adds") << QStringLiteral("Sale Return") << 12.0;
        QTest::newRow("production adds") << QStringLiteral("Production") << 12.0;
        QTest::newRow("items receive adds") << QStringLiteral("Items Receive") << 12.0;
        QTest::newRow("purchase return takes") << QStringLiteral("Purchase Return") << 8.0;
        QTest::newRow("consumption takes") << QStringLiteral("Consumption") << 8.0;
        QTest::newRow("party cons takes") << QStringLiteral("Party Cons") << 8.0;
        QTest::newRow("bill lines leave it") << QStringLiteral("Bill") << 10.0;
        QTest::newRow("unknown type leaves it") << QStringLiteral("Gift") << 10.0;
    }
    void lineTypes()
    {
        QFETCH(QString, type);
        QFETCH(double, stock);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.item(1, QStringLiteral("Feed"), 10.0);
        f.line(1, type, 2.0, Day1);
        // The line is dated the day before the date asked for, so only its type can keep it out of
        // the sum.
        QCOMPARE(ItemStockOn(f.db(), 1, Day2), std::optional<double>(stock));
    }

    // Null opening stock and Null quantities count as 0; more sold than held
    // is a negative stock.
    void nullsCountAsZero()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.item(1, QStringLiteral("Feed"), QVariant());
        f.line(1, QStringLiteral("Purchase"), QVariant(), Day1);
        f.line(1, QStringLiteral("Sale"), 4.0, Day1);
        // Opening 0, plus a purchase of 0, less 4 sold gives -4; the day before there are no lines
        // and the result is a real 0, not an empty optional.
        QCOMPARE(ItemStockOn(f.db(), 1, Day1), std::optional<double>(-4.0));
        QCOMPARE(ItemStockBefore(f.db(), 1, Day1), std::optional<double>(0.0));
        QVERIFY(desk.boxes().isEmpty());
    }

    void missingItemIsAnError()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        // No item 42 was created. That is reported with one box and an empty result, so a caller
        // can tell it from a stock of zero.
        QCOMPARE(ItemStockOn(f.db(), 42, Day1), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
        QVERIFY(desk.boxes().first().text.startsWith(
            QLatin1String("Information Message No. : 3021\n")));
    }
};

ORVANTA_TEST(TestItemStock)
#include "tst_itemstock.moc"
