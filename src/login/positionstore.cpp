/*
 * Stores a position as one Position row plus one UserProfile row for each rights entry, and turns
 * those rows back into tick boxes. The helpers insertPosition and removeRows open no transaction
 * of their own; Add, Update and Remove wrap them in one and commit as the last step, so leaving
 * early by return or exception keeps what was stored before.
 */
#include "positionstore.h"

#include "data/lookups.h"
#include "data/rights.h"
#include "platform/db/transaction.h"

namespace positions {

namespace {

// The order of the columns matters, as toPositions reads them by index, and the trailing space
// lets callers append a WHERE clause.
const QString kPositionColumns = QStringLiteral("SELECT PositionID, PositionName FROM Position ");

QList<Position> toPositions(const platform::RecordSet &rs)
{
    QList<Position> list;
    for (const QVariantList &row : rs.rows())
        list.append({row.value(0).toLongLong(), row.value(1).toString()});
    return list;
}

// Binds the name, the entry and then the five flags, so allowed must run in the column order Add,
// Modify, Delete, View, Print. One row is written for each element of rights; an entry left out of
// the list gets no row, and LoadRights then reads it as fully allowed.
void writeRights(const platform::Database &database, const QString &name, const Rights &rights)
{
    platform::Statement insert = database.prepare(QStringLiteral(
        "INSERT INTO UserProfile (Position, Entry, \"Add\", \"Modify\", \"Delete\", \"View\", "
        "\"Print\") VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const EntryRights &row : rights) {
        QVariantList values{name, row.entry};
        for (bool allowed : row.allowed)
            values.append(data::storedRight(allowed));
        insert.execute(values);
    }
}

void insertPosition(const platform::Database &database, qint64 id, const QString &name,
                    const Rights &rights)
{
    database.execute(
        QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (?, ?)"),
        {id, name});
    writeRights(database, name, rights);
}

// UserProfile has no position id to go by, so name must be the one the rights rows are stored
// under.
void removeRows(const platform::Database &database, qint64 id, const QString &name)
{
    database.execute(QStringLiteral("DELETE FROM Position WHERE PositionID = ?"), {id});
    database.execute(QStringLiteral("DELETE FROM UserProfile WHERE Position = ?"), {name});
}

} // namespace

const QStringList &Entries()
{
    static const QStringList entries = [] {
        QStringList names;
        for (const data::RightsEntry &entry : data::gridEntries())
            names << entry.text();
        return names;
    }();
    return entries;
}

const QStringList &Actions()
{
    return data::actionNames();
}

Rights AllAllowed()
{
    Rights rights;
    for (const QString &entry : Entries())
        rights.append({entry, {true, true, true, true, true}});
    return rights;
}

// The prefix is bound twice, once for its length and once for the comparison: "Ma" compares the
// first two characters of each name, so "manager" is found.
QList<Position> List(const platform::Database &db, const QString &prefix)
{
    if (prefix.isEmpty())
        return toPositions(db.query(kPositionColumns));
    // A plain comparison of the leading characters: typed % or _ stay literal.
    return toPositions(
        db.query(kPositionColumns +
                     QStringLiteral("WHERE substr(PositionName, 1, length(?)) = ? COLLATE NOCASE"),
                 {prefix, prefix}));
}

std::optional<Position> Find(const platform::Database &db, qint64 id)
{
    const QList<Position> found =
        toPositions(db.query(kPositionColumns + QStringLiteral("WHERE PositionID = ?"), {id}));
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// In SQL a comparison with NULL is not true, so without the IS NULL arm a stored position that
// lacks an id would not count as holding the name.
bool NameExists(const platform::Database &db, const QString &name, qint64 exceptId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Position WHERE PositionName = ? AND "
                                    "(PositionID IS NULL OR PositionID <> ?)"),
                     {name, exceptId})
               .toLongLong() > 0;
}

// Starts with every box ticked and overwrites only the entries that have a row. When several rows
// exist for one entry, the first one returned decides.
Rights LoadRights(const platform::Database &db, const QString &name)
{
    Rights rights = AllAllowed();
    for (EntryRights &row : rights) {
        const platform::RecordSet rs = db.query(
            QStringLiteral("SELECT \"Add\", \"Modify\", \"Delete\", \"View\", \"Print\" FROM "
                           "UserProfile WHERE Position = ? AND Entry = ?"),
            {name, row.entry});
        if (rs.isEmpty())
            continue;
        for (int i = 0; i < 5; ++i) {
            const QVariant value = rs.rows().first().value(i);
            row.allowed[i] = data::allows(value);
        }
    }
    return rights;
}

bool InUse(const platform::Database &db, const QString &name)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserPosition = ?"), {name})
               .toLongLong() > 0;
}

std::optional<qint64> Add(const platform::Database &db, const QString &name, const Rights &rights)
{
    // The copy gives a handle that is not const. Reads through db and writes through the copy
    // belong to the same transaction, which relies on both sharing one connection.
    platform::Database database = db;
    platform::WriteTransaction tx(database);
    // Checking after the transaction has begun keeps another writer from storing the name between
    // the check and the insert.
    if (NameExists(db, name))
        return std::nullopt;
    const qint64 id = data::NextKey(db, QStringLiteral("Position"), QStringLiteral("PositionID"));
    insertPosition(database, id, name, rights);
    tx.commit();
    return id;
}

void Update(const platform::Database &db, qint64 id, const QString &name, const Rights &rights)
{
    platform::Database database = db;
    platform::WriteTransaction tx(database);
    // Deleting and inserting, rather than updating, leaves exactly the rights rows passed in, even
    // where some were absent before. An id that is not stored is inserted as new.
    removeRows(database, id, name);
    insertPosition(database, id, name, rights);
    tx.commit();
}

void Remove(const platform::Database &db, qint64 id, const QString &name)
{
    platform::Database database = db;
    platform::WriteTransaction tx(database);
    removeRows(database, id, name);
    tx.commit();
}

} // namespace positions
