#pragma once

#include "data/entrysms.h"
#include "platform/db/database.h"

#include <QString>
#include <QVariant>

#include <functional>

// The SMS an entry screen sends its party right after a save, with the
// screen's boxes: the party is the one the saved Voucher row names, the text
// is the screen's own template filled for the entry. Whatever happens here,
// the entry stays saved and the screen goes on.
namespace sms {

// The screen's template filled for the saved entry; empty: nothing to send.
// May throw platform::DbError.
using SavedEntryText = std::function<QString()>;

// A template text filled for the saved entry by the screen's placeholders.
using EntryExpander = std::function<QString(const QString &text)>;

// The enabled template of the screen's key (the default first; only the
// first one counts) filled by the expander; empty when the key has none or
// its text is empty. Throws platform::DbError.
QString FilledEntryTemplate(const platform::Database &db, const QString &key,
                            const EntryExpander &expand);

// The "Current Ledger Balance" of an entry's SMS: the party's balance over
// all his postings as a signed plain number (a credit keeps its minus, no
// " Dr." or " Cr."); empty for a Null id, or when the balance could not be
// read (its box has been shown).
QString LedgerBalanceText(const platform::Database &db, const QVariant &accountId);

// Sends the SMS of the saved voucher by the route. A failure of the text
// shows the "Info No. : " box and sends nothing; the missing bulk sender's
// message and an engine failure show their boxes. Returns the outcome's
// status text (empty when nothing went out).
QString SendSavedEntrySms(const platform::Database &db, qint64 voucherId,
                          const SavedEntryText &text, data::EntrySmsRoute route);

} // namespace sms
