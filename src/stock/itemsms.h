#pragma once

#include "itementry.h"

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

namespace data {
class Session;
}

// The party's SMS after an item sale or purchase is saved, from the template
// the user keeps under the kind's key ("Stock Sale", "Stock Purchase"), sent
// to the gateway at once.
namespace stock {

// The text of the kind's enabled template (the default first; only the
// first one counts) filled for the entry; empty when there is none or its
// text is empty. Throws platform::DbError.
QString GetSmsTemplate(const platform::Database &db, ItemKind kind, qint64 voucherId, qint64 userId,
                       const QDateTime &now = QDateTime::currentDateTime());

// The template with each braced placeholder of the kind's fields replaced
// by the entry's value: its item line's date ("dd-MM-yyyy"), shift, number,
// code, party name, item, remarks, quantity, rate and amount (numbers as
// plain text), the party's mobile and his balance over all his postings as
// a signed plain number; then the company, the user, the clock and
// "{<Enter>}" as a line break. Values go in as they stand; an unknown token
// stays as typed; a missing row or a Null value gives the empty text.
// Throws platform::DbError.
QString ExpandSmsTemplate(const platform::Database &db, ItemKind kind, const QString &text,
                          qint64 voucherId, qint64 userId,
                          const QDateTime &now = QDateTime::currentDateTime());

// The SMS right after a save, new or changed: one request straight to the
// gateway. Shows its own boxes; returns the status text that follows the
// saved message (empty when nothing went out).
QString SendEntrySms(const data::Session &session, ItemKind kind, qint64 voucherId);

} // namespace stock
