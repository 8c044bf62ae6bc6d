#pragma once

// What the file copies and the fold behind the saves share: one engine
// connection of a call's own, and why a file cannot be made.

#include "filecopy.h"

#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::copying {

inline bool refusedWrite(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EROFS ||
           errorNumber == EACCES || errorNumber == EPERM;
}

// Why a new file cannot be made at path (errno), 0 when it can: the
// engine keeps no reason of its own. O_EXCL never opens a file (or a link)
// already there, so no descriptor of a data file in use is ever closed here.
inline int whyNotCreated(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(name.constData());
    return 0;
}

// One engine connection of this call only, closed on every path.
class Engine
{
public:
    Engine(const QString &path, int flags, const QString &operation)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                       flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open still leaves a handle to close. The engine says
            // "unable to open database file" for every reason a new file
            // cannot be made; the system's own reason tells the clerk more.
            DbError error = errorOf(rc, operation);
            sqlite3_close_v2(m_db);
            if ((flags & SQLITE_OPEN_CREATE) && (rc & 0xff) == SQLITE_CANTOPEN)
                if (const int reason = whyNotCreated(path); refusedWrite(reason))
                    error = fileWriteError(reason, QStringLiteral("the copy"));
            throw error;
        }
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Engine() { sqlite3_close_v2(m_db); }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    sqlite3 *handle() const { return m_db; }
    void setBusyTimeout(int ms) const { sqlite3_busy_timeout(m_db, ms); }

    void exec(const char *sql, const QString &operation) const
    {
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(rc, operation);
    }
    // The first column of every row as text.
    QStringList column(const char *sql, const QString &operation) const
    {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(rc, operation);
        QStringList values;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            values << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(rc, operation);
        return values;
    }
    // The first column of the first row as text; empty without rows.
    QString text(const char *sql, const QString &operation) const
    {
        const QStringList values = column(sql, operation);
        return values.isEmpty() ? QString() : values.first();
    }
    [[noreturn]] void fail(int rc, const QString &operation) const { throw errorOf(rc, operation); }
    DbError errorOf(int rc, const QString &operation) const
    {
        const int extended = m_db ? sqlite3_extended_errcode(m_db) : rc;
        const char *message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return DbError::fromSqlite(extended ? extended : rc, QString::fromUtf8(message), operation);
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace platform::copying
