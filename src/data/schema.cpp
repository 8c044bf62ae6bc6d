/*
 * Turns the descriptions of a data file's tables, indexes, triggers and fixed rows into SQL, and
 * builds new data files from them. createFile checks the target, has buildFile fill a temporary
 * file beside it, and renames that into place only once it is complete. Inside buildFile the
 * schema comes first and the fixed rows second, under one outer transaction. A failure at any step
 * throws, and the TemporaryFile guard then removes what was built.
 */
#include "schema.h"

#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace schema {

using platform::Database;
using platform::DbError;
namespace dberr = platform::dberr;

QString sqliteType(ColumnType kind)
{
    switch (kind) {
    // NOCASE makes comparisons, sorting and indexes on these columns ignore the case of ASCII
    // letters. Dates, times and PlainText are stored as TEXT without it and so compare exactly.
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
    // In an ordinary table an INTEGER column declared this way is SQLite's rowid itself, so a row
    // inserted without a value for it is numbered automatically.
    if (primaryKey)
        sql += QLatin1String(" PRIMARY KEY");
    return sql;
}

// The pointer leads into this table's own column list, so it must not outlive the table or a
// change to that list. An unknown name gives null.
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
        // SQLite accepts only one PRIMARY KEY per table. A single key stays on its column; with
        // keys A and B both columns lose the mark and the clause PRIMARY KEY ("A", "B") is added
        // at the end. The loop works on copies, so the description itself is unchanged.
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
    // IF NOT EXISTS lets this statement run again on a file that already has an index of that
    // name. The CREATE TABLE above has no such clause, so SQLite refuses to repeat it.
    return QLatin1String(index.unique ? "CREATE UNIQUE INDEX IF NOT EXISTS "
                                      : "CREATE INDEX IF NOT EXISTS ") +
           Database::quoted(index.name) + QLatin1String(" ON ") + Database::quoted(index.table) +
           QLatin1String(" (") + columns.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString addColumnSql(const QString &table, const Column &column)
{
    // SQLite cannot add a PRIMARY KEY column to an existing table, so the copy drops the mark and
    // keeps the name and type.
    Column plain = column;
    plain.primaryKey = false;
    return QLatin1String("ALTER TABLE ") + Database::quoted(table) + QLatin1String(" ADD COLUMN ") +
           plain.declaration();
}

void createSchema(const Database &db, DataFile file)
{
    platform::WriteTransaction tx(db);
    // Tables come first because indexes and triggers refer to them. The triggers are therefore
    // already active when insertFixedRows runs afterwards.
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
        // Each row names its own columns, so the statement is built per row. The three lists grow
        // together, keeping the nth mark matched to the nth value: two columns give VALUES (?, ?).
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
        // An empty path means released. Without this test the loop would go on to try the bare
        // suffixes as file names.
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
        // createSchema and insertFixedRows open their own transactions inside this one, so the
        // code relies on WriteTransaction nesting. The block ends the outer transaction before the
        // journal mode changes below, which SQLite does not allow within a transaction.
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
    // Closed here so that no connection holds the file when createFile renames it.
    db.close();
}

} // namespace

void createFile(const QString &path, DataFile file)
{
    const QFileInfo target(path);
    // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
    // well to refuse a dangling link.
    if (target.exists() || target.isSymLink())
        throw DbError(dberr::Generic, QStringLiteral("The file '%1' already exists.").arg(path));
    if (!target.absoluteDir().exists())
        throw DbError(dberr::FileNotFound,
                      QStringLiteral("The folder '%1' does not exist.").arg(target.absolutePath()));

    TemporaryFile temporary(temporaryNameFor(target));
    buildFile(temporary.path(), file);
    // The target is looked at again because it may have appeared during the build. QFile::rename
    // does not overwrite an existing file either, and on failure the guard deletes the temporary
    // one.
    if (QFileInfo::exists(path) || !QFile::rename(temporary.path(), path))
        throw DbError(dberr::Generic,
                      QStringLiteral("The file '%1' could not be written.").arg(path));
    // Must come after the rename has succeeded: from here on the destructor deletes nothing.
    temporary.release();
}

} // namespace schema
