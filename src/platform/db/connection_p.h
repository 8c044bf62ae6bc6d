#pragma once

#include "database.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>

#include <memory>
#include <vector>

namespace platform {

// A prepared statement of the engine itself. The connection finalizes every
// live one before it closes, so a statement kept by a screen never holds a
// closed file open.
struct StatementHandle
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3 *db = nullptr;

    ~StatementHandle() { finalize(); }
    void finalize()
    {
        if (stmt)
            sqlite3_finalize(stmt);
        stmt = nullptr;
        db = nullptr;
    }
};

struct Database::Connection
{
    QString name;
    QString path;
    QString canonicalPath;
    int depth = 0;
    bool rollbackOnly = false;
    std::vector<std::weak_ptr<StatementHandle>> statements;

    ~Connection() { closeNow(); }

    void closeNow()
    {
        if (name.isEmpty())
            return;
        for (const auto &weak : statements) {
            if (auto handle = weak.lock())
                handle->finalize();
        }
        statements.clear();
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }

    QSqlDatabase db() const
    {
        if (name.isEmpty())
            throw DbError(dberr::NotOpen, QStringLiteral("The database is not open."));
        return QSqlDatabase::database(name, false);
    }
};

} // namespace platform
