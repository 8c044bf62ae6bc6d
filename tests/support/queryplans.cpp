/*
 * Looks beneath the database wrapper at what SQLite does. StatementLog hooks the connection's
 * trace callback for as long as it lives, and queryPlan() turns the plan rows into indented text.
 */
#include "queryplans.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace testsupport {

namespace {

sqlite3 *engineOf(const platform::Database &db)
{
    const QVariant handle = db.handle().driver()->handle();
    // The cast below is valid only for this exact type. With another driver the log gets a null
    // handle and stays empty.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

StatementLog::StatementLog(const platform::Database &db) : m_db(engineOf(db))
{
    if (m_db)
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::traced, this);
}

StatementLog::~StatementLog()
{
    // The callback holds a pointer to this log, so it must be removed before the log is gone.
    if (m_db)
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int StatementLog::traced(unsigned type, void *context, void *statement, void *)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    auto *log = static_cast<StatementLog *>(context);
    // Runs of white space become one blank, so the same statement wrapped differently counts once.
    const QString sql =
        QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).simplified();
    if (!log->m_statements.contains(sql))
        log->m_statements << sql;
    return 0;
}

QStringList queryPlan(const platform::Database &db, const QString &sql)
{
    const platform::RecordSet rs = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QHash<qint64, int> depth;
    QStringList lines;
    for (const QVariantList &row : rs.rows()) {
        // Column 1 is the parent's id. A parent not seen before gives level 1 and no indent; its
        // child gets level 2 and two blanks.
        const int level = depth.value(row.at(1).toLongLong(), 0) + 1;
        depth.insert(row.at(0).toLongLong(), level);
        lines << QString(2 * (level - 1), QLatin1Char(' ')) + row.at(3).toString();
    }
    return lines;
}

} // namespace testsupport
