/*
 * Looks up, adds, changes and removes rows of Users. The finders share one column list and one row
 * reader. Add and Update check the name and write inside one transaction, and a duplicate is
 * reported as a result rather than thrown, leaving without a commit so that nothing changes.
 */
#include "userstore.h"

#include "data/lookups.h"
#include "data/passwordhash.h"
#include "platform/db/transaction.h"

namespace users {

namespace {

// Takes the top row, so a query that can return several must set the order itself: FindByName
// sorts by UserID, and the lowest id wins among equal names.
std::optional<User> first(const platform::RecordSet &rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    const QVariantList &row = rs.rows().first();
    return User{row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(),
                row.value(3).toString()};
}

// The reader above takes these columns by position, so a change in their order must be made in
// both places.
const QString kUserColumns =
    QStringLiteral("SELECT UserID, UserName, UserPosition, Password FROM Users ");

} // namespace

std::optional<User> FindByName(const platform::Database &db, const QString &name)
{
    return first(
        db.query(kUserColumns + QStringLiteral("WHERE UserName = ? ORDER BY UserID"), {name}));
}

std::optional<User> FindById(const platform::Database &db, qint64 id)
{
    return first(db.query(kUserColumns + QStringLiteral("WHERE UserID = ?"), {id}));
}

bool NameExists(const platform::Database &db, const QString &name, qint64 exceptId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = ? AND "
                                    "UserID <> ?"),
                     {name, exceptId})
               .toLongLong() > 0;
}

// COUNT of a column skips NULL, so a row without a UserName is left out while one holding empty
// text is counted.
qint64 CountNamed(const platform::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(UserName) FROM Users")).toLongLong();
}

QStringList PositionNames(const platform::Database &db)
{
    QStringList names;
    const platform::RecordSet rs = db.query(QStringLiteral("SELECT PositionName FROM Position"));
    for (const QVariantList &row : rs.rows())
        names.append(row.value(0).toString());
    return names;
}

SaveResult Add(const platform::Database &db, const QString &name, const QString &position,
               const QString &password)
{
    platform::Database database = db;
    platform::WriteTransaction tx(database);
    // The check runs inside the transaction, as does the choice of the next id, so another writer
    // cannot take either before the insert.
    if (NameExists(db, name))
        return SaveResult::DuplicateName;
    const qint64 id = data::NextKey(db, QStringLiteral("Users"), QStringLiteral("UserID"));
    database.execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, "
                                    "UserPosition, Password) VALUES (?, ?, ?, ?, ?)"),
                     {id, name, name, position, passwordhash::hash(password)});
    tx.commit();
    return SaveResult::Saved;
}

// The password passed is hashed and stored on each call, so it must be the plain text and not
// User::storedPassword; there is no value that means "keep the old one". UserFullName is set to
// the same text as the name, as in Add.
SaveResult Update(const platform::Database &db, qint64 id, const QString &name,
                  const QString &position, const QString &password, bool checkName)
{
    platform::Database database = db;
    platform::WriteTransaction tx(database);
    // Passing id leaves the user's own row out of the check, so saving under an unchanged name is
    // no clash.
    if (checkName && NameExists(db, name, id))
        return SaveResult::DuplicateName;
    database.execute(QStringLiteral("UPDATE Users SET UserName = ?, UserFullName = ?, "
                                    "UserPosition = ?, Password = ? WHERE UserID = ?"),
                     {name, name, position, passwordhash::hash(password), id});
    tx.commit();
    return SaveResult::Saved;
}

// A single statement needs no transaction around it; an id that is not stored deletes nothing.
void Remove(const platform::Database &db, qint64 id)
{
    db.execute(QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {id});
}

} // namespace users
