#pragma once

#include "platform/db/database.h"

#include <QDate>

#include <optional>

class QDateTimeEdit;

// Date pickers open on today's date, shown as "dd-MM-yyyy"; the farmer bill
// opens on the ten-day period (1st-10th, 11th-20th, 21st-month end) of the
// earliest milk purchase that still waits for its bill.
namespace modVoucherModify {

inline constexpr auto DatePickerFormat = "dd-MM-yyyy";

// Sets the picker's display format and returns today's date, which the
// caller puts into the picker.
QDate InitDatePicker(QDateTimeEdit &picker);
// Sets the display format and returns the earliest date of the unbilled
// milk purchases (Voucher.OT16 "N"), or today when there are none. On a
// failure the data layer's error box is shown and there is no date.
std::optional<QDate> FirstUnbilledDate(const platform::Database &db, QDateTimeEdit &picker);
// Sets the display format and returns the end of the ten-day period that
// holds the date FirstUnbilledDate gives; no date after its failure.
std::optional<QDate> BillPeriodEnd(const platform::Database &db, QDateTimeEdit &picker);

// The 10th, the 20th or the last day of the start's month, whichever ends
// the period the start falls in (Gregorian leap years).
QDate BillPeriodEndOf(const QDate &start);

} // namespace modVoucherModify
