#pragma once

#include "dberror.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Copies of data files made away from the window's thread. Nothing here
// touches a Qt SQL connection: each call opens the engine on its own, so the
// calls may run on any thread, one file per call.
namespace platform {

// Whole percentages 0..100, called on the thread doing the work.
using Progress = std::function<void(int percent)>;

// The share from..to of a larger progress; an empty progress stays empty.
inline Progress part(const Progress &whole, int from, int to)
{
    if (!whole)
        return {};
    return [whole, from, to](int percent) { whole(from + (to - from) * percent / 100); };
}

// A consistent copy of the data file at source, as it stands when the copy
// starts, even while this or another program writes to it. The file is read
// through the engine only, so it may be open in this process. The copy is
// written at target (which must not exist), flushed to the disk, and left
// in the rollback-journal mode, so it opens from a read-only folder too.
// Throws DbError: a damaged source as Corrupt or NotADatabase, a full disk
// as DiskFull, a read-only folder as ReadOnly, with texts that name no path.
// The partial target and its side files are removed on failure.
void snapshotDatabase(const QString &source, const QString &target, const Progress &progress = {});

// snapshotDatabase in two steps: the moment the copy stands for is taken
// when this is made (one read transaction of a connection of its own), and
// the copy is written later, on any one thread at a time. The connection
// reads only (the engine refuses it every write), so while the file is in
// write-ahead-log mode other connections write and commit meanwhile
// without waiting for it; in the rollback-journal mode it keeps them from
// committing until it is let go. Throws DbError as snapshotDatabase.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(const QString &source);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    // Do other connections wait for this one to be let go before they commit?
    bool holdsWriters() const { return m_holdsWriters; }
    // Writes the copy, as snapshotDatabase, and lets the file go.
    void writeTo(const QString &target, const Progress &progress = {});

private:
    class Engine;
    std::unique_ptr<Engine> m_file;
    bool m_holdsWriters = false;
};

// Runs the engine's full integrity check (which also sees an index that
// disagrees with its table) and checks that the file's size is whole pages
// (left to the log while one holds work). The file is read through the
// engine only, so it may be open in this or another program. False when
// either fails or the file does not open as a database.
bool integrityCheckPasses(const QString &path, const Progress &progress = {});

// Copies a file that nothing writes to (a finished copy), flushed to the
// disk. Never a data file this or another program has open: closing the
// descriptor drops the engine's locks on it. Throws DbError as above; the
// partial target is removed on failure.
void copyFileContents(const QString &source, const QString &target, const Progress &progress = {});

// Lets the system drop the pages of a finished copy it keeps in memory, once
// nothing reads the copy soon again, so that they do not push out the ones
// other work needs. Never for a data file another program may have open
// (the descriptor's close would drop the engine's locks on it); one this
// process has open is left alone. Throws nothing.
void letGoOfCachedPages(const QString &path);

// A read-only connection to a file in write-ahead-log mode makes the log and
// shared-memory files when there are none and may not remove them again.
// Called after such reads of a file that had no log before them: a
// connection that may write reads the file's first page and closes, which,
// as the last connection, removes them without writing to the file (the log
// is empty). Files another connection still holds are left to it. Throws
// nothing; a file that is not there is not made.
void removeReaderSideFiles(const QString &path);

// Removes a file with the engine's side files (-journal, -wal, -shm).
void removeWithSideFiles(const QString &path);

// A free name beside path for a file written on the way to it: path, ".",
// a random word and mark (".part", ".snapshot").
QString besideName(const QString &path, const QString &mark);
// Removes what besideName made for path with one of the marks and a run cut
// short left behind, with the engine's side files; nothing else.
void removeBesideNames(const QString &path, const QStringList &marks);

// A data file held for this process alone while its content is replaced.
// The hold takes the engine's exclusive lock and keeps it to the end: no
// other connection can read or write the file meanwhile, and one that opened
// it waits and then sees the new content, since the file itself stays (it
// is never renamed or removed under a program that has it open). A missing
// file is made empty and held.
class HeldDataFile
{
public:
    // Throws DbError: Locked when another connection has the file open and
    // does not let go within busyMs, NotADatabase when the engine cannot read
    // it. A log of the file is folded into it first.
    explicit HeldDataFile(const QString &path, int busyMs = 3000);
    ~HeldDataFile();
    HeldDataFile(const HeldDataFile &) = delete;
    HeldDataFile &operator=(const HeldDataFile &) = delete;

    // Was the file made by the hold (it did not exist)?
    bool madeEmpty() const { return m_madeEmpty; }
    // A consistent copy of the held content at target (which must not
    // exist), flushed to the disk.
    void copyTo(const QString &target, const Progress &progress = {}) const;
    // Replaces the held content by the data file at source in one
    // transaction of the engine: cut short, the file keeps its old content.
    void replaceWith(const QString &source, const Progress &progress = {});
    // Lets go of the file; an empty file the hold made is removed again.
    void release();

private:
    struct Connection;
    Connection *m_connection = nullptr;
    bool m_madeEmpty = false;
    bool m_replaced = false;
};

// While one lives, the commits of this process to the data file at path no
// longer fold the write-ahead log into the file themselves: a thread of its
// own does, on a connection opened for each fold. The folding flushes the
// log and the file to the disk, which takes long while a backup writes
// gigabytes beside them, and a commit on the window's thread would wait for
// it. A log past some 100 MB is started afresh by that thread after a quick
// fold, so that saves that come faster than the folds do not grow it
// without end: a save then waits for the fold of what came during that fold
// only. Past some 1 GB (the disk too busy for quick folds all along) the
// commit folds it itself. Throws nothing; a fold that cannot open the file
// is left to the commits after the guard.
class CheckpointsBehind
{
public:
    explicit CheckpointsBehind(const QString &path);
    ~CheckpointsBehind();
    CheckpointsBehind(const CheckpointsBehind &) = delete;
    CheckpointsBehind &operator=(const CheckpointsBehind &) = delete;

private:
    class Worker;
    std::unique_ptr<Worker> m_worker;
};

// The clerk's words for a failed file write (errno): a full disk and a
// read-only folder are named as such. `what` says what was being written.
DbError fileWriteError(int errorNumber, const QString &what);

} // namespace platform
