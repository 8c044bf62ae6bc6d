#pragma once

#include "cashvoucher.h"

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

namespace data {
class Session;
}

// The party's SMS of a saved payment or receipt, from the template the user
// keeps under the kind's key ("Payment", "Receipt"). Both kinds fill the same
// placeholders from the voucher's rows, "Receipt No." and "Receipt Amount"
// included.
namespace cash {

// The text of the kind's enabled template (the default first; only the
// first one counts) filled for the voucher; empty when there is none or its
// text is empty. Throws platform::DbError.
QString GetSmsTemplate(const platform::Database &db, Kind kind, qint64 voucherId, qint64 userId,
                       const QDateTime &now = QDateTime::currentDateTime());

// The template with each known braced placeholder replaced by the voucher's
// value: its date ("dd-MM-yyyy"), number, party code, party name and amount
// as posted, its notes, and the party's balance over all his postings as a
// signed plain number (a credit keeps its minus, no " Dr."/" Cr."); then the
// company, the user, the clock and "{<Enter>}" as a line break. Values go
// in as they stand and are never read again for placeholders; an unknown
// token stays as typed. A missing row or a Null value gives the empty text.
// Throws platform::DbError.
QString ExpandSmsTemplate(const platform::Database &db, const QString &text, qint64 voucherId,
                          qint64 userId, const QDateTime &now = QDateTime::currentDateTime());

// The SMS right after a save, new or changed: queued for the bulk sender
// (sent at once when the sender is missing). Shows its own boxes; returns
// the status text.
QString SendEntrySms(data::Session &session, Kind kind, qint64 voucherId);

} // namespace cash
