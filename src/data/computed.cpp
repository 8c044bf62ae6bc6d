/*
 * Turns dates into ISO text for SQL, throws on invalid ones and forwards database failures to the
 * reporter.
 */
#include "computed.h"

#include "errorreport.h"

namespace data::computed {

QString isoDay(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// 2024-02-29 gives "2024-03-01"; an invalid date gives empty text, so run checkDate first.
QString isoDayAfter(const QDate &date)
{
    return date.addDays(1).toString(Qt::ISODate);
}

void checkDate(const QDate &date)
{
    if (!date.isValid())
        throw platform::DbError(13, QStringLiteral("Type mismatch"));
}

void showError(const platform::DbError &error)
{
    data::reportError(error);
}

} // namespace data::computed
