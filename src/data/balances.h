#pragma once

#include "platform/core/numbers.h"
#include "platform/db/database.h"

#include "computed.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>

// A balance is opening balance (Account.OPBal, signed, Null counts as 0) +
// the account's counted debits - its counted credits in Tran, added up
// exactly (numbers::ExactSum). Positive is a debit balance. The rows are
// read from the months the engine keeps summed beside them (TranMonthTotal,
// kept by the file's own triggers) and the rows of the last month, so a
// balance costs the same in the fifth year as in the first. The functions
// that give a double give the figure: the exact sum rounded to the paisa
// once, so every screen, print and message shows one balance. Each function
// shows the data layer's error box on a failure and then gives no value;
// none writes anything or opens the company file (it uses the file as it is
// open).
namespace modVoucherModify {

// Every Tran row of the account. A missing account (id 0 included) is an
// error: box, no value.
std::optional<double> AccountBalance(const platform::Database &db, qint64 accountId);
// Rows dated on or before the day. Account 0 gives no value and no box; a
// missing account has an opening balance of 0.
std::optional<double> AccountBalanceOn(const platform::Database &db, qint64 accountId,
                                       const QDate &date);
// Rows dated before the day; otherwise as AccountBalanceOn.
std::optional<double> AccountBalanceBefore(const platform::Database &db, qint64 accountId,
                                           const QDate &date);

// The balance at an entry: rows dated on or before the entry's day whose
// VoucherID is lower than the entry's (not higher, with include). A missing
// account or entry is an error: box, no value.
std::optional<double> AccountBalanceAtVoucher(const platform::Database &db, qint64 accountId,
                                              qint64 voucherId, bool include);

} // namespace modVoucherModify

namespace data {

// AccountBalanceOn as the exact sum, for a caller that adds more to it (a
// running balance). Account 0 is 0, with no box; a failure shows its box and
// gives no value.
std::optional<numbers::ExactSum> ExactBalanceOn(const platform::Database &db, qint64 accountId,
                                                const QDate &date);
// AccountBalanceBefore(from) and AccountBalanceOn(to) read in one walk of
// the account's rows, as exact sums whose figures are theirs; each is unset
// where that function gives no value.
struct PeriodBalances
{
    std::optional<numbers::ExactSum> before, on;
};
PeriodBalances AccountBalancesAround(const platform::Database &db, qint64 accountId,
                                     const QDate &from, const QDate &to);

// AccountBalancesAround and AccountBalanceOn of many accounts, for a run over
// a thousand farmers, as exact sums: each statement reads a few hundred
// accounts, and exact sums make every figure the single routine's. An
// account that is not in the answer (id 0) has no value. A failure shows the
// box once and gives no value for any account.
QHash<qint64, PeriodBalances> AccountBalancesAroundEach(const platform::Database &db,
                                                        const QList<qint64> &accountIds,
                                                        const QDate &from, const QDate &to);
QHash<qint64, numbers::ExactSum> AccountBalancesOnEach(const platform::Database &db,
                                                       const QList<qint64> &accountIds,
                                                       const QDate &date);
// AccountBalance of many accounts (every row, whatever its date), read the
// same way; a missing account has no value.
QHash<qint64, numbers::ExactSum> AccountBalancesEach(const platform::Database &db,
                                                     const QList<qint64> &accountIds);

// AccountBalancesAroundEach for a run that posts to the accounts as it goes
// and asks for their balances a group at a time (the farmer bill run): each
// group is read when it is asked for, so it holds the run's postings so far.
class PeriodBalancesAhead
{
public:
    PeriodBalancesAhead(const platform::Database &db, const QList<QList<qint64>> &groups,
                        const QDate &from, const QDate &to, const QDate &postedOn);
    ~PeriodBalancesAhead();
    PeriodBalancesAhead(const PeriodBalancesAhead &) = delete;
    PeriodBalancesAhead &operator=(const PeriodBalancesAhead &) = delete;

    // The balances of the accounts of groups[group], as
    // AccountBalancesAroundEach gives them at the call (with the same box on
    // a failure).
    QHash<qint64, PeriodBalances> groupBalances(qsizetype group);

private:
    platform::Database m_db;
    QList<QList<qint64>> m_groups;
    QDate m_from, m_to;
};

// AccountBalanceOn, telling a failure (box shown) apart from no value.
computed::Result AccountBalanceOnResult(const platform::Database &db, qint64 accountId,
                                        const QDate &date);

// A stored amount in SQL as numbers::ExactSum::of takes it, in
// ten-thousandths: SUM over it is an exact sum (CASE ... END inside the SUM
// keeps to the rows of one kind). The WHERE of a statement is not touched,
// so its plan stays the index walk it was.
QString UnitsSql(QStringView column);
// A posting's amount in those units as it counts in a balance: plus for a
// debit, minus for a credit, Null for a row on neither side. row names the
// row ("NEW" in a trigger), or is empty for the statement's own table.
QString SignedUnitsSql(QStringView row = {});
// Such a SUM read back; Null (no rows) is 0.
numbers::ExactSum SumOf(const QVariant &sum);

// The side a zero balance is shown on: screens differ in it.
enum class ZeroSide
{
    Debit,
    Credit,
};

// A balance as the screens show it: its size rounded half to even to two
// decimals and written "0.00", then " Dr." for a debit, " Cr." for a credit,
// one that shows as zero on the side given.
QString BalanceText(double balance, ZeroSide zero);
QString BalanceText(const numbers::ExactSum &balance, ZeroSide zero);

} // namespace data
