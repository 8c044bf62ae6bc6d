/*
 * Resolves one placeholder of a saved entry's SMS against its row: plain-text columns first, then
 * money columns, then two built-in names, and the first match wins.
 */
#include "entryfields.h"

#include "savedentrysms.h"

#include "platform/db/recordset.h"

#include <QDate>

namespace sms {

namespace {

QString dateText(const QVariant &value)
{
    const QDate date = platform::dateOf(value);
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : platform::textOf(value);
}

} // namespace

std::optional<QString> EntryFieldValue(const platform::Database &db, data::SmsRow &row,
                                       const EntryFields &fields, const QString &name)
{
    if (std::optional<QString> value = row.column(fields.columns, name, platform::textOf))
        return value;
    if (std::optional<QString> value = row.column(fields.amounts, name, data::AmountText))
        return value;
    // Reached only when neither map supplied a value, so an entry kind that maps "Date" itself
    // overrides this format.
    if (name == QLatin1String("Date"))
        return dateText(row.value(QStringLiteral("Date")));
    if (name == QLatin1String("Current Ledger Balance"))
        return LedgerBalanceText(db, row.value(QStringLiteral("AccountID")));
    return std::nullopt;
}

} // namespace sms
