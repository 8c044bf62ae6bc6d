/*
 * Checks how gross and net profit are worked out from account balances on a given day, and what a
 * caller gets when a part cannot be read. Balances in the trading groups and the groups below them
 * give the gross figure, the closing stock is taken off it, and accounts in the other groups below
 * 9 then turn it into the net figure. Each test fills its own CompanyFixture, several of them
 * starting from tradingYear, whose gross profit is 2000. A ScriptedDesktop records the message
 * boxes, so that a silent empty value and a reported failure can be told apart.
 */
#include "data/profit.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using namespace modVoucherModify;

namespace {

// The day all profits here are asked for, and so the last day whose postings count.
const QDate YearEnd(2025, 3, 31);

// The template's groups: 22..26 directly under 9. Adds a group under 22 and
// one under a group under 9 that is not a trading group, and trading
// balances of -5000 (sales) and 3000 (purchases).
void tradingYear(CompanyFixture &f)
{
    f.group(30, 22); // under a trading group
    f.group(40, 9);  // other profit group
    f.group(41, 40); // two levels under 9
    // A negative balance is a credit, so the gross profit is 5000 - 3000 = 2000, the base of the
    // expected figures below. The purchases sit in 30, one level under 22, so even this figure
    // depends on nested groups being followed.
    f.account(100, -5000.0, 22, QStringLiteral("Sales"));
    f.account(101, 3000.0, 30, QStringLiteral("Purchases"));
}

} // namespace

class TestProfit : public QObject
{
    Q_OBJECT

private slots:
    // The expected gross is 2000 minus the stock value where there is one: 150 gives 1850, and
    // -1000 gives 3000. An empty stock value is a valid answer here, not an error, and leaves the
    // 2000 as it is.
    void stockValue_data()
    {
        QTest::addColumn<QString>("valuation");
        QTest::addColumn<QString>("side");
        QTest::addColumn<std::optional<double>>("stock");
        QTest::addColumn<double>("gross");
        QTest::newRow("no valuation")
            << QString() << QString() << std::optional<double>() << 2000.0;
        QTest::newRow("automatic sums opening values")
            << QStringLiteral("Automatic") << QString() << std::optional<double>(150.0) << 1850.0;
        QTest::newRow("manual debit") << QStringLiteral("Manual") << QStringLiteral("D")
                                      << std::optional<double>(1000.0) << 1000.0;
        QTest::newRow("manual credit") << QStringLiteral("Manual") << QStringLiteral("C")
                                       << std::optional<double>(-1000.0) << 3000.0;
        QTest::newRow("manual other side")
            << QStringLiteral("Manual") << QStringLiteral("X") << std::optional<double>() << 2000.0;
        QTest::newRow("valuation compared exactly")
            << QStringLiteral("automatic") << QString() << std::optional<double>() << 2000.0;
    }
    void stockValue()
    {
        QFETCH(QString, valuation);
        QFETCH(QString, side);
        QFETCH(std::optional<double>, stock);
        QFETCH(double, gross);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        tradingYear(f);
        f.valuation(valuation);
        // For the automatic valuation the last arguments add up to 100 + 50 + 0 = 150.
        f.item(1, QStringLiteral("Feed"), 0.0, 100.0);
        f.item(2, QStringLiteral("Salt"), 0.0, 50.0);
        f.item(3, QStringLiteral("Mineral"), 0.0, QVariant()); // counts as 0
        // Account 2 holds 1000 in every row and just its side changes, so the automatic row also
        // shows that this balance is ignored when the items are summed.
        f.db().execute(
            QStringLiteral("UPDATE Account SET OPBal = 1000, DC = ? WHERE AccountID = 2"), {side});
        QCOMPARE(ClosingStockValue(f.db()), stock);
        QCOMPARE(GrossProfitOn(f.db(), YearEnd), std::optional<double>(gross));
        QVERIFY(desk.boxes().isEmpty());
    }

