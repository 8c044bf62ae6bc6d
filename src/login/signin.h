#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// Signing a user in to the company file handed in: the password check (hashed,
// or a legacy plain value that is replaced by its hash), the Login row, and
// what the caption shows. Widget-free; errors throw platform::DbError.
namespace signin {

struct SignedIn
{
    qint64 userId = 0;
    QString position;
    qint64 loginNo = 0;
    QString companyName;
    QString city;
    QDate start; // invalid when the file has no FinancialYear row
    QDate end;
};

// Runs the password work (the hashing, a fraction of a second by design);
// the screen hands one that runs it off the window's thread. The work
// touches no connection. Empty: it runs where SignIn is called.
using HashingRunner = std::function<void(const std::function<void()> &work)>;

// The user whose name matches (any case) and whose stored password verifies.
// Nothing is written unless one does; then, in one transaction, a legacy
// plain password is replaced by its hash and the Login row is added. When
// nobody signs in and a matching user's stored password is damaged, throws
// passwordhash's refusal (platform::DbError) rather than "no such user".
// The file is read and written on the calling thread only.
std::optional<SignedIn> SignIn(platform::Database db, const QString &userName,
                               const QString &password, const HashingRunner &hashing = {});

// The main window's caption with a company open.
QString Caption(const SignedIn &login, const QString &typedUserName, const QString &companyFolder);

} // namespace signin
