/*
 * Opens SQLite files through Qt's driver but runs its statements on the engine handle beneath, so
 * open proves that both use one SQLite library before the first such statement. A shared
 * Connection carries the name, the nesting depth and the rollback mark; copies of a Database see
 * the same state, and a cleared name means closed. begin, commit and rollback nest by counting,
 * and only the outermost level ends the engine's transaction. A process-wide counted set of open
 * files, guarded by a mutex, tells which paths have a live connection.
 */
#include "database.h"

#include "connection_p.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace platform {

namespace {

// Atomic, so two threads opening files at once still get different connection names; Qt would
// replace a connection registered under a name already in use.
QAtomicInteger<quint64> g_connectionCounter;

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;
// The steps of that wait: short at first, since the clerk's save waits on
// the window's thread for a lock mostly held for some milliseconds (the fold
// behind the saves); longer once the wait has gone on.
constexpr std::chrono::milliseconds kFirstSteps(1);
constexpr std::chrono::milliseconds kLaterSteps(10);
constexpr std::chrono::milliseconds kFirstStepsFor(200);

// The engine calls this while a lock is held elsewhere; 1 makes it try again, 0 makes the
// statement fail as busy. With a timeout of 5000 ms it sleeps 1 ms a step until 200 ms have
// passed, then 10 ms a step until 5000.
int waitAStep(void *arg, int calls)
{
    auto &wait = *static_cast<BusyWait *>(arg);
    const auto now = std::chrono::steady_clock::now();
    // The engine counts calls from 0 for each new wait, so the time of an earlier wait is not
    // charged to this one.
    if (calls == 0)
        wait.since = now;
    // Measured by the clock rather than by adding up steps, because a sleep may last longer than
    // asked.
    const auto waited = now - wait.since;
    if (waited >= std::chrono::milliseconds(wait.timeoutMs))
        return 0;
    std::this_thread::sleep_for(waited < kFirstStepsFor ? kFirstSteps : kLaterSteps);
    return 1;
}

// Qt's driver keeps the engine's result code as the native error code.
DbError errorOf(const QSqlError &error, const QString &operation, const QString &file = {})
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    bool numeric = false;
    // An empty or non-numeric code leaves numeric false; SQLITE_ERROR then lets fromSqlite sort
    // the error by its message.
    const int code = error.nativeErrorCode().toInt(&numeric);
    return DbError::fromSqlite(numeric ? code : SQLITE_ERROR, text, operation, file);
}

// The live data files: canonical path -> open connections. Never destroyed,
// so a connection closed while the program ends still finds it.
struct LiveFiles
{
    // Held for each read or change of the counts, as connections may open and close on different
    // threads.
    QMutex mutex;
    QHash<QString, int> open;
};

LiveFiles &liveFiles()
{
    static LiveFiles *files = new LiveFiles;
    return *files;
}

QString openingLabel(const QString &path)
{
    return QLatin1String("opening ") + QDir::toNativeSeparators(path);
}

// Asked in SQL through Qt's driver, so the answer comes from the library the driver runs, which
// need not be the one this program calls directly.
QString driverSourceId(const QSqlDatabase &db, const QString &operation)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT sqlite_source_id()")) || !query.next())
        throw errorOf(query.lastError(), operation);
    return query.value(0).toString();
}

} // namespace

void addLiveFile(const QString &canonicalPath)
{
    if (canonicalPath.isEmpty())
        return;
    LiveFiles &files = liveFiles();
    const QMutexLocker lock(&files.mutex);
    ++files.open[canonicalPath];
}

void removeLiveFile(const QString &canonicalPath)
{
    // An open that failed closes its connection before a canonical path was set, so there is
    // nothing to count down.
    if (canonicalPath.isEmpty())
        return;
    LiveFiles &files = liveFiles();
    const QMutexLocker lock(&files.mutex);
    const auto it = files.open.find(canonicalPath);
    // With two connections to a file the count goes 2 to 1 and the entry stays; the second close
    // takes it to 0 and removes it, so an entry present means an open connection.
    if (it != files.open.end() && --*it <= 0)
        files.open.erase(it);
}