    // A debit lowers the 2000 and a credit raises it, so 500 gives 1500 or 2500 depending on its
    // sign.
    void netProfit_data()
    {
        QTest::addColumn<qint64>("group");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("profit");
        QTest::newRow("debit under a group under 9") << qint64(40) << 500.0 << 1500.0;
        QTest::newRow("credit under a group under 9") << qint64(40) << -500.0 << 2500.0;
        QTest::newRow("two levels under 9") << qint64(41) << 500.0 << 1500.0;
        QTest::newRow("group 9 itself is not counted") << qint64(9) << 500.0 << 2000.0;
        // Group 30 lies under trading group 22 and also two levels under 9. Taking its 500 off in
        // both steps would give 1000 instead of 1500.
        QTest::newRow("under a trading group counts once") << qint64(30) << 500.0 << 1500.0;
        QTest::newRow("outside the profit groups") << qint64(1) << 500.0 << 2000.0;
    }
    void netProfit()
    {
        QFETCH(qint64, group);
        QFETCH(double, balance);
        QFETCH(double, profit);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        tradingYear(f);
        f.account(200, balance, group);
        QCOMPARE(NetProfitOn(f.db(), YearEnd), std::optional<double>(profit));
    }

    void lossCarriesThrough()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        // A lone debit of 300 has no income against it, so the result must stay negative rather
        // than stop at zero, and the net profit must start from that loss.
        f.account(100, 300.0, 23);
        QCOMPARE(GrossProfitOn(f.db(), YearEnd), std::optional<double>(-300.0));
        QCOMPARE(NetProfitOn(f.db(), YearEnd), std::optional<double>(-300.0));
    }

    // Balances are taken on the day: postings after it do not count.
    void balancesOnTheDay()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(100, 0.0, 22);
        f.tran(100, QStringLiteral("C"), 700.0, YearEnd);
        // Counting this posting too would give 1600.
        f.tran(100, QStringLiteral("C"), 900.0, YearEnd.addDays(1));
        QCOMPARE(GrossProfitOn(f.db(), YearEnd), std::optional<double>(700.0));
    }

    // A Null opening balance counts as 0 instead of stopping the profit.
    void nullOpeningBalanceCountsAsZero()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        tradingYear(f);
        // The balance is 0 + 100 debit, which takes the net profit from 2000 to 1900.
        f.account(200, QVariant(), 40);
        f.tran(200, QStringLiteral("D"), 100.0, YearEnd);
        QCOMPARE(NetProfitOn(f.db(), YearEnd), std::optional<double>(1900.0));
        QVERIFY(desk.boxes().isEmpty());
    }

    // A profit the year change would carry is never built from parts that
    // failed: one box, no value.
    void failedPartFailsTheWhole_data()
    {
        QTest::addColumn<bool>("net");
        QTest::newRow("gross") << false;
        QTest::newRow("net") << true;
    }
    void failedPartFailsTheWhole()
    {
        QFETCH(bool, net);
        CompanyFixture f;
        tradingYear(f);
        f.valuation(QStringLiteral("Manual"));
        // A manual valuation reads account 2, so without that row the stock value fails. An
        // unknown side in stockValue, by contrast, gives no value and no box.
        f.db().execute(QStringLiteral("DELETE FROM Account WHERE AccountID = 2"));
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        QCOMPARE(net ? NetProfitOn(f.db(), YearEnd) : GrossProfitOn(f.db(), YearEnd),
                 std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
    }

    void failedBalanceFailsTheWhole()
    {
        CompanyFixture f;
        tradingYear(f);
        // Every balance of the trading accounts now fails.
        f.db().execute(QStringLiteral("DROP TABLE \"Tran\""));
        // Both tables have to go for the balances to fail.
        f.db().execute(QStringLiteral("DROP TABLE TranMonthTotal"));
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        QCOMPARE(NetProfitOn(f.db(), YearEnd), std::optional<double>());
        // Accounts 100 and 101 both have failing balances, so a count of 1 rules out one box per
        // account.
        QCOMPARE(desk.boxes().size(), 1);
    }

    void missingGroupsTableIsAnError()
    {
        CompanyFixture f;
        // A missing table must not pass for a company that has no groups to add up.
        f.db().execute(QStringLiteral("DROP TABLE AccountsGroup"));
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        QCOMPARE(GrossProfitOn(f.db(), YearEnd), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
    }
};

ORVANTA_TEST(TestProfit)
#include "tst_profit.moc"
