#include "schema.h"

#include "platform/db/transaction.h"

#include <QHash>

#include <algorithm>
#include <optional>

// The planner's statistics of a company file, refreshed after an upgrade and
// at the day's opening.
namespace schema {

using platform::Database;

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

// The stat of sqlite_stat1 with the leading column's rows a value set to
// perValue over total rows; a longer prefix never holds more rows a value
// than a shorter one. The engine's own flags stay as they were.
QString correctedStat(const QStringList &figures, qint64 total, qint64 perValue)
{
    QStringList corrected{QString::number(total), QString::number(perValue)};
    qint64 bound = perValue;
    for (int i = 2; i < figures.size(); ++i) {
        bool number = false;
        const qint64 figure = figures.at(i).toLongLong(&number);
        if (!number) {
            corrected << figures.at(i);
            continue;
        }
        bound = std::min(bound, figure);
        corrected << QString::number(bound);
    }
    return corrected.join(QLatin1Char(' '));
}

// The counts an index's figures are corrected from, each read once.
class TableCounts
{
public:
    explicit TableCounts(const Database &db) : m_db(db) {}

    qint64 rows(const QString &table)
    {
        if (!m_rows.contains(table))
            m_rows.insert(table, m_db.scalar(QLatin1String("SELECT MAX(rowid) FROM ") +
                                             Database::quoted(table))
                                     .toLongLong());
        return m_rows.value(table);
    }

    std::optional<qint64> distinct(const QString &table, const QString &column)
    {
        const QString key = table + QLatin1Char('.') + column;
        if (!m_distinct.contains(key))
            m_distinct.insert(key, distinctValues(m_db, table, column));
        return m_distinct.value(key);
    }

private:
    const Database &m_db;
    QHash<QString, qint64> m_rows;
    QHash<QString, std::optional<qint64>> m_distinct; // "table.column"
};

// The index's stat as it should read; nullopt where it stays as it is.
std::optional<QString> correctedStatOf(const Database &db, const Index &ix, TableCounts &counts,
                                       qint64 worthCorrecting)
{
    if (ix.unique || ix.columns.isEmpty() || !db.tableExists(ix.table))
        return std::nullopt;
    const QString stat = db.scalar(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE "
                                                  "tbl = ? COLLATE NOCASE AND idx = ? "
                                                  "COLLATE NOCASE"),
                                   {ix.table, ix.name})
                             .toString();
    const QStringList figures = stat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (figures.size() < 2)
        return std::nullopt;
    const qint64 total = counts.rows(ix.table);
    if (total < worthCorrecting)
        return std::nullopt;
    const std::optional<qint64> values = counts.distinct(ix.table, ix.columns.first());
    if (!values)
        return std::nullopt;
    const qint64 perValue = std::max<qint64>(1, (total + *values - 1) / *values);
    const QString text = correctedStat(figures, total, perValue);
    return text == stat ? std::nullopt : std::optional(text);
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
    TableCounts counts(db);
    bool changed = false;
    platform::WriteTransaction tx(db);
    for (const Index &ix : indexes(file)) {
        const std::optional<QString> text = correctedStatOf(db, ix, counts, worthCorrecting);
        if (!text)
            continue;
        db.execute(QStringLiteral("UPDATE sqlite_stat1 SET stat = ? WHERE tbl = ? COLLATE NOCASE "
                                  "AND idx = ? COLLATE NOCASE"),
                   {*text, ix.table, ix.name});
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
