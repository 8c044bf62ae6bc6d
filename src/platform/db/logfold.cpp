#include "filecopy.h"

#include "connection_p.h"
#include "engine_p.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

using copying::Engine;

namespace {

// The engine's own threshold for folding the log after a commit.
constexpr int kFoldAfterFrames = 1000;
// A log that a fold behind never catches up with (saves one after the other
// while a fold waits for the disk) is never started afresh and would grow
// for as long as the guard lives: past this length the fold behind holds
// the saves back for as long as it takes to fold what came meanwhile, so
// that the next save starts the log afresh.
constexpr int kLongestLogFrames = 25000;
// The fold that starts the log afresh follows only a fold this quick: what
// came meanwhile, and so the saves' wait for it, is then as short.
constexpr std::chrono::milliseconds kQuickFold(50);
// While the disk is too busy for a quick fold the log grows on. Past some
// 1 GB the commit asks whether the disk still has room for it to grow:
// folding a log that long on the committing thread costs the clerk seconds,
// so it does so only when the log could otherwise fill the disk.
constexpr int kLastResortFrames = 250000;
// The room a long log must leave on its disk, beyond twice its own size,
// for the fold behind to be left to catch up with it.
constexpr std::uintmax_t kReserveBytes = 512u * 1024 * 1024;

// The data files whose log a CheckpointsBehind folds, by canonical path:
// how many guards, and whether a commit left the log long. How many files
// there are is read first without the lock.
struct FoldedFile
{
    int guards = 0;
    bool wanted = false;
};

struct FoldedBehind
{
    std::mutex mutex;
    std::condition_variable wake;
    QHash<QString, FoldedFile> files;
    std::atomic<int> count{0};
};

FoldedBehind &foldedBehind()
{
    static FoldedBehind *files = new FoldedBehind;
    return *files;
}

// Is the log of the connection's file folded behind? It is then asked for.
bool foldsBehind(sqlite3 *db, const char *schema)
{
    FoldedBehind &behind = foldedBehind();
    if (behind.count.load() == 0)
        return false;
    const QString file =
        QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, schema))).canonicalFilePath();
    {
        const std::lock_guard<std::mutex> lock(behind.mutex);
        const auto it = behind.files.find(file);
        if (it == behind.files.end())
            return false;
        it->wanted = true;
    }
    behind.wake.notify_all();
    return true;
}

// Would the log, growing on, soon fill its disk? A disk or log that cannot
// say is taken as short of room.
bool diskShortFor(sqlite3 *db, const char *schema)
{
    const char *log = sqlite3_filename_wal(sqlite3_db_filename(db, schema));
    if (!log)
        return true;
    std::error_code error;
    const std::filesystem::path path(log);
    const std::uintmax_t logBytes = std::filesystem::file_size(path, error);
    if (error)
        return true;
    const std::filesystem::space_info space = std::filesystem::space(path, error);
    return error || space.available < 2 * logBytes + kReserveBytes;
}

int afterCommit(void *, sqlite3 *db, const char *schema, int frames)
{
    if (frames < kFoldAfterFrames)
        return SQLITE_OK;
    if (!foldsBehind(db, schema) || (frames >= kLastResortFrames && diskShortFor(db, schema)))
        sqlite3_wal_checkpoint(db, schema);
    return SQLITE_OK;
}

} // namespace

void foldLogAfterCommits(sqlite3 *db)
{
    sqlite3_wal_hook(db, &afterCommit, nullptr);
}

// The connection that folds is opened for each fold only: between them the
// file is not held, so the work that needs it alone (a restore) is not kept
// from it.
class CheckpointsBehind::Worker
{
public:
    Worker(const QString &path, const QString &canonical) : m_path(path), m_canonical(canonical)
    {
        FoldedBehind &behind = foldedBehind();
        {
            const std::lock_guard<std::mutex> lock(behind.mutex);
            ++behind.files[m_canonical].guards;
        }
        ++behind.count;
        m_thread = std::thread([this] { run(); });
    }
    ~Worker()
    {
        FoldedBehind &behind = foldedBehind();
        {
            const std::lock_guard<std::mutex> lock(behind.mutex);
            m_stop = true;
        }
        behind.wake.notify_all();
        m_thread.join();
        bool wanted = false;
        {
            const std::lock_guard<std::mutex> lock(behind.mutex);
            FoldedFile &file = behind.files[m_canonical];
            wanted = std::exchange(file.wanted, false);
            if (--file.guards <= 0)
                behind.files.remove(m_canonical);
        }
        --behind.count;
        // What the last commits left is folded here, not by the next commit.
        if (wanted)
            fold();
    }

private:
    // A passive fold takes only what no reader still needs, waits for no
    // one and keeps no writer waiting. Only a long log is then started
    // afresh: that fold keeps the writers waiting while it folds what came
    // during the first, and gives up at once when a writer or a reader is
    // in its way (the next fold tries again).
    void fold() const
    {
        const QString operation = QStringLiteral("folding the log");
        try {
            const Engine file(m_path, SQLITE_OPEN_READWRITE, operation);
            // The engine learns that the file has a log from its first read.
            file.text("SELECT count(*) FROM sqlite_master", operation);
            int frames = 0;
            const auto started = std::chrono::steady_clock::now();
            sqlite3_wal_checkpoint_v2(file.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &frames,
                                      nullptr);
            if (frames >= kLongestLogFrames &&
                std::chrono::steady_clock::now() - started < kQuickFold) {
                file.setBusyTimeout(0);
                sqlite3_wal_checkpoint_v2(file.handle(), "main", SQLITE_CHECKPOINT_RESTART, nullptr,
                                          nullptr);
            }
        } catch (const DbError &) {
            // The next commit after the guard folds it.
        }
    }
    void run()
    {
        FoldedBehind &behind = foldedBehind();
        std::unique_lock<std::mutex> lock(behind.mutex);
        while (!m_stop) {
            behind.wake.wait(
                lock, [this, &behind] { return m_stop || behind.files.value(m_canonical).wanted; });
            if (m_stop)
                break;
            behind.files[m_canonical].wanted = false;
            lock.unlock();
            fold();
            lock.lock();
            // While a reader keeps the log from being folded, every commit
            // asks again: one fold in a while is enough.
            behind.wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; });
        }
    }

    QString m_path;
    QString m_canonical;
    bool m_stop = false; // under the lock of foldedBehind()
    std::thread m_thread;
};

CheckpointsBehind::CheckpointsBehind(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        m_worker = std::make_unique<Worker>(path, canonical);
}

CheckpointsBehind::~CheckpointsBehind() = default;

} // namespace platform
