#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <stdexcept>

// The program's own compressed stream ("HE3"): a whole buffer coded with a
// static Huffman code whose table travels in the stream. Company backups and
// the empty-company template are kept in it, so the layout, the bit order
// and the tree construction are fixed to the bit:
//
//   "HE3\r", XOR checksum (1), length (int32 LE), S (int16 LE),
//   S pairs (byte value, code length), code section, data section
//
// Bits fill each byte from bit 0 upwards; the data section starts on a fresh
// byte. When coding would not shrink the data (or there is only one distinct
// byte) the stored form "HE0\r" + the bytes is written instead.

// Every failure of the coder. Errors named by the stream's own contract keep
// the number -2147221504 (&H80040000) with a source and a description.
class He3Error : public std::runtime_error
{
public:
    He3Error(qint64 number, const QString &source, const QString &description);

    qint64 number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    qint64 m_number;
    QString m_source;
    QString m_description;
};

// The box a failure of the coder ends in: its number, a line break, its
// description.
void ShowHe3Error(const He3Error &error);

namespace he3 {
inline constexpr qint64 ErrorNumber = -2147221504;
inline constexpr qint64 OverflowNumber = 6;
} // namespace he3

class clsHuffman : public QObject
{
    Q_OBJECT

public:
    explicit clsHuffman(QObject *parent = nullptr);

    // Codes the first ByteLen bytes of the buffer and replaces the buffer by
    // the stream. Throws He3Error (overflow) past the stream's 2 GB limit.
    void EncodeByte(QByteArray &ByteArray, qint64 ByteLen);
    // Decodes the first ByteLen bytes of the buffer and replaces the buffer
    // by the data. Refuses input without the identification, a short or
    // inconsistent stream and a checksum mismatch with He3Error; the buffer
    // is left as it was on any error.
    void DecodeByte(QByteArray &ByteArray, qint64 ByteLen);

    // Text wrappers over Latin-1 bytes.
    QString EncodeString(const QString &Text);
    QString DecodeString(const QString &Text);

    // Codes SourceFile into DestFile. The stream is written under a temporary
    // name in the target folder, checked to decode to the source and renamed
    // into place, so an earlier DestFile stays until the new one is complete.
    // Memory does not grow with the file. Throws He3Error; nothing is left
    // behind on failure.
    void EncodeFileOrThrow(const QString &SourceFile, const QString &DestFile);
    // The same, reporting a failure in its own box; true on success.
    bool EncodeFile(const QString &SourceFile, const QString &DestFile);

    // Decodes SourceFile into the way station DestFile as it reads, checks
    // that the result is a sound data file, and renames it over CompanyFile
    // (the company data file being restored). Throws He3Error or
    // platform::DbError; on any error nothing is written and the company
    // data file is untouched.
    void DecodeFile(const QString &SourceFile, const QString &DestFile, const QString &CompanyFile);

signals:
    // 0..100, raised only when the whole-number percentage changes.
    void Progress(int Procent);
};

namespace he3 {
// The pure coder, for callers without an event loop or an object (the
// template tool, tests). The callback may be empty.
using ProgressFn = void (*)(void *context, int percent);
QByteArray encode(const char *data, qint64 size, ProgressFn progress = nullptr,
                  void *context = nullptr);
QByteArray decode(const char *data, qint64 size, ProgressFn progress = nullptr,
                  void *context = nullptr);
// A ProgressFn for a context that points to a std::function<void(int)>
// (platform::Progress), which must not be empty.
void callProgress(void *progress, int percent);

// The largest file the stream takes (2 GB); a larger company file is backed
// up as a plain copy instead. Tests set a smaller limit (0: the stream's own
// again).
qint64 CompressedLimit();
void SetCompressedLimitForTests(qint64 bytes);

// The coder file to file, with memory that does not grow with the file;
// for worker threads too (the callback is called on the calling thread).
// Errors of the files (missing, unreadable, disk full) and of the stream are
// He3Error; a file past the stream's 2 GB limit is refused with
// OverflowNumber. On failure the partly written dest is removed.
//
// encodeFile reads the source twice (counting, then coding) and writes the
// same bytes as encode(); decodeFile decodes as it reads.
void encodeFile(const QString &source, const QString &dest, ProgressFn progress = nullptr,
                void *context = nullptr);
void decodeFile(const QString &source, const QString &dest, ProgressFn progress = nullptr,
                void *context = nullptr);
// Decodes the stream and compares it with `original` byte for byte, writing
// nothing; false on any difference. Throws He3Error when the stream itself
// is bad (the whole stream is decoded even after a difference).
bool streamMatchesFile(const QString &stream, const QString &original,
                       ProgressFn progress = nullptr, void *context = nullptr);
} // namespace he3
