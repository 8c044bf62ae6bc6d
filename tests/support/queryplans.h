#pragma once

#include "platform/db/database.h"

#include <QStringList>

struct sqlite3;

namespace testsupport {

// Records the text of every statement the engine starts on a connection
// while the log lives, as prepared (values unbound), each text once.
class StatementLog
{
public:
    explicit StatementLog(const platform::Database &db);
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    const QStringList &statements() const { return m_statements; }
    void clear() { m_statements.clear(); }

private:
    static int traced(unsigned type, void *context, void *statement, void *);

    sqlite3 *m_db = nullptr;
    QStringList m_statements;
};

// The engine's plan of a statement: EXPLAIN QUERY PLAN's lines, each
// indented by its depth. Values stay unbound, which the plan does not need.
QStringList queryPlan(const platform::Database &db, const QString &sql);

} // namespace testsupport
