#include "billperiods.h"

#include "computed.h"
#include "session.h"

#include <QDateTimeEdit>

namespace modVoucherModify {

namespace {

void setFormat(QDateTimeEdit &picker)
{
    picker.setDisplayFormat(QLatin1String(DatePickerFormat));
}

// Throws platform::DbError.
QDate earliestUnbilled(const platform::Database &db)
{
    const QVariant earliest =
        data::openRecordset(db,
                            QStringLiteral("SELECT MIN(\"Date\") FROM Voucher WHERE OT16 = 'N'"))
            .value(0);
    if (earliest.isNull())
        return QDate::currentDate();
    const QDate date = QDate::fromString(earliest.toString().left(10), Qt::ISODate);
    if (!date.isValid())
        throw platform::DbError(13, QStringLiteral("Type mismatch"));
    return date;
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
        return earliestUnbilled(db);
    } catch (const platform::DbError &error) {
        computed::showError(error);
        return std::nullopt;
    }
}

std::optional<QDate> BillPeriodEnd(const platform::Database &db, QDateTimeEdit &picker)
{
    const std::optional<QDate> start = FirstUnbilledDate(db, picker);
    if (!start)
        return std::nullopt;
    return BillPeriodEndOf(*start);
}

QDate BillPeriodEndOf(const QDate &start)
{
    if (!start.isValid())
        return {};
    const int day = start.day() <= 10 ? 10 : start.day() <= 20 ? 20 : start.daysInMonth();
    return QDate(start.year(), start.month(), day);
}

} // namespace modVoucherModify
