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
// While the day's copies keep the disk busy, starting the log afresh costs
// a flush of the disk (the engine makes the new log's header durable) in
// the save that writes the log's first frame: 10 to 300 ms of the clerk's
// save. So while a fold behind lives, the log is not started afresh: it
// grows, and is folded behind as far as the readers let it. Past some
// 1 GB a commit asks whether the disk still has room for it to grow; only
// when it has not is the log folded and started afresh at the saves' cost,
// so that it never fills the disk.
constexpr int kLastResortFrames = 250000;
// The room a long log must leave on its disk, beyond twice its own size,
// for the fold behind to be left to catch up with it.
constexpr std::uintmax_t kReserveBytes = 512u * 1024 * 1024;
// The fold that starts the log afresh keeps the saves waiting while it
// folds what came during the passive fold before it: it follows only a
// passive fold this quick, so that what came meanwhile, and the saves'
// wait, is as short. A few passes are tried before giving up.
constexpr std::chrono::milliseconds kQuickFold(50);
constexpr int kFoldPasses = 5;
// A fold behind with no save asking for a while lets the file go, so the
// work that needs it alone (a restore) gets it.
constexpr std::chrono::milliseconds kIdleFor(1000);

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
bool diskShortFor(sqlite3 *db)
{
    const char *log = sqlite3_filename_wal(sqlite3_db_filename(db, "main"));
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
    if (!foldsBehind(db, schema) || (frames >= kLastResortFrames && diskShortFor(db)))
        sqlite3_wal_checkpoint(db, schema);
    return SQLITE_OK;
}

} // namespace

void foldLogAfterCommits(sqlite3 *db)
{
    sqlite3_wal_hook(db, &afterCommit, nullptr);
}

// The connection that folds is opened for each fold only, and the read that
// holds the log's end is let go once no save has asked for a fold for a
// while: then the file is not held, so the work that needs it alone (a
// restore) is not kept from it.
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
        // The copies are done: what the log grew by is folded here, while
        // the commits still leave it to the fold behind, and the log starts
        // afresh.
        finalFold();
        {
            const std::lock_guard<std::mutex> lock(behind.mutex);
            FoldedFile &file = behind.files[m_canonical];
            file.wanted = false;
            if (--file.guards <= 0)
                behind.files.remove(m_canonical);
        }
        --behind.count;
    }

private:
    // A read of the log's end holds it from being started afresh by a save:
    // the engine starts it afresh only when no reader is inside it. A new
    // read is begun before the earlier one ends, so one is always there.
    void pinTheLogsEnd(std::unique_ptr<Engine> &pin) const
    {
        const QString operation = QStringLiteral("holding the log");
        auto next = std::make_unique<Engine>(m_path, SQLITE_OPEN_READWRITE, operation);
        next->exec("BEGIN", operation);
        next->text("SELECT count(*) FROM sqlite_master", operation);
        pin = std::move(next);
    }
    // A passive fold takes what no reader still needs, waits for no one and
    // keeps no writer waiting. Only when the disk has no room left for the
    // log to grow is the log let go and started afresh.
    void fold(std::unique_ptr<Engine> &pin) const
    {
        const QString operation = QStringLiteral("folding the log");
        try {
            const Engine file(m_path, SQLITE_OPEN_READWRITE, operation);
            // The engine learns that the file has a log from its first read.
            file.text("SELECT count(*) FROM sqlite_master", operation);
            if (diskShortFor(file.handle())) {
                pin.reset();
                foldAndStartAfresh(file);
                return;
            }
            pinTheLogsEnd(pin);
            sqlite3_wal_checkpoint_v2(file.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
        } catch (const DbError &) {
            // The next commit after the guard folds it.
        }
    }
    // Passive folds until one is quick, then the fold that starts the log
    // afresh; that one gives up at once when a writer or a reader is in its
    // way (the next fold, or the next commit, tries again).
    static void foldAndStartAfresh(const Engine &file)
    {
        for (int pass = 0; pass < kFoldPasses; ++pass) {
            const auto started = std::chrono::steady_clock::now();
            sqlite3_wal_checkpoint_v2(file.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
            if (std::chrono::steady_clock::now() - started < kQuickFold) {
                file.setBusyTimeout(0);
                sqlite3_wal_checkpoint_v2(file.handle(), "main", SQLITE_CHECKPOINT_RESTART, nullptr,
                                          nullptr);
                return;
            }
        }
    }
    void finalFold() const
    {
        const QString operation = QStringLiteral("folding the log");
        try {
            const Engine file(m_path, SQLITE_OPEN_READWRITE, operation);
            file.text("SELECT count(*) FROM sqlite_master", operation);
            foldAndStartAfresh(file);
        } catch (const DbError &) {
            // The next commit folds it.
        }
    }
    void run()
    {
        FoldedBehind &behind = foldedBehind();
        std::unique_ptr<Engine> pin;
        std::unique_lock<std::mutex> lock(behind.mutex);
        while (!m_stop) {
            const bool asked = behind.wake.wait_for(lock, kIdleFor, [this, &behind] {
                return m_stop || behind.files.value(m_canonical).wanted;
            });
            if (m_stop)
                break;
            if (asked)
                behind.files[m_canonical].wanted = false;
            lock.unlock();
            if (asked)
                fold(pin);
            else
                // No save for a while: the log is let go, so the file is not
                // held between saves.
                pin.reset();
            lock.lock();
            // While a reader keeps the log from being folded, every commit
            // asks again: one fold in a while is enough.
            if (asked)
                behind.wake.wait_for(lock, std::chrono::milliseconds(100),
                                     [this] { return m_stop; });
        }
        lock.unlock();
        pin.reset();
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
