#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Positions and their rights rows on the company file handed in. Positions, rights
// rows and users are tied by the position's name. Every write runs in one
// transaction, so a failure never leaves a position without its rights rows
// (which the permissive rights check would read as every right allowed).
// Errors throw platform::DbError.
namespace positions {

// The nine modules of the rights grid, in their stored order.
const QStringList &Entries();
// The five actions, which are also the columns of a rights row.
const QStringList &Actions();

struct Position
{
    qint64 id = 0;
    QString name;
};

struct EntryRights
{
    QString entry;
    std::array<bool, 5> allowed{true, true, true, true, true};
};
using Rights = QList<EntryRights>;

// Nine rows, every box ticked.
Rights AllAllowed();

// Positions whose name begins with prefix (any case); all for an empty one.
QList<Position> List(const platform::Database &db, const QString &prefix = {});
std::optional<Position> Find(const platform::Database &db, qint64 id);
// A stored position of that name (any case), other than exceptId.
bool NameExists(const platform::Database &db, const QString &name, qint64 exceptId = 0);
// The stored rights of a name: a module without a row keeps every tick, a
// box is ticked unless its stored value is exactly "N".
Rights LoadRights(const platform::Database &db, const QString &name);
// Does some user hold the position?
bool InUse(const platform::Database &db, const QString &name);

// Stores a new position under MAX+1 with its nine rows. Returns the id, or
// nothing when the name is stored already (checked again inside the write).
std::optional<qint64> Add(const platform::Database &db, const QString &name, const Rights &rights);
// Rewrites the position's row and its nine rows under the same id and name.
void Update(const platform::Database &db, qint64 id, const QString &name, const Rights &rights);
// Removes the position's row and its rights rows.
void Remove(const platform::Database &db, qint64 id, const QString &name);

} // namespace positions
