/*
 * Signs a user in by doing the slow and the failing work first: it reads the matching users,
 * verifies the password, then reads the company and year. Only then does a short transaction write
 * the new hash, if one is needed, and the Login row. The SignedIn that results feeds Caption.
 */
#include "signin.h"

#include "data/companyrecord.h"
#include "data/companyscan.h"
#include "data/passwordhash.h"
#include "platform/db/transaction.h"
#include "ui/mainwindow.h"

#include <QDateTime>
#include <QDir>

namespace signin {

namespace {

// Keeps the date part of a stored date and time: "2024-04-01 00:00:00" is cut to "2024-04-01".
// Null or other text gives an invalid QDate.
QDate storedDate(const QVariant &value)
{
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// Company and year are read before anything is written, so a file that
// cannot answer leaves no Login row behind.
void readCompany(const platform::Database &db, SignedIn &login)
{
    const data::CompanyRecord company = data::CompanyRecord::read(db);
    login.companyName = company.name();
    login.city = company.city();
    const platform::RecordSet year = companyscan::FinancialYearRow(db);
    if (!year.isEmpty()) {
        login.start = storedDate(year.value(QStringLiteral("StartDate")));
        login.end = storedDate(year.value(QStringLiteral("EndDate")));
    }
}

} // namespace

std::optional<SignedIn> SignIn(platform::Database db, const QString &userName,
                               const QString &password, const HashingRunner &hashing)
{
    const platform::RecordSet users = db.query(
        QStringLiteral("SELECT UserID, UserPosition, Password FROM Users WHERE UserName = ? "
                       "ORDER BY UserID"),
        {userName});
    // The rows are taken out before the check, which may run on another thread and must not use
    // the connection.
    const QList<QVariantList> rows = users.rows();
    qsizetype matched = -1;
    QString replacement; // the hash that replaces a legacy plain password
    std::optional<platform::DbError> damaged;
    // Captures the locals by reference, and they are read straight after the runner returns, so a
    // runner must finish the work before returning. Users are tried in UserID order and the first
    // that verifies wins.
    const auto check = [&] {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString stored = rows.at(i).value(2).toString();
            try {
                if (passwordhash::verify(stored, password)) {
                    matched = i;
                    // Hashing here keeps the slow step inside the runner and outside the write
                    // transaction.
                    if (!passwordhash::isHashed(stored))
                        replacement = passwordhash::hash(password);
                    return;
                }
            } catch (const platform::DbError &error) {
                // Another user of the same name may still sign in; the damage
                // is reported when nobody does.
                damaged = error;
            }
        }
    };
    if (hashing)
        hashing(check);
    else
        check();
    // Damage found on an earlier row is ignored once a later one has matched.
    if (matched < 0) {
        if (damaged)
            throw *damaged;
        return std::nullopt;
    }
    SignedIn login;
    login.userId = rows.at(matched).value(0).toLongLong();
    login.position = rows.at(matched).value(1).toString();
    readCompany(db, login);

    platform::WriteTransaction tx(db);
    if (!replacement.isEmpty())
        db.execute(QStringLiteral("UPDATE Users SET Password = ? WHERE UserID = ?"),
                   {replacement, login.userId});
    // The number is read inside the transaction, so two sign-ins cannot take the same one; an
    // empty table gives 1.
    login.loginNo =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(LoginNo), 0) + 1 FROM Login")).toLongLong();
    db.execute(QStringLiteral("INSERT INTO Login (LoginNo, UserID, LoginTime) VALUES (?, ?, ?)"),
               {login.loginNo, login.userId,
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    tx.commit();
    return login;
}

// The user name appears as typed, so its case may differ from the stored name, which SignedIn does
// not carry.
QString Caption(const SignedIn &login, const QString &typedUserName, const QString &companyFolder)
{
    return mainwindow::CompanyOpenCaption({login.companyName, login.city, login.start, login.end,
                                           typedUserName, login.position,
                                           QDir::toNativeSeparators(companyFolder)});
}

} // namespace signin
