// The HE3 encoder of a whole buffer in memory (encode). The code packs up to
// four byte codes with one shift-or into a 64-bit accumulator.
#include "he3encoding.h"

namespace he3 {

using namespace detail;

namespace {

// countPart tallies each chunk in 32-bit counters and then adds them to these 64-bit totals, so
// the chunk length bounds what one counter has to hold.
std::array<qint64, 256> countBytes(const uchar *in, qint64 n, Reporter &progress)
{
    std::array<qint64, 256> counts{};
    for (qint64 start = 0; start < n; start += Chunk) {
        const qint64 end = std::min(n, start + Chunk);
        countPart(in + start, end - start, counts);
        for (qint64 m = start; m < end; m += CountStep)
            progress.report(double(m) / double(n) * 7);
    }
    return counts;
}

// XOR does not depend on order or grouping, so the chunk results combine freely. The value equals
// the book's sum, which takes each byte value with an odd count once: 5, 5, 5, 9, 9 gives 5.
uchar checksum(const uchar *in, qint64 n, Reporter &progress, double scale, double offset)
{
    uchar x = 0;
    for (qint64 start = 0; start < n; start += Chunk) {
        const qint64 end = std::min(n, start + Chunk);
        x ^= xorBytes(in, start, end);
        for (qint64 m = start; m < end; m += Step)
            progress.report(double(m) / double(n) * scale + offset);
    }
    return x;
}

void writeData(const uchar *in, qint64 n, const CodeBook &book, BitWriter &writer,
               Reporter &progress)
{
    for (qint64 start = 0; start < n; start += Step) {
        codeBytes(in, start, std::min(n, start + Step), book.fast, writer);
        // The share starts at 12, after counting (7) and the checksum (5): an input of four steps
        // reports 12, 34, 56 and 78.
        progress.report(double(start) / double(n) * 88 + 5 + 7);
    }
}

QByteArray storedForm(const char *data, qint64 n)
{
    QByteArray out;
    out.reserve(qsizetype(n + 4));
    out.append(Stored, 4);
    out.append(data, qsizetype(n));
    return out;
}

} // namespace

QByteArray encode(const char *data, qint64 n, ProgressFn progressFn, void *context)
{
    // Empty input becomes the bare four-byte mark, which decode turns back into an empty array.
    if (n <= 0)
        return QByteArray(Stored, 4);
    if (n > MaxInput)
        throwTooLarge(n, QStringLiteral("clsHuffman.EncodeByte()"));
    const auto *in = reinterpret_cast<const uchar *>(data);
    Reporter progress(progressFn, context);
    const CodeBook book(countBytes(in, n, progress));
    if (!book.worthCoding(n))
        return storedForm(data, n);

    const uchar sum = checksum(in, n, progress, 5, 7);
    const qint64 size = book.headerSize() + book.dataBytes();
    QByteArray result(qsizetype(size + 8), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(result.data());
    // The data codes start on a fresh byte, right behind the header's finished code table.
    BitWriter writer(book.writeHeader(out, n, sum));
    writeData(in, n, book, writer, progress);
    // The last bits must be out before the resize cuts off the eight spare bytes.
    writer.finish();
    result.resize(qsizetype(size));
    progress.finish();
    return result;
}

} // namespace he3
