#pragma once

#include "platform/db/database.h"

#include "computed.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>

// Balances are never stored: opening balance (Account.OPBal, signed, Null
// counts as 0) + the account's counted debits - its counted credits in Tran.
// Positive is a debit balance. Each function shows the data layer's error
// box on a failure and then gives no value; none writes anything or opens
// the company file (it uses the file as it is open).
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
// AccountBalanceBefore(from) and AccountBalanceOn(to) read in one walk of
// the account's rows, with the same figures; each is unset where that
// function gives no value.
struct PeriodBalances
{
    std::optional<double> before, on;
};
PeriodBalances AccountBalancesAround(const platform::Database &db, qint64 accountId,
                                     const QDate &from, const QDate &to);

// AccountBalancesAround and AccountBalanceOn of many accounts, for a run over
// a thousand farmers: each statement reads a few hundred accounts, walking
// each one's rows by the ledger index in the order the single-account query
// does, so every figure is the same to the last bit. An account that is not
// in the answer (id 0) has no value. A failure shows the box once and gives
// no value for any account.
QHash<qint64, PeriodBalances> AccountBalancesAroundEach(const platform::Database &db,
                                                        const QList<qint64> &accountIds,
                                                        const QDate &from, const QDate &to);
QHash<qint64, double> AccountBalancesOnEach(const platform::Database &db,
                                            const QList<qint64> &accountIds, const QDate &date);

// The balance at an entry: rows dated on or before the entry's day whose
// VoucherID is lower than the entry's (not higher, with include). A missing
// account or entry is an error: box, no value.
std::optional<double> AccountBalanceAtVoucher(const platform::Database &db, qint64 accountId,
                                              qint64 voucherId, bool include);

// AccountBalanceOn, telling a failure (box shown) apart from no value.
computed::Result AccountBalanceOnResult(const platform::Database &db, qint64 accountId,
                                        const QDate &date);

} // namespace modVoucherModify
