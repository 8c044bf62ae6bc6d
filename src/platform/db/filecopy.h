#pragma once

#include "dberror.h"

#include <QString>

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

// The clerk's words for a failed file write (errno): a full disk and a
// read-only folder are named as such. `what` says what was being written.
DbError fileWriteError(int errorNumber, const QString &what);

} // namespace platform
