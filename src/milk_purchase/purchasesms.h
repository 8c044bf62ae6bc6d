#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

// The party's SMS text of a saved milk entry, from the template the user
// keeps for the entry's key: "Milk Purchase" for both collection screens,
// "Milk Sale" for the sale screen. Both fill the same placeholders from the
// entry's milk line.
namespace milk_purchase {

// The text of the enabled template of the key (the default first; only the
// first one counts) filled for the entry; empty when there is none or its
// text is empty. Throws platform::DbError.
QString GetSmsTemplate(const platform::Database &db, const QString &key, qint64 voucherId,
                       qint64 userId, const QDateTime &now = QDateTime::currentDateTime());

// The template with each braced placeholder that is known replaced by the
// entry's value (Transaction1 row of voucherId, the farmer's Account row, the
// company, the user, the clock); an unknown one stays as typed, and
// "{<Enter>}" is a line break. Numbers are written plain (12.5, 480). A
// missing row or a Null value gives the empty text, as does "Rate_Per_Ltr"
// of an entry without litres. Throws platform::DbError.
QString ExpandSmsTemplate(const platform::Database &db, const QString &text, qint64 voucherId,
                          qint64 userId, const QDateTime &now = QDateTime::currentDateTime());

} // namespace milk_purchase
