#pragma once

#include "dberror.h"
#include "recordset.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace platform {

class Database;

struct StatementHandle;

// Is path, under any spelling or link of it, a data file this process has a
// connection to (or the engine's log, shared-memory or journal file beside
// one)? Such a file is only ever touched through the engine: opening it by
// path and closing that descriptor would drop the engine's locks on it.
// Safe to call from any thread.
bool isLiveDataFile(const QString &path);

// A prepared statement for work done many times in a loop (bulk inserts,
// per-row lookups). Values are bound by position, as the other calls bind
// them; it runs on the engine directly, without Qt SQL's per-value work.
// Closing its database finalizes it; using it after that throws.
class Statement
{
public:
    Statement(const Database &db, const QString &sql);

    // Runs with the given values and returns the rows it changed.
    qint64 execute(const QVariantList &values = {});
    // Runs with the given values and reads every row.
    RecordSet query(const QVariantList &values = {});

private:
    std::shared_ptr<StatementHandle> m_handle;
};

// One connection to one SQLite data file. Copies share the connection, so
// two names for the same open file (as the program's module variables have)
// stay in step: closing one closes both.
class Database
{
public:
    enum class Mode
    {
        ReadWrite, // the file must exist and be writable
        ReadOnly,  // the file must exist
        Create,    // created when missing
    };

    Database() = default;

    // Opens a file. Throws DbError: file missing (3024), read-only (3051),
    // not a database (3343), locked (3260).
    static Database open(const QString &path, Mode mode = Mode::ReadWrite);

    bool isOpen() const;
    QString path() const;
    void close();

    // Runs one statement with values bound by position; returns rows changed.
    qint64 execute(const QString &sql, const QVariantList &values = {}) const;
    // Runs a query and reads every row.
    RecordSet query(const QString &sql, const QVariantList &values = {}) const;
    // The first column of the first row, or an invalid QVariant without rows.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    Statement prepare(const QString &sql) const { return Statement(*this, sql); }
    qint64 lastInsertRowId() const;

    // Catalogue
    bool tableExists(const QString &table) const;
    bool columnExists(const QString &table, const QString &column) const;
    QStringList columns(const QString &table) const;
    QStringList tables() const;

    // Copies the open database to a new file with the engine's own
    // consistent copy (never a byte copy of a live file), compacted. The
    // progress (whole percentages) follows the copy's growth towards the
    // pages the file uses.
    void copyTo(const QString &targetPath,
                const std::function<void(int percent)> &progress = {}) const;
    // Runs the integrity check; true when the engine answers "ok".
    bool integrityOk() const;

    // Transactions, normally through WriteTransaction.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const;

    QSqlDatabase handle() const;

    // How long a statement waits for another program's lock before it
    // fails with the locked error (5 s unless set).
    void setBusyTimeout(int milliseconds);

    // Same file (by canonical path) as another open database?
    bool isSameFile(const QString &path) const;

    // Identifier quoting for names taken from fixed lists in the code.
    static QString quoted(const QString &identifier);

private:
    bool engineInTransaction() const;
    void rollbackEngine();

    struct Connection;
    std::shared_ptr<Connection> d;
    friend class Statement;
    friend struct StatementHandle;
    friend class WriteTransaction;
};

} // namespace platform
