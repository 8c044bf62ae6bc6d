#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

// The one definition of every table, column and index of the data files.
// New files, the empty-company template and the schema upgrade all come
// from here.
namespace schema {

// What a column holds, finer than SQLite's storage classes. Null repairs
// need it (dates, numbers and bytes become 0, texts the empty text), and it
// decides the SQLite declaration.
enum class ColumnType
{
    Text,     // Text(255)            TEXT COLLATE NOCASE
    Memo,     // Memo                 TEXT COLLATE NOCASE
    Long,     // whole numbers, ids   INTEGER
    Double,   // amounts, rates       REAL
    Numeric,  // typed codes/numbers  NUMERIC
    Byte,     // 0/1, small numbers   INTEGER
    Date,     // a day                TEXT yyyy-MM-dd
    DateTime, // a moment             TEXT yyyy-MM-dd hh:mm:ss
    Time,     // a time of day        TEXT hh:mm:ss
    Binary,   // pictures             BLOB
    PlainText // text compared in code only (passwords): TEXT
};

// The definitions are kept in arrays in this order.
enum class DataFile
{
    Company,
    CompanyList,
    Sms,
    LanguagePack,
    Package
};

// The SQLite declaration of a kind: "TEXT COLLATE NOCASE", "INTEGER", ...
QString sqliteType(ColumnType kind);

struct Column
{
    QString name;
    ColumnType kind = ColumnType::Text;
    bool primaryKey = false;

    // "Name" TYPE [PRIMARY KEY]
    QString declaration() const;
};

struct Table
{
    QString name;
    QList<Column> columns; // the key, when there is one, comes first
    // A key of more than one column is declared as the table's; such a
    // table may keep its rows in key order, without a rowid.
    bool withoutRowid = false;

    const Column *column(QStringView name) const; // any case; nullptr if none
};

struct Index
{
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
};

const QList<Table> &tables(DataFile file);
const Table *table(DataFile file, QStringView name);
const QList<Index> &indexes(DataFile file);

// A statement the engine runs on every change of a table, whoever writes
// it: sql is the whole CREATE TRIGGER IF NOT EXISTS statement.
struct Trigger
{
    QString name;
    QString table;
    QString keeps; // the table it writes
    QString sql;
};
const QList<Trigger> &triggers(DataFile file);
// The month a kept sum holds a row under: the first seven characters of its
// "Date" ("yyyy-MM"), of the row named ("NEW", "OLD", or none).
QString monthKeySql(const QString &row = {});
// Indexes of earlier releases that the definition no longer has: another
// index serves their queries, so they only cost space and time at saving.
const QStringList &retiredIndexes(DataFile file);

// One row a new file must hold; columns it does not name stay Null.
struct FixedRow
{
    QString table;
    QList<std::pair<QString, QVariant>> values;
};
const QList<FixedRow> &fixedRows(DataFile file);

QString createTableSql(const Table &table);
QString createIndexSql(const Index &index); // CREATE [UNIQUE] INDEX IF NOT EXISTS
// One column per statement. A key column added to an existing table is
// declared without PRIMARY KEY, which SQLite cannot add afterwards.
QString addColumnSql(const QString &table, const Column &column);

// Creates every table and index of the file's definition on an empty
// database.
void createSchema(const platform::Database &db, DataFile file);
// Writes the rows a new file of that kind must hold (the Path row, the
// Options row, the fixed groups and accounts, ...).
void insertFixedRows(const platform::Database &db, DataFile file);
// Creates a complete new file at path: written under a temporary name in the
// same folder, checked, then renamed into place. An existing file at path
// is refused, never replaced. Throws platform::DbError; on failure nothing
// is left at path and no temporary file stays behind.
void createFile(const QString &path, DataFile file);

struct EnsureResult
{
    QStringList addedTables;
    QStringList addedColumns; // "Table.Column"
    QStringList addedIndexes;
    QStringList droppedIndexes; // retired ones that were there
    QStringList addedTriggers;
    bool changed() const
    {
        return !addedTables.isEmpty() || !addedColumns.isEmpty() || !addedIndexes.isEmpty() ||
               !droppedIndexes.isEmpty() || !addedTriggers.isEmpty();
    }
};

// Brings a file up to its definition: creates each missing table, adds each
// missing column on its own, then creates missing indexes (an index whose
// column is still missing is refused with the missing-column error, never
// built on a constant) and drops retired ones; missing triggers are created
// together with the sums they keep, computed afresh (checkKeptSums). Never
// removes or changes a table, a column or a row of the program's data.
// A failing statement does not stop the pieces after it; when any failed, the first error is thrown
// once everything was tried.
EnsureResult ensureSchema(const platform::Database &db, DataFile file);

// The indexes of the definition a file lacks on tables it has: building them
// reads the whole table, so on a file of years the opening builds them away
// from the window's thread before the upgrade (with buildIndexes).
QList<Index> missingIndexes(const platform::Database &db, DataFile file);

// Builds indexes of the file's definition, each after adding the columns of
// it that its table lacks. An index is only ever built on columns the table
// has: SQLite reads a double-quoted name that is no column as a text
// constant, and an index built on that disagrees with the table as soon as
// the column is added. Throws platform::DbError; progress gets the number
// of indexes built so far.
void buildIndexes(const platform::Database &db, DataFile file, const QList<Index> &indexes,
                  const std::function<void(int built)> &progress = {});

// Does the file lack a trigger of its definition (a file of an earlier
// release)? Then addKeptSums creates the tables the triggers keep, the
// triggers and the sums of the rows already there, in one transaction, and
// gives the triggers' names; on a file of years that reads every posting, so
// the opening does it away from the window's thread before the upgrade,
// which otherwise does it. Throws platform::DbError.
bool lacksKeptSums(const platform::Database &db, DataFile file);
QStringList addKeptSums(const platform::Database &db, DataFile file);

// Does a company file hold what every company file has held from its first
// release, and what the company list reads to show it: the Company table
// with its CompanyName and the FinancialYear table with its StartDate? A
// file without one was damaged (a table dropped by another tool or by
// hand), not written by an older release, and no upgrade makes them up.
bool holdsCompanyEssentials(const platform::Database &db);

// Keeps the engine's statistics (sqlite_stat1) current enough for its query
// planner: analyses the file when an index of the definition has none yet
// (a new file, or one the upgrade just gave an index), otherwise lets the
// engine refresh what the queries of this connection showed to be stale.
// Either way only a bounded sample of each index is read, so it stays quick
// on a file of many years; the leading column's figure of each of the
// program's indexes is then set from exact counts, so a big file keeps the
// plans a small one gets. Throws platform::DbError.
// Always: also when the engine changed no figure (a file analysed by an
// earlier release); the program does so when it closes the company.
enum class Recount
{
    IfChanged,
    Always
};
void refreshStatistics(const platform::Database &db, DataFile file,
                       Recount recount = Recount::IfChanged);

// The sums the company file's triggers keep (each account's postings by
// month, in TranMonthTotal, and each item's stock moved by month, in
// ItemMonthStock) computed afresh from the rows and compared with the kept
// ones: true when they all agree; otherwise the kept ones that differ are
// replaced by the computed ones, in one transaction, and it gives false. A
// file without a table is left alone there. Reads every posting and item
// line once.
// Throws platform::DbError.
bool checkKeptSums(const platform::Database &db);

} // namespace schema
