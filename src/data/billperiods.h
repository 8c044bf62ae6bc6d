#pragma once

#include "platform/db/database.h"

#include <QDate>

#include <optional>

// The farmer bill opens on the ten-day period (1st-10th, 11th-20th, 21st-month end) of the
// earliest milk purchase that still waits for its bill.
namespace data {

// The earliest date of the unbilled milk purchases (Voucher.OT16 "N"), or
// today when there are none. Throws platform::DbError.
QDate EarliestUnbilledDate(const platform::Database &db);

// The 10th, the 20th or the last day of the start's month, whichever ends
// the period the start falls in (Gregorian leap years).
QDate BillPeriodEndOf(const QDate &start);

} // namespace data
