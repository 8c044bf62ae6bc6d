#include "filecopy.h"

#include "connection_p.h"
#include "database.h"
#include "engine_p.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

using copying::Engine;
using copying::refusedWrite;
using copying::whyNotCreated;

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now, so that a failure of the close itself is seen.
    int release()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

void report(const Progress &progress, qint64 done, qint64 total)
{
    if (progress)
        progress(total > 0 ? int(done * 100 / total) : 100);
}

// A long copy's writes are sent to the disk as they go, some megabytes at a
// time, and the copy goes on only once the megabytes before are on it. Left
// to the system, gigabytes of them wait for the disk at once: the flush at
// the end, or the system's writeback meanwhile, then keeps the disk busy for
// seconds. A copy that nothing reads soon after lets go of its pages once
// they are on the disk, so that they do not push the ones the clerk's own
// reads and saves need out of the memory. The flush at the end still tells
// of a failed write; these calls only hurry it.
class PacedWrite
{
public:
    enum class Kept
    {
        ReadSoon,
        NotReadSoon
    };
    PacedWrite(int fd, Kept kept) : m_fd(fd), m_letGo(kept == Kept::NotReadSoon) {}
    // The file is written up to end.
    void wrote(qint64 end)
    {
        if (m_fd < 0 || end - m_sent < kChunk)
            return;
        ::sync_file_range(m_fd, m_sent, end - m_sent, SYNC_FILE_RANGE_WRITE);
        if (m_sent > m_done) {
            ::sync_file_range(m_fd, m_done, m_sent - m_done,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER);
            if (m_letGo)
                ::posix_fadvise(m_fd, m_done, m_sent - m_done, POSIX_FADV_DONTNEED);
            m_done = m_sent;
        }
        m_sent = end;
    }

private:
    static constexpr qint64 kChunk = 8 << 20;
    int m_fd;
    bool m_letGo;
    qint64 m_sent = 0;
    qint64 m_done = 0;
};

// The engine's page copy of source's content into destination, which ends
// in one transaction of destination's. After each step, wrote (when given)
// learns how far destination's pages are written.
void copyPages(const Engine &source, const Engine &destination, const QString &operation,
               const Progress &progress, const std::function<void(qint64 bytes)> &wrote = {})
{
    const qint64 pageSize =
        wrote ? source.text("PRAGMA page_size", operation).toLongLong() : qint64(0);
    sqlite3_backup *backup =
        sqlite3_backup_init(destination.handle(), "main", source.handle(), "main");
    if (!backup)
        destination.fail(sqlite3_errcode(destination.handle()), operation);
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        rc = sqlite3_backup_step(backup, 4096);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            QThread::msleep(20);
        const int total = sqlite3_backup_pagecount(backup);
        report(progress, total - sqlite3_backup_remaining(backup), total);
        if (wrote)
            wrote(qint64(total - sqlite3_backup_remaining(backup)) * pageSize);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        destination.fail(rc, operation);
}

// A copy is written only into a file no connection of this program has
// open: refused before anything is written, or removed on failure.
DbError liveTargetError(const QString &target)
{
    return DbError(dberr::Generic,
                   QStringLiteral("A data file in use is not written over by a copy: ") + target);
}

// The engine's online backup from a connection already in a read
// transaction: every step reads the same snapshot.
void onlineBackup(const Engine &source, const QString &target, const Progress &progress)
{
    const QString operation = QStringLiteral("copying the data file");
    // Closed after the engine's connection, since closing a descriptor of a
    // file drops the engine's locks on it (the callers refuse a target that
    // another connection of this program has open).
    std::optional<Descriptor> written;
    Engine copy(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, operation);
    // The copy is new: nothing to roll back to, and it is flushed once at the end.
    copy.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", operation);
    written.emplace(::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC));
    // The copy is read again at once (its check, copies made from it).
    PacedWrite paced(written->get(), PacedWrite::Kept::ReadSoon);
    copyPages(source, copy, operation, progress, [&paced](qint64 bytes) { paced.wrote(bytes); });
}

// The engine writes whole pages only: a file of another size was cut, and
// a copy read through the engine would hide that. With the log empty when
// the read transaction has begun, nothing may change the file until it ends,
// so its size (a look at the folder entry, which opens nothing) must be the
// pages the engine counts. A log with work in it leaves the size to it.
void requireWholePages(const Engine &file, const QString &source)
{
    const QString operation = QStringLiteral("reading the data file");
    const QFileInfo log(source + QStringLiteral("-wal"));
    if (log.exists() && log.size() > 0)
        return;
    const qint64 pages = file.text("PRAGMA page_count", operation).toLongLong();
    const qint64 pageSize = file.text("PRAGMA page_size", operation).toLongLong();
    if (pages * pageSize != QFileInfo(source).size())
        throw DbError(dberr::Corrupt,
                      QStringLiteral("The data file is not whole: its last page is cut short."));
}

