#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace data {
class Session;
}

// Filling the placeholders of an SMS text. A placeholder is a name between
// braces ("{Farmer Name}"). The text is read once from left to right: each
// braced name that is known is replaced by its own value, which is put in as
// it stands and never read again for placeholders; a name that is not known
// stays as it was, braces included; every character outside a placeholder,
// a lone "{" or "}" too, stays as typed.
namespace modVoucherModify {

// The value of a placeholder name, or no value when the name is not known.
using PlaceholderValue = std::function<std::optional<QString>(const QString &name)>;

// The text with its braced tokens replaced as described above. A token is a
// "{", then at least one character that is neither "{" nor "}", then "}".
QString ExpandBracedTokens(const QString &text, const PlaceholderValue &valueOf);

// The 21 farmer placeholders, names matched exactly (case and blanks): the
// farmer's columns of Account ("Farmer Name", "Code", "Opening Balance",
// "Dr. / Cr.", "Address", "City", "Age", "Mobile", "BM Rate", "CM Rate",
// "Gender", "Caste", "Bank Name", "Bank Account No.", "ID Card No."), the
// farmer's "Current Ledger Balance" ("1500 Dr.", "-250.5 Cr."), "Name of
// Company", "User Name" (the user with userId), "Current Date"
// ("dd-MM-yyyy"), "Current Time" ("hh:mm:ss AM") and "<Enter>", the line
// break. Numbers are written in their plain form (12, 12.5, -250). A Null
// column, a missing farmer, company row or user gives the empty text.
// Reads the company file db and writes nothing; an engine failure throws
// platform::DbError, and the caller shows it in its box.
QString ExpandFarmerSmsTemplate(const platform::Database &db, const QString &text, qint64 accountId,
                                qint64 userId, const QDateTime &now = QDateTime::currentDateTime());
// The same for the session's open company and signed-in user, now.
QString ExpandFarmerSmsTemplate(const data::Session &session, const QString &text,
                                qint64 accountId);

} // namespace modVoucherModify
