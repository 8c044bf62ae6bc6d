#pragma once

#include "data/smsplaceholders.h"
#include "platform/db/database.h"

#include <QHash>
#include <QString>

#include <optional>

// The placeholders of a saved entry's SMS that every kind of entry fills
// alike from the entry's row.
namespace sms {

struct EntryFields
{
    QHash<QString, QString> columns; // placeholder -> column, as plain text
    QHash<QString, QString> amounts; // placeholder -> column of money, to the paisa
};

// The value of a placeholder from the row: its column by the fields, "Date"
// ("dd-MM-yyyy"; a text that is no date as it stands) and "Current Ledger
// Balance" of the row's AccountID; none for any other name. A Null gives the
// empty text.
std::optional<QString> EntryFieldValue(const platform::Database &db, data::SmsRow &row,
                                       const EntryFields &fields, const QString &name);

} // namespace sms
