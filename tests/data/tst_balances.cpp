#include "data/balances.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

#include <optional>

using namespace modVoucherModify;

namespace {

enum class Fn
{
    All,
    On,
    Before,
    AtVoucher,
    AtVoucherIncluded
};

const QDate Day(2024, 3, 10);
constexpr qint64 DayVoucher = 12; // an entry of Day

std::optional<double> balance(const platform::Database &db, Fn fn, qint64 accountId,
                              const QDate &date = Day, qint64 voucherId = DayVoucher)
{
    switch (fn) {
    case Fn::All:
        return AccountBalance(db, accountId);
    case Fn::On:
        return AccountBalanceOn(db, accountId, date);
    case Fn::Before:
        return AccountBalanceBefore(db, accountId, date);
    case Fn::AtVoucher:
        return AccountBalanceAtVoucher(db, accountId, voucherId, false);
    case Fn::AtVoucherIncluded:
        return AccountBalanceAtVoucher(db, accountId, voucherId, true);
    }
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(Fn)

class TestBalances : public QObject
{
    Q_OBJECT

private slots:
    // -500 opening, a milk purchase of 300 (credit) and a payment of 1000
    // (debit), all counted by every function at a later entry.
    void openingPlusDebitsMinusCredits_data()
    {
        QTest::addColumn<Fn>("fn");
        QTest::newRow("all rows") << Fn::All;
        QTest::newRow("on a later day") << Fn::On;
        QTest::newRow("before a later day") << Fn::Before;
        QTest::newRow("at a later entry") << Fn::AtVoucher;
    }
    void openingPlusDebitsMinusCredits()
    {
        QFETCH(Fn, fn);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, -500.0);
        f.tran(10, QStringLiteral("C"), 300.0, Day.addDays(-2), 5, QStringLiteral("Milk Purchase"));
        f.tran(10, QStringLiteral("D"), 1000.0, Day.addDays(-1), 6);
        f.voucher(DayVoucher, Day);
        QCOMPARE(balance(f.db(), fn, 10), std::optional<double>(200.0));
        QVERIFY(desk.boxes().isEmpty());
    }

    // A Null opening balance counts as 0 and the postings still count.
    void nullOpeningCountsAsZero_data() { openingPlusDebitsMinusCredits_data(); }
    void nullOpeningCountsAsZero()
    {
        QFETCH(Fn, fn);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, QVariant());
        f.tran(10, QStringLiteral("D"), 75.0, Day.addDays(-1), 6);
        f.voucher(DayVoucher, Day);
        QCOMPARE(balance(f.db(), fn, 10), std::optional<double>(75.0));
        QVERIFY(desk.boxes().isEmpty());
    }