// The copy carries no log of its own. Rollback-journal mode lets it open
// from a read-only folder (a restore from a read-only drive or share).
void leaveInJournalMode(const QString &target)
{
    const QString operation = QStringLiteral("finishing the copy");
    Engine copy(target, SQLITE_OPEN_READWRITE, operation);
    // The engine learns the file's mode from its first read.
    copy.text("SELECT count(*) FROM sqlite_master", operation);
    copy.text("PRAGMA journal_mode=DELETE", operation);
}

void flush(const QString &path)
{
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    if (file.get() < 0 || ::fsync(file.get()) != 0 || file.release() != 0)
        throw fileWriteError(errno, QStringLiteral("the copy"));
}

} // namespace

DbError fileWriteError(int errorNumber, const QString &what)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return DbError(dberr::DiskFull,
                       QStringLiteral("The disk is full: %1 could not be written. Free some space "
                                      "on the disk and try again.")
                           .arg(what));
    case EROFS:
    case EACCES:
    case EPERM:
        return DbError(
            dberr::ReadOnly,
            QStringLiteral("The folder is read-only: %1 could not be written.").arg(what));
    default:
        return DbError(75, QStringLiteral("%1 could not be written: %2")
                               .arg(what, QString::fromLocal8Bit(strerror(errorNumber))));
    }
}

