#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

namespace data {

class Session;
}

// The farmer's SMS: the farmer placeholders filled from the farmer's row.
namespace data {

// The template filled for one farmer (see smsplaceholders.h): the
// farmer's columns of Account ("Farmer Name", "Code", "Opening Balance",
// "Dr. / Cr.", "Address", "City", "Age", "Mobile", "BM Rate", "CM Rate",
// "Gender", "Caste", "Bank Name", "Bank Account No.", "ID Card No."), the
// farmer's "Current Ledger Balance" ("1500 Dr.", "-250.5 Cr.") and the
// shared names, matched exactly (case and blanks); "User Name" is the user
// with userId. Numbers are written in their plain form (12, 12.5, -250). A
// Null column or a missing farmer gives the empty text. Reads the company
// file db and writes nothing; an engine failure throws platform::DbError,
// and the caller shows it in its box.
QString ExpandFarmerSmsTemplate(const platform::Database &db, const QString &text, qint64 accountId,
                                qint64 userId, const QDateTime &now = QDateTime::currentDateTime());
// The same for the session's open company and signed-in user, now.
QString ExpandFarmerSmsTemplate(const data::Session &session, const QString &text,
                                qint64 accountId);

} // namespace data
