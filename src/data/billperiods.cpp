/*
 * Finds the day billing has to start from and the day on which a ten-day period ends.
 */
#include "billperiods.h"

#include "session.h"

namespace data {

QDate EarliestUnbilledDate(const platform::Database &db)
{
    const QVariant earliest =
        data::openRecordset(db,
                            QStringLiteral("SELECT MIN(\"Date\") FROM Voucher WHERE OT16 = 'N'"))
            .value(0);
    // MIN over no rows still returns one row, holding Null.
    if (earliest.isNull())
        return QDate::currentDate();
    // Only the first ten characters are parsed, which drops a time part.
    const QDate date = QDate::fromString(earliest.toString().left(10), Qt::ISODate);
    if (!date.isValid())
        throw platform::DbError(13, QStringLiteral("Type mismatch"));
    return date;
}

QDate BillPeriodEndOf(const QDate &start)
{
    if (!start.isValid())
        return {};
    // 11 February gives 20; 21 February 2024 gives 29.
    const int day = start.day() <= 10 ? 10 : start.day() <= 20 ? 20 : start.daysInMonth();
    return QDate(start.year(), start.month(), day);
}

} // namespace data
