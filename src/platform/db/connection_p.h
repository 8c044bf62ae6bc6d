#pragma once

#include "database.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>

#include <chrono>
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
    // Read for its transaction depth; cleared with the statement, before the
    // connection goes away.
    const Database::Connection *connection = nullptr;

    ~StatementHandle() { finalize(); }
    void finalize()
    {
        if (stmt)
            sqlite3_finalize(stmt);
        stmt = nullptr;
        db = nullptr;
        connection = nullptr;
    }
};

// Keeps the set of live data files: a file is in it while a connection to it
// is open (counted, for files with more than one).
void addLiveFile(const QString &canonicalPath);
void removeLiveFile(const QString &canonicalPath);

// How long a statement waits for a lock another connection holds, and since
// when the present wait has lasted.
struct BusyWait
{
    int timeoutMs = 0;
    std::chrono::steady_clock::time_point since;
};

// Waits for a busy file in steps of a millisecond at first, up to the
// connection's timeout, in place of the engine's own steps.
void waitBrieflyWhenBusy(sqlite3 *db, BusyWait &wait, int timeoutMs);

struct Database::Connection
{
    QString name;
    QString path;
    QString canonicalPath;
    int depth = 0;
    bool rollbackOnly = false;
    std::vector<std::weak_ptr<StatementHandle>> statements;
    BusyWait busyWait;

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
        // The engine rolls back whatever is open when the file closes.
        depth = 0;
        rollbackOnly = false;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
        removeLiveFile(canonicalPath);
        canonicalPath.clear();
    }

    QSqlDatabase db() const
    {
        if (name.isEmpty())
            throw DbError(dberr::NotOpen, QStringLiteral("The database is not open."));
        return QSqlDatabase::database(name, false);
    }
};

// Throws DbError unless the SQLite library that Qt's driver opened the file
// with reports the same source id as the one this layer calls. The layer
// runs its statements on the driver's connection handle, and a handle of one
// SQLite build passed to the functions of another corrupts memory or files.
void requireSameEngine(const QString &driverSourceId);

// The engine's handle of a connection Qt's driver opened.
sqlite3 *engineHandle(const QSqlDatabase &db);

// Takes over the engine's own folding of the write-ahead log after a commit
// on a connection that writes, so that CheckpointsBehind can move it off the
// committing thread; otherwise it folds as the engine does.
void foldLogAfterCommits(sqlite3 *db);

// The first words of a statement, to name it in an error.
QString statementLabel(const QString &sql);

} // namespace platform
