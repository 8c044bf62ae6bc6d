#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>

#include <optional>

// The year's profit, computed for the year change from the account groups
// (AccountsGroup) and the balances. Nothing is written. A result the year
// change could carry forward is only given when every part of it was
// computed: when any balance or the stock value fails (its box shown), the
// profit has no value.
namespace modVoucherModify {

// Options.ClosingStockValuation "Automatic": the sum of Items.OpStockValue
// (Null counts as 0); "Manual": Account 2's OPBal, negated when its DC is
// "C" (no value for another DC); any other valuation: no value.
std::optional<double> ClosingStockValue(const platform::Database &db);
// Credit balances - debit balances of the trading accounts (groups 22, 23,
// 24, 26 and the groups directly under them) on the day, minus the stock
// value (none counts as 0).
std::optional<double> GrossProfitOn(const platform::Database &db, const QDate &date);
// The gross profit plus the credit balances minus the debit balances of the
// other profit accounts: groups directly under group 9 and the groups under
// those, the trading groups excepted.
std::optional<double> NetProfitOn(const platform::Database &db, const QDate &date);

} // namespace modVoucherModify

namespace data {

// The accounts whose balances the net profit counts: the trading accounts
// and the other profit accounts above. The year change starts exactly these
// at zero. Throws platform::DbError.
QList<qint64> ProfitAccountIds(const platform::Database &db);

} // namespace data