    void noPostingsGivesTheOpeningBalance_data() { openingPlusDebitsMinusCredits_data(); }
    void noPostingsGivesTheOpeningBalance()
    {
        QFETCH(Fn, fn);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 250.5);
        f.voucher(DayVoucher, Day);
        QCOMPARE(balance(f.db(), fn, 10), std::optional<double>(250.5));
    }

    // Rows without an amount or with another side change nothing.
    void nullAmountsAndOtherSidesCountNothing()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 100.0);
        f.tran(10, QStringLiteral("D"), QVariant(), Day, 6);
        f.tran(10, QStringLiteral("C"), QVariant(), Day, 7);
        f.tran(10, QString(), 999.0, Day, 8);
        f.tran(10, QStringLiteral("X"), 999.0, Day, 9);
        QCOMPARE(AccountBalance(f.db(), 10), std::optional<double>(100.0));
        QCOMPARE(AccountBalanceOn(f.db(), 10, Day), std::optional<double>(100.0));
        QVERIFY(desk.boxes().isEmpty());
    }

    void dayBoundaries_data()
    {
        QTest::addColumn<Fn>("fn");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("expected");
        QTest::newRow("on counts the day itself") << Fn::On << Day << 40.0;
        QTest::newRow("before leaves the day out") << Fn::Before << Day << 10.0;
        QTest::newRow("on the day before") << Fn::On << Day.addDays(-1) << 10.0;
        QTest::newRow("before the next day") << Fn::Before << Day.addDays(1) << 40.0;
        QTest::newRow("before the first posting") << Fn::Before << Day.addDays(-1) << 0.0;
    }
    void dayBoundaries()
    {
        QFETCH(Fn, fn);
        QFETCH(QDate, date);
        QFETCH(double, expected);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 0.0);
        f.tran(10, QStringLiteral("D"), 10.0, Day.addDays(-1), 1);
        f.tran(10, QStringLiteral("D"), 30.0, Day, 2);
        f.tran(10, QStringLiteral("D"), 500.0, Day.addDays(1), 3);
        QCOMPARE(balance(f.db(), fn, 10, date), std::optional<double>(expected));
    }

    // A stored day that carries a time of day still belongs to its day.
    void storedTimeOfDayBelongsToItsDay()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 0.0);
        f.db().execute(QStringLiteral("INSERT INTO \"Tran\" (AccountID, DC, Amount, \"Date\") "
                                      "VALUES (10, 'D', 30, '2024-03-10 18:30:00')"));
        QCOMPARE(AccountBalanceOn(f.db(), 10, Day), std::optional<double>(30.0));
        QCOMPARE(AccountBalanceBefore(f.db(), 10, Day), std::optional<double>(0.0));
    }

    // Entries count by day and, within that, by the order they were saved.
    void orderAtAnEntry_data()
    {
        QTest::addColumn<bool>("include");
        QTest::addColumn<double>("expected");
        QTest::newRow("entry itself left out") << false << 1.0;
        QTest::newRow("entry itself included") << true << 3.0;
    }
    void orderAtAnEntry()
    {
        QFETCH(bool, include);
        QFETCH(double, expected);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 0.0);
        f.voucher(DayVoucher, Day);
        f.tran(10, QStringLiteral("D"), 1.0, Day, 10);              // same day, saved before
        f.tran(10, QStringLiteral("D"), 2.0, Day, DayVoucher);      // the entry
        f.tran(10, QStringLiteral("D"), 40.0, Day.addDays(-1), 15); // earlier day, saved after
        f.tran(10, QStringLiteral("D"), 80.0, Day.addDays(1), 11);  // saved before, later day
        QCOMPARE(AccountBalanceAtVoucher(f.db(), 10, DayVoucher, include),
                 std::optional<double>(expected));
    }

    // What each function does with account 0 and with an account that has
    // no row: no value without a box, a balance from an opening of 0, or the
    // error box.
    void missingAccounts_data()
    {
        QTest::addColumn<Fn>("fn");
        QTest::addColumn<qint64>("accountId");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::addColumn<bool>("box");
        const std::optional<double> none;
        QTest::newRow("all rows, account 0") << Fn::All << qint64(0) << none << true;
        QTest::newRow("on, account 0") << Fn::On << qint64(0) << none << false;
        QTest::newRow("before, account 0") << Fn::Before << qint64(0) << none << false;
        QTest::newRow("at entry, account 0") << Fn::AtVoucher << qint64(0) << none << true;
        QTest::newRow("all rows, no row") << Fn::All << qint64(77) << none << true;
        QTest::newRow("on, no row: sums only")
            << Fn::On << qint64(77) << std::optional<double>(-20.0) << false;
        QTest::newRow("before, no row: sums only")
            << Fn::Before << qint64(77) << std::optional<double>(-20.0) << false;
        QTest::newRow("at entry, no row") << Fn::AtVoucher << qint64(77) << none << true;
    }
    void missingAccounts()
    {
        QFETCH(Fn, fn);
        QFETCH(qint64, accountId);
        QFETCH(std::optional<double>, expected);
        QFETCH(bool, box);
        CompanyFixture f;
        f.voucher(DayVoucher, Day);
        f.tran(77, QStringLiteral("C"), 20.0, Day.addDays(-3), 1);
        f.tran(0, QStringLiteral("C"), 20.0, Day.addDays(-3), 2);
        testsupport::ScriptedDesktop desk;
        if (box)
            desk.expectBox();
        QCOMPARE(balance(f.db(), fn, accountId, Day.addDays(1), DayVoucher), expected);
        QCOMPARE(desk.boxes().size(), box ? 1 : 0);
        if (box)
            QVERIFY(desk.boxes().first().text.startsWith(
                QLatin1String("Information Message No. : 3021\n")));
    }

    void entryWithoutARowIsAnError()
    {
        CompanyFixture f;
        f.account(10, 0.0);
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        QCOMPARE(AccountBalanceAtVoucher(f.db(), 10, 999, true), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
    }

    void closedCompanyFileIsAnError_data() { openingPlusDebitsMinusCredits_data(); }
    void closedCompanyFileIsAnError()
    {
        QFETCH(Fn, fn);
        CompanyFixture f;
        f.account(10, 0.0);
        f.session().closeCompany();
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        QCOMPARE(balance(f.db(), fn, 10), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
    }

    void invalidDateIsAnError()
    {
        CompanyFixture f;
        f.account(10, 0.0);
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        QCOMPARE(AccountBalanceOn(f.db(), 10, QDate()), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
    }
};

ORVANTA_TEST(TestBalances)
#include "tst_balances.moc"
