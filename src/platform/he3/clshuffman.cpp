/*
 * Gives the he3 coder an object that raises progress as a signal, for buffers, texts and files.
 * Both file directions write the result under another name, check it, flush it to the disk and
 * only then rename it over the target; a step that throws has the temporary file removed. Progress
 * arrives through a plain callback whose void pointer is the coder object or, where a run has two
 * steps, a share of the whole scale. Failures travel as exceptions, and one file method turns the
 * coder's own into a box and a bool.
 */
#include "clshuffman.h"

#include "platform/db/database.h"
#include "platform/db/filecopy.h"
#include "platform/desktop/desktop.h"

#include "he3internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

He3Error::He3Error(qint64 number, const QString &source, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_source(source),
      m_description(description)
{
}

namespace {

// The cast checks nothing: the context has to be the clsHuffman itself, not a ProgressShare.
void emitProgress(void *context, int percent)
{
    emit static_cast<clsHuffman *>(context)->Progress(percent);
}

// One step of a longer run: its percentages are mapped onto [from, to] of
// the whole, raised only on a change.
struct ProgressShare
{
    clsHuffman *coder;
    int from;
    int to;
    // Points to one value for all steps of a run, so the 50 that ends the first step is not raised
    // again when the second begins.
    int *last;

    static void raise(void *context, int percent)
    {
        const auto *share = static_cast<ProgressShare *>(context);
        // Multiplied before dividing, as these are whole numbers: 50 percent of the share 50..100
        // gives 50 + 50 * 50 / 100 = 75. In the share 0..50 both 2 and 3 percent give 1, hence the
        // test for a change.
        const int p = share->from + (share->to - share->from) * percent / 100;
        if (p != *share->last) {
            *share->last = p;
            emit share->coder->Progress(p);
        }
    }
};

// Puts the file's data on the disk before it is renamed into place, so a
// power cut cannot leave the new name over an empty file.
void syncToDisk(const QString &path, const QString &source)
{
#ifdef Q_OS_WIN
    // Opened for writing although nothing is written, because _commit() needs a descriptor with
    // write access.
    const int fd = _wopen(reinterpret_cast<const wchar_t *>(path.utf16()), _O_RDWR | _O_BINARY);
    const bool ok = fd >= 0 && _commit(fd) == 0;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0)
        _close(fd);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    // Taken before the file is closed, since close() may overwrite errno.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
#endif
    if (!ok)
        throw He3Error(he3::detail::FileAccessNumber, source,
                       QStringLiteral("Cannot write the file to the disk: ") + reason);
}

void renameOver(const QString &from, const QString &to, const QString &source)
{
    std::error_code error;
    // Passing an error_code keeps the call from throwing filesystem_error, which EncodeFile()
    // would not catch; the failure becomes a He3Error instead.
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    if (error)
        throw He3Error(he3::detail::FileAccessNumber, source,
                       QString::fromStdString(error.message()));
}

void checkDataFile(const QString &path)
{
    const platform::Database db =
        platform::Database::open(path, platform::Database::Mode::ReadOnly);
    // Kept in a variable so that the file is closed before the throw: DecodeFile() goes on to
    // rename or remove it, which Windows can refuse while it is open.
    const bool ok = db.integrityOk();
    platform::Database(db).close();
    if (!ok)
        throw platform::DbError(platform::dberr::Corrupt,
                                QStringLiteral("The decoded file is not a sound data file."));
}

} // namespace

void he3::callProgress(void *progress, int percent)
{
    (*static_cast<const std::function<void(int)> *>(progress))(percent);
}

void ShowHe3Error(const He3Error &error)
{
    platform::desktop::message(QString::number(error.number()) + QLatin1Char('\n') +
                               error.description());
}

clsHuffman::clsHuffman(QObject *parent) : QObject(parent) {}

