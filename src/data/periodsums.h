#pragma once

#include "platform/core/numbers.h"
#include "platform/db/database.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>

// One farmer's Tran postings of a period (both days included), by side,
// added up exactly (numbers::ExactSum); a double is the exact sum's figure.
// The opening balance is not part of any sum; no posting gives 0. On a failure
// the error box (information icon) is shown and there is no value, which the
// caller's arithmetic takes as 0.
namespace modVoucherModify {

// Credits ("C"), of any kind.
std::optional<double> PeriodCredits(const platform::Database &db, qint64 accountId,
                                    const QDate &from, const QDate &to);
// Debits ("D") other than commission.
std::optional<double> PeriodDebits(const platform::Database &db, qint64 accountId,
                                   const QDate &from, const QDate &to);
// Commission debits ("D" with TranType "Commission").
std::optional<double> PeriodCommission(const platform::Database &db, qint64 accountId,
                                       const QDate &from, const QDate &to);

} // namespace modVoucherModify

namespace data {

// The three sums of many accounts, for a run over a thousand farmers, as
// exact sums whose figures are the single-account functions': each statement
// reads a few hundred accounts on the ledger index. An account without
// postings in the period has three zeros; id 0 is left out. A failure shows
// the box once and gives no figures at all.
struct PeriodSums
{
    numbers::ExactSum credits, debits, commission;
};
QHash<qint64, PeriodSums> PeriodSumsEach(const platform::Database &db,
                                         const QList<qint64> &accountIds, const QDate &from,
                                         const QDate &to);

// The statement's period sums of the farmer: each one sum of the rows of
// its kind dated in the period, unset (not 0) when the farmer has no such
// row; a Null amount in a row counts as 0. Each is the exact sum's figure. Throws
// platform::DbError; no box.
struct StatementSums
{
    std::optional<double> cashPayment;   // Tran "D", "Payment" or "Combined Payment"
    std::optional<double> cashReceipt;   // Tran "C", "Receipt" or "Combined Receipt"
    std::optional<double> itemSales;     // Transaction "Sale" line amounts
    std::optional<double> itemPurchases; // Transaction "Purchase" line amounts
    std::optional<double> milkSales;     // Transaction1 "Milk Sale" line amounts
};
StatementSums ReadStatementSums(const platform::Database &db, qint64 accountId, const QDate &from,
                                const QDate &to);

} // namespace data