bool isLiveDataFile(const QString &path)
{
    // Links and relative spellings resolve to one path here; a file that does not exist gives an
    // empty one and is reported as not live.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    QString dataFile = canonical;
    for (const QLatin1String companion :
         {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")}) {
        if (canonical.endsWith(companion)) {
            // "milk.db-wal" becomes "milk.db", the name under which the connection was counted.
            dataFile.chop(companion.size());
            break;
        }
    }
    LiveFiles &files = liveFiles();
    const QMutexLocker lock(&files.mutex);
    // Both names are looked up, because a data file may itself have a name ending in one of the
    // companion suffixes.
    return files.open.contains(canonical) || files.open.contains(dataFile);
}

// The engine's own wait sleeps in steps growing to 100 ms, so a save that
// found a lock held for 30 ms went on only after 33 to 53 ms.
void waitBrieflyWhenBusy(sqlite3 *db, BusyWait &wait, int timeoutMs)
{
    wait.timeoutMs = timeoutMs;
    // A connection has one busy handler, so this replaces the driver's own timeout. The engine
    // keeps the pointer to wait, which must therefore outlive the connection's use; with no
    // handler a locked file fails at once.
    sqlite3_busy_handler(db, timeoutMs > 0 ? &waitAStep : nullptr, &wait);
}

void requireSameEngine(const QString &driverSourceId)
{
    const QString ours = QString::fromUtf8(sqlite3_sourceid());
    if (driverSourceId != ours)
        throw DbError(dberr::Generic,
                      QStringLiteral("Qt's SQLite driver runs the SQLite build %1, but this "
                                     "program calls SQLite %2 (build %3); both must use the same "
                                     "SQLite library.")
                          .arg(driverSourceId, QString::fromUtf8(sqlite3_libversion()), ours));
}

// The file checks come first so that common mistakes get a plain message before the driver is
// involved. After that, any DbError closes the half-opened connection, and the file joins the live
// set only once the whole setup has succeeded.
Database Database::open(const QString &path, Mode mode)
{
    const QFileInfo info(path);
    if (mode != Mode::Create && !info.exists())
        throw DbError(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (info.exists() && !info.isFile())
        throw DbError(dberr::NotADatabase,
                      QStringLiteral("'%1' is not a database file.").arg(path));
    if (mode != Mode::ReadOnly && info.exists() && !info.isWritable())
        throw DbError(
            dberr::ReadOnly,
            QStringLiteral("The file '%1' is read-only or you need permission to change it.")
                .arg(path));
    if (mode == Mode::Create && !info.exists()) {
        const QFileInfo folder(info.absolutePath());
        if (!folder.isDir())
            throw DbError(
                dberr::FileNotFound,
                QStringLiteral("The folder '%1' does not exist.").arg(info.absolutePath()));
    }

    auto connection = std::make_shared<Connection>();
    // From here the name marks the connection as open: isOpen tests it, and closeNow does nothing
    // without it.
    connection->name = QStringLiteral("orvanta-db-%1").arg(++g_connectionCounter);
    connection->path = path;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->name);
    db.setDatabaseName(path);
    // Covers the statements that run before waitBrieflyWhenBusy puts its own handler in place.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (mode == Mode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    const QString operation = openingLabel(path);
    if (!db.open()) {
        const DbError error = errorOf(db.lastError(), operation, path);
        // The error was copied out above, as it belongs to the driver about to go. This handle is
        // dropped before closeNow because Qt expects no copy of a connection in use when it is
        // removed.
        db = QSqlDatabase();
        connection->closeNow();
        throw error;
    }

    Database result;
    result.d = connection;
    try {
        // Must precede the first scalar or execute, since those use the driver's handle with this
        // program's SQLite functions.
        requireSameEngine(driverSourceId(db, operation));
        // The first read proves the file is a database; then the connection
        // settings every file shares.
        result.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        waitBrieflyWhenBusy(engineHandle(db), connection->busyWait, kBusyTimeoutMs);
        if (mode != Mode::ReadOnly) {
            // Write-ahead logging is recorded in the file itself, so a read-only connection leaves
            // it as it finds it.
            result.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
            result.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
            foldLogAfterCommits(engineHandle(db));
        }
        result.execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    } catch (const DbError &error) {
        db = QSqlDatabase();
        connection->closeNow();
        // Names the opening as the failed step, in place of the inner statement.
        throw error.during(operation);
    }
    // Taken after opening, because in Create mode the file did not exist before and would have had
    // no canonical path.
    connection->canonicalPath = QFileInfo(path).canonicalFilePath();
    addLiveFile(connection->canonicalPath);
    return result;
}

bool Database::isOpen() const
{
    return d && !d->name.isEmpty();
}

QString Database::path() const
{
    // The path stays readable after close, which clears only the name and the canonical path.
    return d ? d->path : QString();
}

void Database::close()
{
    if (d)
        d->closeNow();
}

QSqlDatabase Database::handle() const
{
    if (!d)
        throw DbError(dberr::NotOpen, QStringLiteral("The database is not open."));
    return d->db();
}

qint64 Database::execute(const QString &sql, const QVariantList &values) const
{
    // The statement is prepared for this one call; a loop over many rows does better to keep one
    // from prepare.
    return Statement(*this, sql).execute(values);
}

RecordSet Database::query(const QString &sql, const QVariantList &values) const
{
    return Statement(*this, sql).query(values);
}

QVariant Database::scalar(const QString &sql, const QVariantList &values) const
{
    const RecordSet rs = query(sql, values);
    if (rs.isEmpty() || rs.fields().isEmpty())
        return {};
    return rs.rows().first().first();
}

void Database::setBusyTimeout(int milliseconds)
{
    // A negative time counts as 0, which removes the handler, so a locked file fails without
    // waiting.
    waitBrieflyWhenBusy(engineHandle(handle()), d->busyWait, qMax(0, milliseconds));
}

qint64 Database::lastInsertRowId() const
{
    // The engine keeps this per connection, so read it before another insert runs on any copy of
    // this Database.
    return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

bool Database::tableExists(const QString &table) const
{
    // Compared without case, as SQLite treats table names; views count as well.
    const QVariant n = scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN "
                                             "('table','view') AND name = ? COLLATE NOCASE"),
                              {table});
    return n.toInt() > 0;
}

