#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

#include <optional>

// The users of the company file handed in. Passwords are stored only as their
// hash (passwordhash). Names are compared without regard to case, as the
// data file compares text. Errors throw platform::DbError.
namespace users {

struct User
{
    qint64 id = 0;
    QString name;
    QString position;
    QString storedPassword; // the stored form, never shown
};

// The first user of that name (any case).
std::optional<User> FindByName(const platform::Database &db, const QString &name);
std::optional<User> FindById(const platform::Database &db, qint64 id);
// A stored user of that name (any case) other than exceptId.
bool NameExists(const platform::Database &db, const QString &name, qint64 exceptId = 0);
// Users that have a name.
qint64 CountNamed(const platform::Database &db);
// The stored positions in the order the file gives them.
QStringList PositionNames(const platform::Database &db);

enum class SaveResult
{
    Saved,
    DuplicateName
};

// Adds a user under MAX+1 with the hash of the password.
SaveResult Add(const platform::Database &db, const QString &name, const QString &position,
               const QString &password);
// Rewrites name, position and password (hashed) of the user with that id;
// with checkName the name is refused when another user holds it.
SaveResult Update(const platform::Database &db, qint64 id, const QString &name,
                  const QString &position, const QString &password, bool checkName);
void Remove(const platform::Database &db, qint64 id);

} // namespace users