void copyFileContents(const QString &source, const QString &target, const Progress &progress)
{
    const QString what = QStringLiteral("the copy");
    // Only finished copies are copied by path: closing a descriptor of a
    // data file in use would drop the engine's locks on it.
    if (isLiveDataFile(source))
        throw DbError(dberr::Generic,
                      QStringLiteral("A data file in use is copied only through the engine: ") +
                          source);
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw DbError(dberr::FileNotFound, QStringLiteral("The file to copy could not be read: ") +
                                               QString::fromLocal8Bit(strerror(errno)));
    const qint64 total = QFileInfo(source).size();
    try {
        Descriptor out(::open(QFile::encodeName(target).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (out.get() < 0)
            throw fileWriteError(errno, what);
        std::vector<char> buffer(8 << 20);
        PacedWrite paced(out.get(), PacedWrite::Kept::NotReadSoon);
        qint64 done = 0;
        for (;;) {
            const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                throw DbError(75, QStringLiteral("The file to copy could not be read: ") +
                                      QString::fromLocal8Bit(strerror(errno)));
            }
            if (got == 0)
                break;
            for (ssize_t written = 0; written < got;) {
                const ssize_t n =
                    ::write(out.get(), buffer.data() + written, size_t(got - written));
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    throw fileWriteError(errno, what);
                }
                written += n;
            }
            done += got;
            paced.wrote(done);
            report(progress, done, total);
        }
        if (::fsync(out.get()) != 0 || out.release() != 0)
            throw fileWriteError(errno, what);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

void letGoOfCachedPages(const QString &path)
{
    if (isLiveDataFile(path))
        return;
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() >= 0)
        ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
}

class ReadSnapshot::Engine : public platform::Engine
{
public:
    using platform::Engine::Engine;
};

ReadSnapshot::ReadSnapshot(const QString &source)
{
    const QString operation = QStringLiteral("reading the data file");
    if (!QFileInfo(source).isFile())
        throw DbError(dberr::FileNotFound, QStringLiteral("The data file was not found."));
    const bool writable = QFileInfo(source).isWritable();
    m_file = std::make_unique<Engine>(
        source, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, operation);
    // A connection that may write is needed to read a file in
    // write-ahead-log mode beside the program's own; it is made to refuse
    // every write, so it never takes the lock writers wait for.
    m_file->exec("PRAGMA query_only = 1", operation);
    // The pages are read through the engine only, even with the log
    // empty: a descriptor of the file opened and closed beside it would
    // drop every lock this process holds on the file, the open company's
    // too, and let another program delete the log still being written.
    // The read transaction keeps every step on one snapshot.
    m_file->exec("BEGIN", operation);
    m_file->text("SELECT count(*) FROM sqlite_master", operation);
    requireWholePages(*m_file, source);
    m_holdsWriters = m_file->text("PRAGMA journal_mode", operation) != QLatin1String("wal");
}

ReadSnapshot::~ReadSnapshot() = default;

void ReadSnapshot::writeTo(const QString &target, const Progress &progress)
{
    const QString operation = QStringLiteral("reading the data file");
    if (isLiveDataFile(target)) {
        m_file.reset();
        throw liveTargetError(target);
    }
    try {
        if (!m_file)
            throw DbError(dberr::NotOpen, QStringLiteral("The snapshot was let go."));
        onlineBackup(*m_file, target, progress);
        m_file->exec("COMMIT", operation);
        m_file.reset();
        leaveInJournalMode(target);
        flush(target);
    } catch (...) {
        m_file.reset();
        removeWithSideFiles(target);
        throw;
    }
}

void snapshotDatabase(const QString &source, const QString &target, const Progress &progress)
{
    ReadSnapshot(source).writeTo(target, progress);
}

bool integrityCheckPasses(const QString &path, const Progress &progress)
{
    const QString operation = QStringLiteral("checking the copy");
    try {
        QStringList tables;
        {
            Engine file(path, SQLITE_OPEN_READONLY, operation);
            file.exec("BEGIN", operation);
            file.text("SELECT count(*) FROM sqlite_master", operation);
            requireWholePages(file, path);
            // The whole file's structure: every page, tree and the free list.
            if (file.text("PRAGMA quick_check", operation) != QLatin1String("ok"))
                return false;
            tables = file.column("SELECT name FROM sqlite_master WHERE type = 'table'", operation);
            file.exec("COMMIT", operation);
        }
        // The tables are most of the work: the bar moves as each is done.
        qsizetype checked = 0;
        std::mutex reporting;
        const auto tableDone = [&] {
            if (!progress)
                return;
            const std::lock_guard<std::mutex> lock(reporting);
            report(progress, 10 + 90 * ++checked / std::max<qsizetype>(tables.size(), 1), 100);
        };
        report(progress, 10, 100);
        // What the quick check leaves out is that each index holds exactly
        // its table's rows. That is most of the full check's work, so the
        // tables are checked side by side, each with its indexes, on
        // connections of their own.
        std::atomic<qsizetype> next{0};
        std::atomic<bool> sound{true};
        const auto checkTables = [&] {
            Engine file(path, SQLITE_OPEN_READONLY, operation);
            for (qsizetype i = next++; i < tables.size() && sound; i = next++) {
                QString name = tables.at(i);
                name.replace(QLatin1Char('\''), QLatin1String("''"));
                const QByteArray sql = "PRAGMA integrity_check('" + name.toUtf8() + "')";
                if (file.text(sql.constData(), operation) != QLatin1String("ok"))
                    sound = false;
                tableDone();
            }
        };
        const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        std::vector<std::future<void>> running;
        for (int w = 1; w < workers; ++w)
            running.push_back(std::async(std::launch::async, checkTables));
        std::exception_ptr failure;
        try {
            checkTables();
        } catch (...) {
            failure = std::current_exception();
        }
        for (auto &worker : running) {
            try {
                worker.get();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        return sound;
    } catch (const DbError &) {
        return false;
    }
}

struct HeldDataFile::Connection
{
    Engine engine;
};

HeldDataFile::HeldDataFile(const QString &path, int busyMs)
{
    const QString operation = QStringLiteral("holding the data file");
    m_madeEmpty = !QFileInfo::exists(path);
    m_connection = new Connection{
        Engine(path, SQLITE_OPEN_READWRITE | (m_madeEmpty ? SQLITE_OPEN_CREATE : 0), operation)};
    try {
        const Engine &file = m_connection->engine;
        file.setBusyTimeout(busyMs);
        // The lock, once taken, is kept until the connection closes. Leaving
        // the log mode needs every other connection gone (a program that
        // has the file open in that mode keeps a lock on it), and folds the
        // log into the file, so nothing of it is left beside the file.
        file.exec("PRAGMA locking_mode=EXCLUSIVE", operation);
        if (file.text("PRAGMA journal_mode=DELETE", operation) != QLatin1String("delete"))
            throw DbError(dberr::Locked, QStringLiteral("database is locked"));
        file.exec("BEGIN EXCLUSIVE; COMMIT", operation);
    } catch (const DbError &error) {
        release();
        if (error.number() == dberr::Locked)
            throw DbError(dberr::Locked,
                          QStringLiteral("The data file is in use by another program; close it "
                                         "there and try again."));
        throw;
    }
}

HeldDataFile::~HeldDataFile()
{
    release();
}

void HeldDataFile::copyTo(const QString &target, const Progress &progress) const
{
    if (isLiveDataFile(target))
        throw liveTargetError(target);
    try {
        onlineBackup(m_connection->engine, target, progress);
        leaveInJournalMode(target);
        flush(target);
    } catch (...) {
        removeWithSideFiles(target);
        throw;
    }
}

void HeldDataFile::replaceWith(const QString &source, const Progress &progress)
{
    const QString operation = QStringLiteral("writing the data file");
    const Engine from(source, SQLITE_OPEN_READONLY, operation);
    copyPages(from, m_connection->engine, operation, progress);
    m_replaced = true;
}

void HeldDataFile::release()
{
    if (!m_connection)
        return;
    const QString path =
        QString::fromUtf8(sqlite3_db_filename(m_connection->engine.handle(), "main"));
    delete m_connection;
    m_connection = nullptr;
    // A file the hold made and nothing filled is no data file.
    if (m_madeEmpty && !m_replaced && QFileInfo(path).size() == 0)
        QFile::remove(path);
}

} // namespace platform