void clsHuffman::EncodeByte(QByteArray &ByteArray, qint64 ByteLen)
{
    // The length is cut to the buffer: with 10 bytes, 12 codes all 10 and -1 codes none.
    const qint64 n = std::clamp<qint64>(ByteLen, 0, ByteArray.size());
    ByteArray = he3::encode(ByteArray.constData(), n, emitProgress, this);
}

void clsHuffman::DecodeByte(QByteArray &ByteArray, qint64 ByteLen)
{
    const qint64 n = std::clamp<qint64>(ByteLen, 0, ByteArray.size());
    // The buffer is assigned only once decode() has returned, so an exception leaves the old bytes
    // in place.
    ByteArray = he3::decode(ByteArray.constData(), n, emitProgress, this);
}

QString clsHuffman::EncodeString(const QString &Text)
{
    QByteArray bytes = Text.toLatin1();
    EncodeByte(bytes, bytes.size());
    // Latin-1 has a character for each of the 256 byte values, so the stream passes through the
    // text unchanged and DecodeString() gets the same bytes back.
    return QString::fromLatin1(bytes);
}

QString clsHuffman::DecodeString(const QString &Text)
{
    QByteArray bytes = Text.toLatin1();
    DecodeByte(bytes, bytes.size());
    return QString::fromLatin1(bytes);
}

void clsHuffman::EncodeFileOrThrow(const QString &SourceFile, const QString &DestFile)
{
    const QString source = QStringLiteral("clsHuffman.EncodeFile()");
    const QString part = platform::besideName(DestFile, QStringLiteral(".part"));
    int last = 0;
    ProgressShare coding{this, 0, 50, &last};
    // Stands outside the try because encodeFile() removes its own partly written file when it
    // fails.
    he3::encodeFile(SourceFile, part, &ProgressShare::raise, &coding);
    try {
        // A backup is only worth keeping when it gives the data back.
        ProgressShare checking{this, 50, 100, &last};
        if (!he3::streamMatchesFile(part, SourceFile, &ProgressShare::raise, &checking))
            throw He3Error(he3::ErrorNumber, source,
                           QStringLiteral("The coded stream does not decode to the source file"));
        // The rename brings the new file with its own permissions, so those of the file it
        // replaces are copied first.
        if (QFileInfo::exists(DestFile))
            QFile::setPermissions(part, QFileInfo(DestFile).permissions());
        syncToDisk(part, source);
        renameOver(part, DestFile, source);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

bool clsHuffman::EncodeFile(const QString &SourceFile, const QString &DestFile)
{
    try {
        EncodeFileOrThrow(SourceFile, DestFile);
        return true;
    } catch (const He3Error &error) {
        // Only He3Error ends in the box; any other exception passes on to the caller.
        ShowHe3Error(error);
        return false;
    }
}

void clsHuffman::DecodeFile(const QString &SourceFile, const QString &DestFile,
                            const QString &CompanyFile)
{
    const QString source = QStringLiteral("clsHuffman.DecodeFile()");
    he3::decodeFile(SourceFile, DestFile, emitProgress, this);
    try {
        // A stream can decode without error and still hold something other than a data file, so
        // this check comes before the company file is replaced.
        checkDataFile(DestFile);
        syncToDisk(DestFile, source);
        // The first step that touches CompanyFile. A rename cannot cross file systems, so DestFile
        // has to lie on the same one.
        renameOver(DestFile, CompanyFile, source);
    } catch (...) {
        QFile::remove(DestFile);
        throw;
    }
}

namespace he3 {

namespace {
qint64 &compressedLimit()
{
    // Set up at the first call, so the limit is ready however early it is asked for.
    static qint64 limit = detail::MaxInput;
    return limit;
}
} // namespace

qint64 CompressedLimit()
{
    return compressedLimit();
}

void SetCompressedLimitForTests(qint64 bytes)
{
    // Tests can only lower the limit: 1000 gives 1000, while 0, a negative number or anything
    // above MaxInput gives MaxInput.
    compressedLimit() = bytes > 0 ? std::min(bytes, detail::MaxInput) : detail::MaxInput;
}

} // namespace he3
