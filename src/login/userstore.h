#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The users of the open company file. Passwords are stored only as their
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

inline constexpr auto SuperUser = "SUPER USER";

// The first user of that name (any case).
std::optional<User> FindByName(const QString &name);
std::optional<User> FindById(qint64 id);
// A stored user of that name (any case) other than exceptId.
bool NameExists(const QString &name, qint64 exceptId = 0);
// Users that have a name.
qint64 CountNamed();
// The stored positions in the order the file gives them.
QStringList PositionNames();

enum class SaveResult
{
    Saved,
    DuplicateName
};

// Adds a user under MAX+1 with the hash of the password.
SaveResult Add(const QString &name, const QString &position, const QString &password);
// Rewrites name, position and password (hashed) of the user with that id;
// with checkName the name is refused when another user holds it.
SaveResult Update(qint64 id, const QString &name, const QString &position, const QString &password,
                  bool checkName);
void Remove(qint64 id);

} // namespace users
