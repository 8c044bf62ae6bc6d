#include "schema.h"

#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <optional>

namespace schema {

using platform::Database;
using platform::DbError;
namespace dberr = platform::dberr;

QString sqliteType(ColumnType kind)
{
    switch (kind) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnType::Long:
    case ColumnType::Byte:
        return QStringLiteral("INTEGER");
    case ColumnType::Double:
        return QStringLiteral("REAL");
    case ColumnType::Numeric:
        return QStringLiteral("NUMERIC");
    case ColumnType::Date:
    case ColumnType::DateTime:
    case ColumnType::Time:
    case ColumnType::PlainText:
        return QStringLiteral("TEXT");
    case ColumnType::Binary:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

QString Column::declaration() const
{
    QString sql = Database::quoted(name) + QLatin1Char(' ') + sqliteType(kind);
    if (primaryKey)
        sql += QLatin1String(" PRIMARY KEY");
    return sql;
}

const Column *Table::column(QStringView wanted) const
{
    for (const Column &c : columns) {
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const Table *table(DataFile file, QStringView name)
{
    for (const Table &t : tables(file)) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString createTableSql(const Table &table)
{
    QStringList keys;
    for (const Column &c : table.columns)
        if (c.primaryKey)
            keys << Database::quoted(c.name);
    QStringList columns;
    for (Column c : table.columns) {
        c.primaryKey = c.primaryKey && keys.size() == 1;
        columns << c.declaration();
    }
    if (keys.size() > 1)
        columns << QLatin1String("PRIMARY KEY (") + keys.join(QLatin1String(", ")) +
                       QLatin1Char(')');
    return QLatin1String("CREATE TABLE ") + Database::quoted(table.name) + QLatin1String(" (") +
           columns.join(QLatin1String(", ")) + QLatin1Char(')') +
           QLatin1String(table.withoutRowid ? " WITHOUT ROWID" : "");
}

QString createIndexSql(const Index &index)
{
    QStringList columns;
    for (const QString &c : index.columns)
        columns << Database::quoted(c);
    return QLatin1String(index.unique ? "CREATE UNIQUE INDEX IF NOT EXISTS "
                                      : "CREATE INDEX IF NOT EXISTS ") +
           Database::quoted(index.name) + QLatin1String(" ON ") + Database::quoted(index.table) +
           QLatin1String(" (") + columns.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString addColumnSql(const QString &table, const Column &column)
{
    Column plain = column;
    plain.primaryKey = false;
    return QLatin1String("ALTER TABLE ") + Database::quoted(table) + QLatin1String(" ADD COLUMN ") +
           plain.declaration();
}

void createSchema(const Database &db, DataFile file)
{
    platform::WriteTransaction tx(db);
    for (const Table &t : tables(file))
        db.execute(createTableSql(t));
    for (const Index &ix : indexes(file))
        db.execute(createIndexSql(ix));
    for (const Trigger &trigger : triggers(file))
        db.execute(trigger.sql);
    tx.commit();
}

void insertFixedRows(const Database &db, DataFile file)
{
    platform::WriteTransaction tx(db);
    for (const FixedRow &row : fixedRows(file)) {
        QStringList columns;
        QStringList marks;
        QVariantList values;
        for (const auto &[column, value] : row.values) {
            columns << Database::quoted(column);
            marks << QStringLiteral("?");
            values << value;
        }
        db.execute(QLatin1String("INSERT INTO ") + Database::quoted(row.table) +
                       QLatin1String(" (") + columns.join(QLatin1String(", ")) +
                       QLatin1String(") VALUES (") + marks.join(QLatin1String(", ")) +
                       QLatin1Char(')'),
                   values);
    }
    tx.commit();
}

namespace {

// Removes a half-built file and the engine's side files unless released.
class TemporaryFile
{
public:
    explicit TemporaryFile(QString path) : m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (m_path.isEmpty())
            return;
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(m_path + QLatin1String(suffix));
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    const QString &path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    QString m_path;
};

// A hidden name beside the target, so the final rename stays on one file
// system and is atomic.
QString temporaryNameFor(const QFileInfo &target)
{
    const QDir folder = target.absoluteDir();
    for (;;) {
        const QString name = QLatin1Char('.') + target.fileName() + QLatin1Char('.') +
                             QString::number(QRandomGenerator::global()->generate64(), 36) +
                             QLatin1String(".tmp");
        if (!QFileInfo::exists(folder.filePath(name)))
            return folder.filePath(name);
    }
}

void buildFile(const QString &path, DataFile file)
{
    Database db = Database::open(path, Database::Mode::Create);
    {
        platform::WriteTransaction tx(db);
        createSchema(db, file);
        insertFixedRows(db, file);
        tx.commit();
    }
    if (!db.integrityOk())
        throw DbError(dberr::Corrupt,
                      QStringLiteral("The new file '%1' failed its integrity check.").arg(path));
    // A finished file is one self-contained file; whoever opens it for work
    // switches it to the write-ahead log again.
    db.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
    db.close();
}

} // namespace

void createFile(const QString &path, DataFile file)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink())
        throw DbError(dberr::Generic, QStringLiteral("The file '%1' already exists.").arg(path));
    if (!target.absoluteDir().exists())
        throw DbError(dberr::FileNotFound,
                      QStringLiteral("The folder '%1' does not exist.").arg(target.absolutePath()));

    TemporaryFile temporary(temporaryNameFor(target));
    buildFile(temporary.path(), file);
    if (QFileInfo::exists(path) || !QFile::rename(temporary.path(), path))
        throw DbError(dberr::Generic,
                      QStringLiteral("The file '%1' could not be written.").arg(path));
    temporary.release();
}

namespace {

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
        try {
            piece();
        } catch (const DbError &error) {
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
    attempts.run([&] { present = db.columns(t.name); });
    for (const Column &c : t.columns) {
        if (present.contains(c.name, Qt::CaseInsensitive))
            continue;
        attempts.run([&] {
            db.execute(addColumnSql(t.name, c));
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
        if (const Column *column = t.column(name))
            db.execute(addColumnSql(t.name, *column));
    }
}

// Creates an index only on columns its table has (by the catalogue, never by
// a probe: a quoted missing name would pass as a constant).
void createIndexChecked(const Database &db, const Index &ix)
{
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
        if (progress)
            progress(++built);
    }
}

namespace {

QStringList missingTriggers(const Database &db, DataFile file)
{
    QStringList missing;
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
        if (const Table *kept = table(file, trigger.keeps); kept && !db.tableExists(kept->name))
            db.execute(createTableSql(*kept));
        db.execute(trigger.sql);
    }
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
    attempts.run([&] { result.addedTriggers = addKeptSums(db, file); });
    attempts.throwFirst();
    return result;
}

namespace {

// Distinct values a leading column holds, one seek each, up to a bound; no
// figure when the column holds more (its sampled figure is then right
// enough: a value that nearly identifies its row).
std::optional<qint64> distinctValues(const Database &db, const QString &table,
                                     const QString &column)
{
    constexpr int kMostSeeks = 4096;
    const QString t = Database::quoted(table);
    const QString c = Database::quoted(column);
    const QVariant count =
        db.scalar(QLatin1String("WITH RECURSIVE d(v) AS (SELECT MIN(") + c +
                  QLatin1String(") FROM ") + t + QLatin1String(" UNION ALL SELECT (SELECT MIN(") +
                  c + QLatin1String(") FROM ") + t + QLatin1String(" WHERE ") + c +
                  QLatin1String(" > d.v) FROM d WHERE d.v IS NOT NULL LIMIT ") +
                  QString::number(kMostSeeks + 1) + QLatin1String(") SELECT count(v) FROM d"));
    const qint64 n = count.toLongLong();
    if (n <= 0 || n > kMostSeeks)
        return std::nullopt;
    return n;
}

// The engine's sampled analysis looks at a bounded number of each index's
// entries, so on a big file every leading column seems to hold about a
// thousand rows a value: a farmer's years of milk lines then look no more
// selective than a kind's millions, and the planner may read one farmer's
// month through the kind's index, every farmer's lines of the period. The
// leading column's rows a value are therefore set from the table's rows and
// the column's distinct values, counted exactly, which holds at any size.
void correctLeadingEstimates(const Database &db, DataFile file, qint64 worthCorrecting)
{
    if (!db.tableExists(QStringLiteral("sqlite_stat1")))
        return;
    QHash<QString, std::optional<qint64>> distinct; // "table.column"
    QHash<QString, qint64> rows;
    bool changed = false;
    platform::WriteTransaction tx(db);
    for (const Index &ix : indexes(file)) {
        if (ix.unique || ix.columns.isEmpty() || !db.tableExists(ix.table))
            continue;
        const QString stat = db.scalar(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE "
                                                      "tbl = ? COLLATE NOCASE AND idx = ? "
                                                      "COLLATE NOCASE"),
                                       {ix.table, ix.name})
                                 .toString();
        QStringList figures = stat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (figures.size() < 2)
            continue;
        if (!rows.contains(ix.table))
            rows.insert(ix.table, db.scalar(QLatin1String("SELECT MAX(rowid) FROM ") +
                                            Database::quoted(ix.table))
                                      .toLongLong());
        const qint64 total = rows.value(ix.table);
        if (total < worthCorrecting)
            continue;
        const QString key = ix.table + QLatin1Char('.') + ix.columns.first();
        if (!distinct.contains(key))
            distinct.insert(key, distinctValues(db, ix.table, ix.columns.first()));
        const std::optional<qint64> values = distinct.value(key);
        if (!values)
            continue;
        const qint64 perValue = std::max<qint64>(1, (total + *values - 1) / *values);
        QStringList corrected{QString::number(total), QString::number(perValue)};
        // A longer prefix never holds more rows a value than a shorter one.
        qint64 bound = perValue;
        for (int i = 2; i < figures.size(); ++i) {
            bool number = false;
            const qint64 figure = figures.at(i).toLongLong(&number);
            if (!number) {
                corrected << figures.at(i); // the engine's own flags
                continue;
            }
            bound = std::min(bound, figure);
            corrected << QString::number(bound);
        }
        const QString text = corrected.join(QLatin1Char(' '));
        if (text == stat)
            continue;
        db.execute(QStringLiteral("UPDATE sqlite_stat1 SET stat = ? WHERE tbl = ? COLLATE NOCASE "
                                  "AND idx = ? COLLATE NOCASE"),
                   {text, ix.table, ix.name});
        changed = true;
    }
    tx.commit();
    // The planner reads the figures when the schema loads; this reloads them.
    if (changed)
        db.execute(QStringLiteral("ANALYZE sqlite_schema"));
}

} // namespace

void refreshStatistics(const Database &db, DataFile file, Recount recount)
{
    // Below this many rows a table is read fast under any plan, and the
    // engine keeps no statistics of an empty one: such tables need none.
    constexpr int kRowsWorthAnalysing = 1000;
    // Rows of each index the engine looks at; enough for its estimates.
    db.execute(QStringLiteral("PRAGMA analysis_limit = 1000"));
    const bool analysed = db.tableExists(QStringLiteral("sqlite_stat1"));
    bool missing = false;
    for (const Index &ix : indexes(file)) {
        if (missing)
            break;
        if (analysed && db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE "
                                                 "idx = ? COLLATE NOCASE"),
                                  {ix.name})
                                .toInt() > 0)
            continue;
        missing = db.tableExists(ix.table) &&
                  db.scalar(QLatin1String("SELECT count(*) FROM (SELECT 1 FROM ") +
                            Database::quoted(ix.table) + QLatin1String(" LIMIT ") +
                            QString::number(kRowsWorthAnalysing) + QLatin1Char(')'))
                          .toInt() >= kRowsWorthAnalysing;
    }
    const auto statistics = [&db] {
        return db.tableExists(QStringLiteral("sqlite_stat1"))
                   ? db.scalar(QStringLiteral("SELECT group_concat(tbl || ' ' || idx || ' ' || "
                                              "stat, ';') FROM sqlite_stat1"))
                         .toString()
                   : QString();
    };
    const QString before = statistics();
    db.execute(missing ? QStringLiteral("ANALYZE") : QStringLiteral("PRAGMA optimize"));
    // The counts read a page per distinct value, which costs on a cold file:
    // they run when the engine rewrote figures, or when asked.
    if (recount == Recount::Always || statistics() != before)
        correctLeadingEstimates(db, file, kRowsWorthAnalysing);
}

} // namespace schema
