/*
 * Checks the functions that add up an account's balance from its opening amount and its postings,
 * and the monthly sums kept in TranMonthTotal beside those postings. The tests build a new company
 * file with CompanyFixture, store accounts, postings and where needed an entry, and compare the
 * result with a figure worked out by hand or by direct SQL. The helper balance() turns an Fn value
 * into the matching call, so one table of cases can drive several functions. A ScriptedDesktop
 * collects message boxes, because a failure shows as an empty optional and often as a box too.
 */
#include "data/balances.h"
#include "data/schema.h"
#include "platform/core/numbers.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

#include <optional>

using namespace modVoucherModify;

namespace {

// Names the function to call, so that it can be a column in a test table. The two AtVoucher values
// stand for one function with its last argument false or true.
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

// Calls the function that fn names and passes its result on unchanged. Arguments which that
// function doesn't take are dropped: All ignores date and voucherId, On and Before ignore
// voucherId, and the AtVoucher cases ignore date.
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
    // Reached only if fn holds none of the listed values. The empty result then fails against an
    // expected number.
    return std::nullopt;
}

} // namespace

// Lets QVariant hold an Fn, which addColumn and QFETCH need. The macro specialises a Qt template
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fn)

class TestBalances : public QObject
{
    Q_OBJECT

private slots:
    // -500 opening, a milk purchase of 300 (credit) and a payment of 1000
    // (debit), all counted by every function at a later entry.
    void openingPlusDebitsMinusCredits_data()
    {
        // Qt Test runs this first and then the test of the same name without _data, once for each
        // row. Other tests forward to this table, so a row added here runs in them too and must
        // suit their expected values.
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
        // -500 + 1000 - 300 = 200. Both postings lie before Day and have numbers below 12, so the
        // four rows of the table give the same figure.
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
        // The missing opening must be taken as 0 before adding, since Null + 75 is Null in SQL.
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
        // No posting matches, and SUM over no rows is Null in SQL; the result must still be the
        // opening 250.5.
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
        // If such a row were taken for a debit or a credit, the 999 would show at once as 1099 or
        // -899.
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
        // The amounts tell which rows were counted: 10 is the day before alone, 40 is 10 + 30, and
        // 540 would mean that the day after had slipped in.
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
        // Plain SQL puts a time of day into the stored text. As text, a day with a time sorts
        // after the bare day, so a comparison with dates up to the bare day would miss this row.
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
        QTest::newRow("entry itself left out") << false << 801.0;
        QTest::newRow("entry itself included") << true << 803.0;
    }
    void orderAtAnEntry()
    {
        QFETCH(bool, include);
        QFETCH(double, expected);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 0.0);
        f.voucher(DayVoucher, Day);
        // A posting counts only if its day is not after the entry's and its number is below the
        // entry's 12. 40 and 400 fail on the number, 80 on the day, which leaves 1 + 800 = 801, or
        // 803 with the entry's own 2. No two selections of these amounts give the same total, so a
        // wrong result tells which rows were counted.
        f.tran(10, QStringLiteral("D"), 1.0, Day, 10);              // same day, saved before
        f.tran(10, QStringLiteral("D"), 2.0, Day, DayVoucher);      // the entry
        f.tran(10, QStringLiteral("D"), 40.0, Day.addDays(-1), 15); // earlier day, saved after
        f.tran(10, QStringLiteral("D"), 80.0, Day.addDays(1), 11);  // saved before, later day
        // Earlier months: one saved after the entry, one before it.
        f.tran(10, QStringLiteral("D"), 400.0, QDate(2024, 2, 20), 16);
        f.tran(10, QStringLiteral("D"), 800.0, QDate(2024, 1, 15), 5);
        QCOMPARE(AccountBalanceAtVoucher(f.db(), 10, DayVoucher, include),
                 std::optional<double>(expected));
    }

    // The monthly sums the file keeps beside the postings stay the postings'
    // sums through every kind of change, whoever makes it, and the balances
    // read from them are the rows' own: a balance on each day equals the
    // rows added up directly.
    void keptSumsFollowEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing") << QString();
        QTest::newRow("a posting saved") << "INSERT INTO Tran (AccountID, DC, Amount, \"Date\", "
                                            "VoucherID) VALUES (10, 'C', 7.125, '2024-03-01', 30)";
        // Rounding to cents hides the loss of so small an amount: 197.1675 and 197.167 both become
        // 197.17. Only the check of the stored sums can notice it.
        QTest::newRow("lower-case side, time of day")
            << "INSERT INTO Tran (AccountID, DC, Amount, \"Date\", VoucherID) VALUES (10, 'd', "
               "0.0005, '2024-02-29 18:30:00', 31)";
        // One statement with four rows, so the sums must follow row by row. The row without a date
        // counts in the balance of all rows but in no balance on a day.
        QTest::newRow("without date, account, amount or voucher")
            << "INSERT INTO Tran (AccountID, DC, Amount, \"Date\", VoucherID) VALUES (10, 'D', "
               "5, NULL, 32), (NULL, 'D', 5, '2024-03-02', 33), (10, 'C', NULL, '2024-03-02', "
               "34), (10, 'D', 9, '2024-01-02', NULL)";
        QTest::newRow("amount updated")
            << "UPDATE Tran SET Amount = Amount * 3 WHERE VoucherID = 2";
        QTest::newRow("moved to another month")
            << "UPDATE Tran SET \"Date\" = '2023-12-31' WHERE VoucherID = 3";
        QTest::newRow("moved to another account") << "UPDATE Tran SET AccountID = 11 WHERE "
                                                     "VoucherID = 1";
        // Account 10 falls by 2000, once 1000 for the lost debit and once for the new credit.
        QTest::newRow("side turned") << "UPDATE Tran SET DC = 'C' WHERE DC = 'D'";
        QTest::newRow("date taken away") << "UPDATE Tran SET \"Date\" = NULL WHERE VoucherID = 4";
        QTest::newRow("renumbered") << "UPDATE Tran SET VoucherID = 99 WHERE VoucherID = 1";
        QTest::newRow("narration only") << "UPDATE Tran SET ShortNarration = 'x'";
        QTest::newRow("one deleted") << "DELETE FROM Tran WHERE VoucherID = 2";
        QTest::newRow("all deleted") << "DELETE FROM Tran";
    }
    void keptSumsFollowEveryChange()
    {
        QFETCH(QString, change);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, -500.0);
        f.account(11, 0.0);
        f.tran(10, QStringLiteral("D"), 1000.0, QDate(2024, 1, 5), 1);
        f.tran(10, QStringLiteral("C"), 300.333, QDate(2024, 2, 10), 2);
        f.tran(11, QStringLiteral("C"), 0.125, QDate(2024, 2, 11), 3);
        f.tran(10, QStringLiteral("C"), 2.5, QDate(2024, 3, 10), 4);
        if (!change.isEmpty())
            f.db().execute(change);
        // This comes before the balances because it tells whether the triggers alone kept up with
        // the change; false would mean that a kept sum was wrong.
        QVERIFY(schema::checkKeptSums(f.db()));
        for (qint64 account : {10, 11}) {
            // Adds up the rows without the kept sums, as the figure to compare with. The condition
            // narrows the postings only, not the opening balance. ?1 stands in the text twice but
            // is bound once. COALESCE turns the Null of an empty sum into 0.
            const auto rows = [&](const QString &condition) {
                return f.db()
                    .scalar(
                        QStringLiteral("SELECT (SELECT COALESCE(SUM(OPBal), 0) FROM "
                                       "Account WHERE AccountID = ?1)") +
                            QStringLiteral(" + COALESCE((SELECT SUM(CASE WHEN DC = 'D' "
                                           "THEN Amount WHEN DC = 'C' THEN -Amount END) FROM Tran "
                                           "WHERE AccountID = ?1") +
                            condition + QStringLiteral("), 0)"),
                        {account})
                    .toDouble();
            };
            // As set up, account 10 holds -500 + 1000 - 300.333 - 2.5 = 197.167, rounded to
            // 197.17. Account 11 holds -0.125, exactly halfway between two cents, so both sides
            // must also break ties alike.
            QCOMPARE(AccountBalance(f.db(), account),
                     std::optional<double>(numbers::roundHalfEven(rows({}), 2)));
            // Month ends, the first of a month and a day inside one, so that whole and part months
            // both come up. The condition takes dates below the next day, which keeps a row with a
            // time of day on its own day.
            for (const QDate &day : {QDate(2023, 12, 31), QDate(2024, 1, 31), QDate(2024, 2, 1),
                                     QDate(2024, 2, 29), QDate(2024, 3, 10)})
                QCOMPARE(AccountBalanceOn(f.db(), account, day),
                         std::optional<double>(numbers::roundHalfEven(
                             rows(QStringLiteral(" AND \"Date\" < '") +
                                  day.addDays(1).toString(Qt::ISODate) + u'\''),
                             2)));
        }
    }

    // A kept sum that another tool changed is found and set right again; a
    // file of an earlier release gets the sums of the rows it holds.
    void keptSumsAreCheckedAndMadeForOldFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a sum changed") << "UPDATE TranMonthTotal SET Units = Units + 1";
        QTest::newRow("a month lost") << "DELETE FROM TranMonthTotal WHERE Month = '2024-02'";
        QTest::newRow("a bound lowered") << "UPDATE TranMonthTotal SET TopVoucherID = 0";
        QTest::newRow("a month made up")
            << "INSERT INTO TranMonthTotal (AccountID, Month, Units, TopVoucherID) VALUES (10, "
               "'2023-05', 10000, 0)";
        QTest::newRow("the dates' bounds narrowed")
            << "UPDATE TranMonthTotal SET HighDate = '2000-01-01', LowDate = '2100-01-01'";
        QTest::newRow("an earlier release's file")
            << "DROP TRIGGER TranMonthTotal_Insert; DROP TRIGGER TranMonthTotal_Delete; DROP "
               "TRIGGER TranMonthTotal_UpdateFrom; DROP TRIGGER TranMonthTotal_UpdateTo; DROP "
               "TABLE TranMonthTotal";
    }
    void keptSumsAreCheckedAndMadeForOldFiles()
    {
        QFETCH(QString, damage);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 0.0);
        f.voucher(DayVoucher, Day);
        f.tran(10, QStringLiteral("D"), 1.0, QDate(2024, 1, 5), 1);
        f.tran(10, QStringLiteral("D"), 40.0, QDate(2024, 2, 10), 20); // saved after the entry
        f.tran(10, QStringLiteral("D"), 2.0, Day, DayVoucher);
        // The damage comes after the postings, since saving a posting changes the sums again.
        // Splitting at semicolons is enough because no statement has one inside a literal.
        for (const QString &statement : damage.split(u';'))
            f.db().execute(statement);
        // With the table gone, ensureSchema has to make it again with its four triggers and fill
        // it from the rows already stored.
        if (damage.contains(u"DROP")) {
            const schema::EnsureResult added =
                schema::ensureSchema(f.db(), schema::DataFile::Company);
            QCOMPARE(added.addedTables, QStringList{QStringLiteral("TranMonthTotal")});
            QCOMPARE(added.addedTriggers.size(), 4);
        } else {
            // The check both reports and repairs: it returns false for the damaged sums, and true
            // when asked again below.
            QVERIFY(!schema::checkKeptSums(f.db()));
        }
        QVERIFY(schema::checkKeptSums(f.db()));
        // 1 + 40 + 2 = 43 over all rows. At entry 12 the 40 drops out because its number 20 is
        // higher, and the entry's own 2 is left out, so 1 remains.
        QCOMPARE(AccountBalance(f.db(), 10), std::optional<double>(43.0));
        QCOMPARE(AccountBalanceAtVoucher(f.db(), 10, DayVoucher, false),
                 std::optional<double>(1.0));
        QVERIFY(desk.boxes().isEmpty());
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
        // The posting on account 0 shows that its empty result isn't for want of postings. The one
        // on 77 gives 0 - 20 = -20 where a missing opening is taken as 0.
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
        // The account is there and only entry 999 isn't, so the failure comes from the entry. The
        // result is empty, not 0.
        QCOMPARE(AccountBalanceAtVoucher(f.db(), 10, 999, true), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
    }

    void closedCompanyFileIsAnError_data() { openingPlusDebitsMinusCredits_data(); }
    void closedCompanyFileIsAnError()
    {
        QFETCH(Fn, fn);
        CompanyFixture f;
        f.account(10, 0.0);
        // Closed only after the account was stored, so the account isn't what is missing.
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
        // A default QDate is invalid. That is an error with a box, unlike account 0, which the
        // same function answers with an empty result and no box.
        QCOMPARE(AccountBalanceOn(f.db(), 10, QDate()), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
    }
};

// The moc file below has to come after the class, because its code needs the full definition of
// the Q_OBJECT class in this source file.
ORVANTA_TEST(TestBalances)
#include "tst_balances.moc"
