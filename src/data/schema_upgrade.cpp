/*
 * Compares an open database with the declared tables, columns, indexes and triggers and adds what
 * is absent. ensureSchema works in a fixed order: tables and columns, then the indexes that need
 * those columns, then the dropping of retired indexes, and last the triggers with their sums. It
 * passes its steps through one Attempts, so a database error surfaces only after the later steps
 * have been tried. buildIndexes and addKeptSums can also be called on their own and let the first
 * error out at once.
 */
#include "schema.h"

#include "platform/db/transaction.h"

#include <functional>
#include <optional>

// The upgrade of a file made by an earlier release: what its tables, indexes
// and kept sums lack is added, each piece on its own, so one failure does not
// keep the rest from the file.
namespace schema {

using platform::Database;
using platform::DbError;
namespace dberr = platform::dberr;

namespace {

// The name is matched without regard to case because SQLite treats object names that way; an index
// stored in other capitals would still make a CREATE fail. The type is matched exactly, in the
// lower case sqlite_master uses.
bool exists(const Database &db, const char *type, const QString &name)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? "
                                    "AND name = ? COLLATE NOCASE"),
                     {QLatin1String(type), name})
               .toInt() > 0;
}

bool indexExists(const Database &db, const QString &name)
{
    return exists(db, "index", name);
}

// Runs each piece on its own, keeping the first failure for the end.
class Attempts
{
public:
    void run(const std::function<void()> &piece)
    {
        // Only a DbError is held back; any other exception leaves at once and the pieces after it
        // do not run.
        try {
            piece();
        } catch (const DbError &error) {
            // Later failures are dropped, since they may only follow from the first, as when an
            // index lacks the column that could not be added.
            if (!m_first)
                m_first = error;
        }
    }
    void throwFirst() const
    {
        if (m_first)
            throw *m_first;
    }

private:
    std::optional<DbError> m_first;
};

void ensureColumns(const Database &db, const Table &t, EnsureResult &result, Attempts &attempts)
{
    QStringList present;
    // If this read fails, present stays empty and every declared column is tried. Those already
    // there fail as duplicates, but the read's own error came first and is the one thrown.
    attempts.run([&] { present = db.columns(t.name); });
    for (const Column &c : t.columns) {
        if (present.contains(c.name, Qt::CaseInsensitive))
            continue;
        attempts.run([&] {
            db.execute(addColumnSql(t.name, c));
            // Noted only after the statement has succeeded, so a failed column is not reported as
            // added.
            result.addedColumns << t.name + QLatin1Char('.') + c.name;
        });
    }
}

void addMissingColumns(const Database &db, const Table &t, const QStringList &wanted)
{
    const QStringList present = db.columns(t.name);
    for (const QString &name : wanted) {
        if (present.contains(name, Qt::CaseInsensitive))
            continue;
        // A name the declaration does not know is passed over here; createIndexChecked then throws
        // MissingColumn for it.
        if (const Column *column = t.column(name))
            db.execute(addColumnSql(t.name, *column));
    }
}

// Creates an index only on columns its table has (by the catalogue, never by
// a probe: a quoted missing name would pass as a constant).
void createIndexChecked(const Database &db, const Index &ix)
{
    // Read afresh, so columns that addMissingColumns has just added are seen.
    const QStringList present = db.columns(ix.table);
    for (const QString &column : ix.columns)
        if (!present.contains(column, Qt::CaseInsensitive))
            throw DbError(dberr::MissingColumn,
                          QStringLiteral("creating the index %1: the table %2 has no column %3.")
                              .arg(ix.name, ix.table, column));
    db.execute(createIndexSql(ix));
}

} // namespace

void buildIndexes(const Database &db, DataFile file, const QList<Index> &wanted,
                  const std::function<void(int)> &progress)
{
    int built = 0;
    for (const Index &ix : wanted) {
        if (const Table *t = table(file, ix.table))
            addMissingColumns(db, *t, ix.columns);
        createIndexChecked(db, ix);
        // The count is passed on after the index exists: three indexes report 1, 2, 3, and a
        // failure on the second leaves only 1 reported.
        if (progress)
            progress(++built);
    }
}

namespace {

QStringList missingTriggers(const Database &db, DataFile file)
{
    QStringList missing;
    // A trigger whose table is absent is not counted as missing, because it could not be created.
    for (const Trigger &trigger : triggers(file))
        if (db.tableExists(trigger.table) && !exists(db, "trigger", trigger.name))
            missing << trigger.name;
    return missing;
}

} // namespace

bool lacksKeptSums(const Database &db, DataFile file)
{
    return !missingTriggers(db, file).isEmpty();
}

QStringList addKeptSums(const Database &db, DataFile file)
{
    const QStringList missing = missingTriggers(db, file);
    if (missing.isEmpty())
        return {};
    // Sums kept from now on start from the rows already there.
    platform::WriteTransaction tx(db);
    for (const Trigger &trigger : triggers(file)) {
        if (!missing.contains(trigger.name))
            continue;
        // The kept table must be there before rows change, or the trigger would make the write to
        // its table fail. Triggers sharing one kept table create it once, as the later ones find
        // it.
        if (const Table *kept = table(file, trigger.keeps); kept && !db.tableExists(kept->name))
            db.execute(createTableSql(*kept));
        db.execute(trigger.sql);
    }
    // Run in the same transaction as the new triggers, so no posting can slip in between. Month
    // totals left from before are compared too: a kept 500 against postings of 700 is rebuilt. For
    // them a false answer means they were just rewritten, not that the call failed.
    checkKeptSums(db);
    tx.commit();
    return missing;
}

bool holdsCompanyEssentials(const Database &db)
{
    return db.columnExists(QStringLiteral("Company"), QStringLiteral("CompanyName")) &&
           db.columnExists(QStringLiteral("FinancialYear"), QStringLiteral("StartDate"));
}

QList<Index> missingIndexes(const Database &db, DataFile file)
{
    QList<Index> missing;
    // Compared by name alone, so an index of that name on other columns counts as present.
    for (const Index &ix : indexes(file))
        if (db.tableExists(ix.table) && !indexExists(db, ix.name))
            missing << ix;
    return missing;
}

EnsureResult ensureSchema(const Database &db, DataFile file)
{
    EnsureResult result;
    Attempts attempts;
    for (const Table &t : tables(file)) {
        // Stays true when the check itself fails, so no table is created on an unknown state.
        bool exists = true;
        attempts.run([&] { exists = db.tableExists(t.name); });
        if (exists) {
            ensureColumns(db, t, result, attempts);
            continue;
        }
        attempts.run([&] {
            db.execute(createTableSql(t));
            result.addedTables << t.name;
        });
    }
    for (const Index &ix : indexes(file)) {
        attempts.run([&] {
            if (!db.tableExists(ix.table) || indexExists(db, ix.name))
                return;
            createIndexChecked(db, ix);
            result.addedIndexes << ix.name;
        });
    }
    for (const QString &name : retiredIndexes(file)) {
        attempts.run([&] {
            if (!indexExists(db, name))
                return;
            db.execute(QLatin1String("DROP INDEX ") + Database::quoted(name));
            result.droppedIndexes << name;
        });
    }
    // Comes after the tables, since missingTriggers looks only at tables that exist.
    attempts.run([&] { result.addedTriggers = addKeptSums(db, file); });
    // On a failure the caller gets the error instead of the result, although other pieces may have
    // been carried out.
    attempts.throwFirst();
    return result;
}

} // namespace schema
