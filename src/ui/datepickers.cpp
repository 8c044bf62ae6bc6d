/*
 * Gives date boxes their shared display format and works out the dates that screens open on. The
 * two billing functions build on each other: BillPeriodEnd takes its start, the format and the
 * error box from FirstUnbilledDate, so a failure is shown once.
 */
#include "datepickers.h"

#include "trap.h"

#include "data/billperiods.h"
#include "data/texthelpers.h"

#include <QDateEdit>

namespace modVoucherModify {

namespace {
void setFormat(QDateTimeEdit &picker)
{
    picker.setDisplayFormat(QLatin1String(ui::DatePickerFormat));
}
} // namespace

QDate InitDatePicker(QDateTimeEdit &picker)
{
    setFormat(picker);
    return QDate::currentDate();
}

std::optional<QDate> FirstUnbilledDate(const platform::Database &db, QDateTimeEdit &picker)
{
    setFormat(picker);
    try {
        return data::EarliestUnbilledDate(db);
    } catch (const platform::DbError &error) {
        ui::ShowError(ui::ErrorBox::Information, error);
        return std::nullopt;
    }
}

std::optional<QDate> BillPeriodEnd(const platform::Database &db, QDateTimeEdit &picker)
{
    const std::optional<QDate> start = FirstUnbilledDate(db, picker);
    if (!start)
        return std::nullopt;
    return data::BillPeriodEndOf(*start);
}

QDate ParseDate(const QString &text, QDateEdit *picker)
{
    const QDate date = data::ParseDateText(text);
    if (date.isValid() && picker)
        picker->setDate(date);
    // Without a picker the parsed date itself goes back, invalid when the text was no date.
    return picker ? picker->date() : date;
}

} // namespace modVoucherModify
