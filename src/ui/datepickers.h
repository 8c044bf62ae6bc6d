#pragma once

#include "widgetsfwd.h"

#include <QDate>

#include <optional>

namespace platform {

class Database;
}

// Date pickers open on today's date, shown as "dd-MM-yyyy"; the farmer bill
// opens on the ten-day period of the earliest milk purchase that still waits
// for its bill.
namespace ui {

inline constexpr auto DatePickerFormat = "dd-MM-yyyy";

} // namespace ui

namespace modVoucherModify {

// Sets the picker's display format and returns today's date, which the
// caller puts into the picker.
QDate InitDatePicker(QDateTimeEdit &picker);
// Sets the display format and returns EarliestUnbilledDate; on a failure the
// error box is shown and there is no date.
std::optional<QDate> FirstUnbilledDate(const platform::Database &db, QDateTimeEdit &picker);
// Sets the display format and returns the end of the ten-day period that
// holds the date FirstUnbilledDate gives; no date after its failure.
std::optional<QDate> BillPeriodEnd(const platform::Database &db, QDateTimeEdit &picker);

// Reads a day-first date (ParseDateText) into the picker; a text that is no
// date leaves the picker as it was. Returns the picker's date afterwards;
// throws platform::DbError 13 as ParseDateText does.
QDate ParseDate(const QString &text, QDateEdit *picker);

} // namespace modVoucherModify
