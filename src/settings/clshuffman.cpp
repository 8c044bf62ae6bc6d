/*
 * Codes and decodes byte arrays, strings and whole files through the he3 functions, passing
 * progress on as a signal. The file methods hold the whole source in memory, run it through
 * EncodeByte or DecodeByte, which overwrite the array given, and write the result in one go.
 * Encoding proves its stream before writing; decoding writes first, checks the result as a
 * database and only then moves it over the company file. Failures travel as exceptions, except
 * that EncodeFile turns a He3Error into a message and false.
 */
#include "clshuffman.h"

#include "data/dbmodule.h"
#include "platform/db/database.h"
#include "platform/desktop/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

He3Error::He3Error(qint64 number, const QString &source, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_source(source),
      m_description(description)
{
}

namespace {

constexpr qint64 FileAccessError = 75;

void emitProgress(void *context, int percent)
{
    // The context is the this pointer that EncodeByte and DecodeByte pass along with this
    // callback.
    emit static_cast<clsHuffman *>(context)->Progress(percent);
}

QByteArray readSource(const QString &path, const char *source)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw He3Error(he3::ErrorNumber, QLatin1String(source),
                       QStringLiteral("Source file does not exist"));
    if (!file.open(QIODevice::ReadOnly))
        throw He3Error(FileAccessError, QLatin1String(source), file.errorString());
    return file.readAll();
}

// Written under a temporary name beside the target and renamed into place.
void writeWhole(const QString &path, const QByteArray &bytes, const char *source)
{
    QSaveFile file(path);
    // The order matters: commit is reached only after a full write, and until it succeeds the file
    // at path keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw He3Error(FileAccessError, QLatin1String(source), file.errorString());
}

void checkDataFile(const QString &path)
{
    const platform::Database db =
        platform::Database::open(path, platform::Database::Mode::ReadOnly);
    const bool ok = db.integrityOk();
    platform::Database(db).close();
    if (!ok)
        throw platform::DbError(platform::dberr::Corrupt,
                                QStringLiteral("The decoded file is not a sound data file."));
}

} // namespace

clsHuffman::clsHuffman(QObject *parent) : QObject(parent) {}

void clsHuffman::EncodeByte(QByteArray &ByteArray, qint64 ByteLen)
{
    // A length past the array is cut and a negative one counts as 0: for 10 bytes, 50 codes all 10
    // and -5 codes none.
    const qint64 n = std::clamp<qint64>(ByteLen, 0, ByteArray.size());
    ByteArray = he3::encode(ByteArray.constData(), n, emitProgress, this);
}

void clsHuffman::DecodeByte(QByteArray &ByteArray, qint64 ByteLen)
{
    const qint64 n = std::clamp<qint64>(ByteLen, 0, ByteArray.size());
    ByteArray = he3::decode(ByteArray.constData(), n, emitProgress, this);
}

QString clsHuffman::EncodeString(const QString &Text)
{
    // Latin-1 gives each code from 0 to 255 one byte, so the coded bytes survive as text;
    // characters beyond that range are lost here.
    QByteArray bytes = Text.toLatin1();
    EncodeByte(bytes, bytes.size());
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
    const char *source = "clsHuffman.EncodeFile()";
    const QByteArray data = readSource(SourceFile, source);
    // EncodeByte overwrites its argument, so data is kept apart for the comparison below.
    QByteArray stream = data;
    EncodeByte(stream, stream.size());
    // A backup is only worth keeping when it gives the data back.
    if (he3::decode(stream.constData(), stream.size()) != data)
        throw He3Error(he3::ErrorNumber, QLatin1String(source),
                       QStringLiteral("The coded stream does not decode to the source file"));
    writeWhole(DestFile, stream, source);
}

bool clsHuffman::EncodeFile(const QString &SourceFile, const QString &DestFile)
{
    try {
        EncodeFileOrThrow(SourceFile, DestFile);
        return true;
    } catch (const He3Error &error) {
        platform::desktop::message(QString::number(error.number()) + QLatin1Char('\n') +
                                   error.description());
        return false;
    }
}

void clsHuffman::DecodeFile(const QString &SourceFile, const QString &DestFile,
                            const QString &CompanyFile)
{
    const char *source = "clsHuffman.DecodeFile()";
    QByteArray data = readSource(SourceFile, source);
    DecodeByte(data, data.size());
    writeWhole(DestFile, data, source);
    try {
        checkDataFile(DestFile);
        std::error_code error;
        // Replaces an existing CompanyFile, which QFile::rename would refuse to do; both paths
        // must lie on one file system. The error_code form does not throw, so a failure can be
        // reported as a He3Error.
        std::filesystem::rename(QFile::encodeName(DestFile).toStdString(),
                                QFile::encodeName(CompanyFile).toStdString(), error);
        if (error)
            throw He3Error(FileAccessError, QLatin1String(source),
                           QString::fromStdString(error.message()));
    } catch (...) {
        // Whichever step failed, CompanyFile still has its old content; only the decoded file is
        // dropped.
        QFile::remove(DestFile);
        throw;
    }
}
