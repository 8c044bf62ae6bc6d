#pragma once

// Pieces the two directions of the HE3 coder share: the stream's constants,
// its errors, progress, and the files and threads of the file-to-file coder.
#include "clshuffman.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace he3::detail {

constexpr char Coded[] = "HE3\r";
constexpr char Stored[] = "HE0\r";
constexpr qint64 CountStep = 1000;
constexpr qint64 Step = 10000;
// Chunks of the input between progress checks; a multiple of both steps.
constexpr qint64 Chunk = 1000000;
constexpr int MaxNodes = 512;

// The stream's length field is a signed 32-bit number; nothing else in it
// limits the size (the data section's bit count is never stored).
constexpr qint64 MaxInput = INT_MAX;

// The file coder's units of work; they bound its memory and fix nothing in
// the stream. The encoder reads batches and codes their parts side by side;
// the decoder reads blocks of the stream and decodes their segments side by
// side.
constexpr qint64 EncodePart = 128 * 1024;
constexpr qint64 EncodeBatch = 16 * EncodePart;
constexpr qint64 DecodeBlock = 1 << 20;
constexpr qint64 DecodeSegment = DecodeBlock / 32;

constexpr qint64 FileAccessNumber = 75;
constexpr qint64 DiskFullNumber = 61;

[[noreturn]] inline void throwTooLarge(qint64 size, const QString &source)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto gb = [](qint64 bytes) { return QString::number(double(bytes) / (1 << 30), 'f', 1); };
    throw He3Error(OverflowNumber, source,
                   QStringLiteral("The company file is %1 GB (%2 bytes); a compressed backup "
                                  "holds at most 2 GB (%3 bytes).")
                       .arg(gb(size), english.toString(size), english.toString(MaxInput)));
}

[[noreturn]] inline void corrupt(const char *what)
{
    throw He3Error(ErrorNumber, QStringLiteral("HuffmanDecode()"),
                   QStringLiteral("The data is corrupt (%1)").arg(QLatin1String(what)));
}

[[noreturn]] inline void checksumMismatch()
{
    throw He3Error(ErrorNumber, QStringLiteral("clsHuffman.Decode()"),
                   QStringLiteral("The data might be corrupted (checksum did not match "
                                  "expected value)"));
}

[[noreturn]] inline void notAStream()
{
    throw He3Error(ErrorNumber, QStringLiteral("HuffmanDecode()"),
                   QStringLiteral("The data either was not compressed with HE3 or is corrupt "
                                  "(identification string not found)"));
}

inline bool isIdentification(const uchar *in, qint64 n)
{
    return n >= 4 && in[0] == 'H' && in[1] == 'E' && in[3] == '\r' &&
           (in[2] == '0' || in[2] == '3');
}

// Raises whole-number percentages, rounded half to even, only on a change.
class Reporter
{
public:
    Reporter(ProgressFn fn, void *context) : m_fn(fn), m_context(context) {}
    void report(double percent)
    {
        const int p = static_cast<int>(std::nearbyint(percent));
        if (p != m_last) {
            m_last = p;
            if (m_fn)
                m_fn(m_context, p);
        }
    }
    void finish()
    {
        if (m_last != 100)
            report(100);
    }

private:
    ProgressFn m_fn;
    void *m_context;
    int m_last = 0;
};

// Progress of the file coder: whole percentages of the work done, rounded
// down so that 100 comes only with finish().
class FileProgress
{
public:
    FileProgress(ProgressFn fn, void *context) : m_fn(fn), m_context(context) {}
    void report(qint64 done, qint64 total)
    {
        if (total > 0)
            raise(int(std::min<qint64>(99, done * 100 / total)));
    }
    void finish() { raise(100); }

private:
    void raise(int p)
    {
        if (p > m_last) {
            m_last = p;
            if (m_fn)
                m_fn(m_context, p);
        }
    }

    ProgressFn m_fn;
    void *m_context;
    int m_last = 0;
};

inline uchar xorBytes(const uchar *in, qint64 from, qint64 to)
{
    quint64 acc = 0;
    qint64 i = from;
    for (; i + 8 <= to; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        acc ^= word;
    }
    uchar x = 0;
    for (int b = 0; b < 8; ++b)
        x ^= uchar(acc >> (8 * b));
    for (; i < to; ++i)
        x ^= in[i];
    return x;
}

// A buffer whose pages are only touched as they are written, so room for
// the worst case costs no memory until it is used.
struct RawBuffer
{
    std::unique_ptr<uchar[]> bytes;
    qint64 size = 0;

    void reserve(qint64 n)
    {
        if (n > size) {
            bytes.reset(new uchar[size_t(n)]);
            size = n;
        }
    }
    uchar *data() { return bytes.get(); }
};