QStringList Database::columns(const QString &table) const
{
    QStringList names;
    const RecordSet rs = query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const QVariantList &row : rs.rows())
        names << row.at(0).toString();
    return names;
}

bool Database::columnExists(const QString &table, const QString &column) const
{
    const QVariant n = scalar(
        QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
        {table, column});
    return n.toInt() > 0;
}

QStringList Database::tables() const
{
    QStringList names;
    // Leaves out the engine's own tables, such as sqlite_sequence, and also views, which
    // tableExists does accept.
    const RecordSet rs = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const QVariantList &row : rs.rows())
        names << row.at(0).toString();
    return names;
}

// Call it outside a transaction, as the engine refuses VACUUM within one. The progress callback
// runs on the calling thread, in the middle of the copy.
void Database::copyTo(const QString &targetPath,
                      const std::function<void(int percent)> &progress) const
{
    if (QFileInfo::exists(targetPath))
        throw DbError(dberr::Generic,
                      QStringLiteral("The file '%1' already exists.").arg(targetPath));
    if (!progress) {
        execute(QStringLiteral("VACUUM INTO ?"), {targetPath});
        return;
    }
    // The engine tells nothing of how far the copy is; the copy's size (a
    // look at the folder entry) against the pages in use does.
    struct Watch
    {
        QString target;
        qint64 expected = 0;
        // Starts below zero so that 0 percent is reported too.
        int reported = -1;
        const std::function<void(int)> *progress = nullptr;
    } watch{targetPath,
            scalar(QStringLiteral("SELECT (page_count - freelist_count) * page_size FROM "
                                  "pragma_page_count, pragma_freelist_count, pragma_page_size"))
                .toLongLong(),
            -1, &progress};
    const auto look = [](void *context) {
        auto *w = static_cast<Watch *>(context);
        const qint64 size = QFileInfo(w->target).size();
        // With 2000 pages, 500 of them free, of 4096 bytes, 6144000 bytes are expected; a copy
        // grown to 1536000 gives 25. It stops at 99 because the size can reach the estimate before
        // the copy is finished.
        const int percent =
            w->expected > 0 ? int(std::min<qint64>(99, size * 100 / w->expected)) : 0;
        if (percent > w->reported) {
            w->reported = percent;
            (*w->progress)(percent);
        }
        // Any value but 0 would interrupt the copy.
        return 0;
    };
    sqlite3 *engine = engineHandle(d->db());
    // The engine calls look about once in 20000 of its virtual machine steps. It keeps a pointer
    // to watch, a local variable, so the handler has to be removed on both ways out.
    sqlite3_progress_handler(engine, 20000, look, &watch);
    try {
        execute(QStringLiteral("VACUUM INTO ?"), {targetPath});
    } catch (...) {
        sqlite3_progress_handler(engine, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_progress_handler(engine, 0, nullptr, nullptr);
    progress(100);
}

bool Database::integrityOk() const
{
    const RecordSet rs = query(QStringLiteral("PRAGMA integrity_check"));
    // A damaged file answers with descriptions of its problems in place of the single "ok".
    return rs.recordCount() == 1 && rs.rows().first().value(0).toString() == QLatin1String("ok");
}

void Database::begin()
{
    if (!isOpen())
        throw DbError(dberr::NotOpen, QStringLiteral("The database is not open."));
    if (d->depth == 0) {
        // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
        // at the first write midway through the work.
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        d->rollbackOnly = false;
    }
    // Raised only after BEGIN has succeeded, so a failed begin leaves the depth at 0 and needs no
    // rollback.
    ++d->depth;
}

// The outermost commit ends the transaction whether or not COMMIT succeeds.
// A failed COMMIT (another program holds the file, the disk is full) leaves
// the engine's transaction open; kept open, every later transaction on this
// connection would only join it and vanish when the file closes. So it is
// rolled back here and the failure reported.
void Database::commit()
{
    if (!d || d->depth == 0)
        throw DbError(dberr::Generic, QStringLiteral("Commit without a transaction."));
    if (d->depth > 1) {
        --d->depth;
        return;
    }
    // Cleared before anything below can throw, so a rollback called after a failed commit finds
    // nothing open and returns.
    d->depth = 0;
    // After begin, begin, rollback, the depth is 1 and the mark is set; the outer commit then
    // undoes the work and throws, so its caller cannot take it for saved.
    if (std::exchange(d->rollbackOnly, false)) {
        rollbackEngine();
        throw DbError(dberr::Generic,
                      QStringLiteral("The transaction was rolled back by an inner step."));
    }
    if (!engineInTransaction())
        throw DbError(dberr::Generic,
                      QStringLiteral("committing the transaction: the engine had already rolled "
                                     "it back after an earlier error."));
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (const DbError &) {
        try {
            rollbackEngine();
        } catch (const DbError &) {
            // The COMMIT's failure is the one to report; the engine rolls
            // back what is left when the file closes.
        }
        throw;
    }
}

// Does nothing without a transaction, so clean-up code may call it unconditionally. An inner level
// cannot undo its part alone: it marks the whole transaction, and the engine rolls back when the
// outermost level ends.
void Database::rollback()
{
    if (!d || d->depth == 0)
        return;
    if (d->depth == 1) {
        d->depth = 0;
        d->rollbackOnly = false;
        rollbackEngine();
        return;
    }
    d->rollbackOnly = true;
    --d->depth;
}

bool Database::engineInTransaction() const
{
    // Asks the engine and not the depth, since the two differ once the engine has rolled back by
    // itself. Autocommit is off exactly while a transaction is open.
    return isOpen() && !sqlite3_get_autocommit(engineHandle(d->db()));
}

// After some failures (a full disk) the engine has already rolled back by
// itself, and a second ROLLBACK would only fail.
void Database::rollbackEngine()
{
    if (engineInTransaction())
        execute(QStringLiteral("ROLLBACK"));
}

int Database::transactionDepth() const
{
    return d ? d->depth : 0;
}

bool Database::isSameFile(const QString &path) const
{
    if (!isOpen())
        return false;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Without a canonical path on both sides, the paths are compared as text, with "." and ".."
    // steps folded.
    if (canonical.isEmpty() || d->canonicalPath.isEmpty())
        return QDir::cleanPath(path) == QDir::cleanPath(d->path);
    return canonical == d->canonicalPath;
}

QString Database::quoted(const QString &identifier)
{
    QString escaped = identifier;
    // A quote inside a name is doubled, as SQL requires: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace platform
