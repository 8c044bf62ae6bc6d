#pragma once

#include "platform/db/database.h"

#include <QDate>

#include <optional>

// One farmer's Tran postings of a period (both days included), by side. The
// opening balance is not part of any sum; no posting gives 0. On a failure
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