// Threads for the parts of one job. start() hands the parts out and returns
// at once, so the caller can read or write meanwhile; wait() lets the caller
// take the parts still open and returns when all are done. The parts write
// to places of their own, so the result never depends on which thread ran
// which part.
class Workers
{
public:
    Workers()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned helpers = std::min(cores, 8u) - 1;
        for (unsigned i = 0; i < helpers; ++i)
            m_threads.emplace_back([this] { serve(); });
    }
    ~Workers()
    {
        {
            std::unique_lock lock(m_mutex);
            m_stop = true;
            m_parts = 0;
        }
        m_work.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    void start(int parts, std::function<void(int)> job)
    {
        {
            std::unique_lock lock(m_mutex);
            m_job = std::move(job);
            m_parts = parts;
            m_next = 0;
            m_done = 0;
            m_error = nullptr;
        }
        m_work.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        runParts(lock);
        m_finished.wait(lock, [this] { return m_done == m_parts; });
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
    }

private:
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [this] { return m_stop || m_next < m_parts; });
            if (m_stop)
                return;
            runParts(lock);
        }
    }

    // Parts are taken under the lock; the job is only replaced once every
    // part of the last one is done.
    void runParts(std::unique_lock<std::mutex> &lock)
    {
        while (m_next < m_parts) {
            const int part = m_next++;
            lock.unlock();
            std::exception_ptr error;
            try {
                m_job(part);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error && !m_error)
                m_error = error;
            if (++m_done == m_parts)
                m_finished.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_finished;
    std::function<void(int)> m_job;
    int m_parts = 0;
    int m_next = 0;
    int m_done = 0;
    bool m_stop = false;
    std::exception_ptr m_error;
};

// One thread that runs tasks in the order given, at most `depth` of them
// outstanding (queued or running); post() waits for room. After a task
// fails the rest are dropped and post() and finish() throw its error.
class Background
{
public:
    explicit Background(int depth) : m_depth(depth), m_thread([this] { serve(); }) {}
    ~Background()
    {
        {
            std::unique_lock lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    Background(const Background &) = delete;
    Background &operator=(const Background &) = delete;

    void post(std::function<void()> task)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_error || m_outstanding < m_depth; });
        throwError();
        m_tasks.push_back(std::move(task));
        ++m_outstanding;
        m_changed.notify_all();
    }

    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_error || m_outstanding == 0; });
        throwError();
    }

    // Drops the tasks not yet begun and waits for the running one, so that
    // what the tasks use may go.
    void cancel() noexcept
    {
        std::unique_lock lock(m_mutex);
        m_outstanding -= int(m_tasks.size());
        m_tasks.clear();
        m_changed.wait(lock, [this] { return m_outstanding == 0; });
    }

private:
    void throwError()
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            if (m_stop)
                return; // what is left was given up by the owner
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            if (!m_error) {
                lock.unlock();
                try {
                    task();
                } catch (...) {
                    lock.lock();
                    m_error = std::current_exception();
                    lock.unlock();
                }
                lock.lock();
            }
            --m_outstanding;
            m_changed.notify_all();
        }
    }

    const int m_depth;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    int m_outstanding = 0;
    bool m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread; // last: started once the members above exist
};

// The clerk sees these texts: what failed and the system's reason, never
// where on the machine.
inline QString failureText(const QString &what, const QFile &file)
{
    return what + QStringLiteral(" the file: ") + file.errorString();
}

// A file read from the start in large pieces, without Qt's buffer.
class InputFile
{
public:
    InputFile(const QString &path, const QString &source) : m_file(path), m_source(source)
    {
        if (!QFileInfo::exists(path))
            throw He3Error(ErrorNumber, source, QStringLiteral("Source file does not exist"));
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            fail(QStringLiteral("Cannot open"));
        m_size = m_file.size();
    }

    qint64 size() const { return m_size; }

    // Reads up to n bytes; fewer only at the end of the file.
    qint64 read(uchar *to, qint64 n)
    {
        qint64 done = 0;
        while (done < n) {
            const qint64 got = m_file.read(reinterpret_cast<char *>(to + done), n - done);
            if (got < 0)
                fail(QStringLiteral("Cannot read"));
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    bool rewind() { return m_file.seek(0); }

    [[noreturn]] void fail(const QString &what)
    {
        throw He3Error(FileAccessNumber, m_source, failureText(what, m_file));
    }

private:
    QFile m_file;
    QString m_source;
    qint64 m_size = 0;
};

// Writing the file being read would destroy it before it is read.
inline void refuseSameFile(const QString &source, const QString &dest, const QString &where)
{
    const QString target = QFileInfo(dest).canonicalFilePath();
    if (!target.isEmpty() && target == QFileInfo(source).canonicalFilePath())
        throw He3Error(FileAccessNumber, where,
                       QStringLiteral("The file cannot be written while it is read."));
}

// A file written from the start. Unless commit() is reached the file is
// closed and removed again, so a failure leaves no part of it behind; only
// a plain file is ever removed.
class OutputFile
{
public:
    OutputFile(const QString &path, const QString &source) : m_file(path), m_source(source)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            fail(QStringLiteral("Cannot create"));
    }
    ~OutputFile()
    {
        if (m_file.isOpen()) {
            m_file.close();
            if (QFileInfo(m_file.fileName()).isFile())
                m_file.remove();
        }
    }
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    void write(const uchar *from, qint64 n)
    {
        qint64 done = 0;
        while (done < n) {
            errno = 0;
            const qint64 put = m_file.write(reinterpret_cast<const char *>(from + done), n - done);
            if (put <= 0)
                failWrite(errno);
            done += put;
        }
    }

    void commit()
    {
        m_file.close();
        if (m_file.error() != QFileDevice::NoError) {
            // The file is closed already; remove what was written.
            const int error = errno;
            if (QFileInfo(m_file.fileName()).isFile())
                m_file.remove();
            failWrite(error);
        }
    }

private:
    [[noreturn]] void failWrite(int error)
    {
        if (error == ENOSPC || m_file.error() == QFileDevice::ResourceError)
            throw He3Error(DiskFullNumber, m_source,
                           QStringLiteral("The disk is full: the file could not be written. Free "
                                          "some space on the disk and try again."));
        fail(QStringLiteral("Cannot write"));
    }

    [[noreturn]] void fail(const QString &what)
    {
        throw He3Error(FileAccessNumber, m_source, failureText(what, m_file));
    }

    QFile m_file;
    QString m_source;
};

} // namespace he3::detail
