// The HE3 encoder file to file, in two passes with bounded memory
// (encodeFile). It counts and codes parts of the input side by side: each
// part is coded from bit 0 into a buffer of its own and the parts are joined
// in order with a shift, so the stream is the same bit for bit as the serial
// coder's.
#include "he3encoding.h"

#include <vector>

namespace he3 {

using namespace detail;

namespace {

// The input goes in batches through the threads, each batch in parts
// (EncodePart, EncodeBatch). The sizes fix nothing in the stream; they only
// bound the memory: two input batches, the parts' codes and two joined
// batches.
constexpr qint64 Part = EncodePart;
constexpr qint64 Batch = EncodeBatch;
constexpr int PartsPerBatch = int(Batch / Part);

int partsOf(qint64 length)
{
    return int((length + Part - 1) / Part);
}

// Joins coded parts into one run of bits: each part's bits follow the last
// bit so far, shifted into place. A part's last byte has its unused high
// bits 0, as the writer leaves them.
class BitJoiner
{
public:
    void reserve(qint64 bytes) { m_buffer.reserve(bytes + 16); }

    void append(const uchar *from, qint64 bits)
    {
        const qint64 bytes = (bits + 7) / 8;
        uchar *to = m_buffer.data() + m_bits / 8;
        const unsigned shift = unsigned(m_bits % 8);
        if (shift == 0) {
            std::memcpy(to, from, size_t(bytes));
        } else {
            quint64 carry = *to & ((1u << shift) - 1);
            qint64 i = 0;
            if constexpr (std::endian::native == std::endian::little) {
                for (; i + 8 <= bytes; i += 8) {
                    quint64 word;
                    std::memcpy(&word, from + i, 8);
                    const quint64 joined = (word << shift) | carry;
                    std::memcpy(to + i, &joined, 8);
                    carry = word >> (64 - shift);
                }
            }
            for (; i < bytes; ++i) {
                to[i] = uchar((unsigned(from[i]) << shift) | carry);
                carry = unsigned(from[i]) >> (8 - shift);
            }
            to[bytes] = uchar(carry);
        }
        m_bits += bits;
    }

    const uchar *data() const { return m_buffer.bytes.get(); }
    qint64 wholeBytes() const { return m_bits / 8; }
    qint64 allBytes() const { return (m_bits + 7) / 8; }
    // Starts again from the bits of the other's last, partly filled byte.
    void carryFrom(const BitJoiner &other)
    {
        m_bits = other.m_bits % 8;
        if (m_bits)
            m_buffer.data()[0] = other.data()[other.m_bits / 8];
    }

private:
    RawBuffer m_buffer;
    qint64 m_bits = 0;
};

// Reads the source batch by batch into two buffers in turn: the next batch
// is read while the threads work on this one.
class BatchReader
{
public:
    BatchReader(InputFile &file, qint64 size) : m_file(file), m_size(size)
    {
        m_buffers[0].reserve(Batch);
        m_buffers[1].reserve(Batch);
    }

    // Starts over at the beginning of the file.
    void rewind()
    {
        if (!m_file.rewind())
            m_file.fail(QStringLiteral("Cannot read"));
        m_position = 0;
    }

    // Reads the batch after the last one; its length, 0 at the end.
    qint64 next()
    {
        m_current ^= 1;
        const qint64 length = std::min(Batch, m_size - m_position);
        if (m_file.read(m_buffers[m_current].data(), length) != length)
            throw He3Error(FileAccessNumber, QStringLiteral("clsHuffman.EncodeFile()"),
                           QStringLiteral("The file became shorter while it was being "
                                          "compressed."));
        m_position += length;
        return length;
    }

    const uchar *current() const { return m_buffers[m_current].bytes.get(); }
    qint64 position() const { return m_position; }

private:
    InputFile &m_file;
    qint64 m_size;
    RawBuffer m_buffers[2];
    int m_current = 1;
    qint64 m_position = 0;
};

// The codes of the parts of one batch, each part coded from bit 0 into room
// of its own.
class PartCodes
{
public:
    explicit PartCodes(const CodeBook &book)
        : m_book(book), m_parts(PartsPerBatch), m_partBits(PartsPerBatch)
    {
        m_memory.reserve(PartsPerBatch * book.room(Part));
        for (int p = 0; p < PartsPerBatch; ++p)
            m_parts[size_t(p)] = m_memory.data() + p * book.room(Part);
    }

    // Hands the parts of the batch to the workers; they are done once the
    // workers' wait() returns.
    void start(Workers &workers, const uchar *batch, qint64 length)
    {
        workers.start(partsOf(length), [this, batch, length](int p) {
            const qint64 from = p * Part;
            BitWriter writer(m_parts[size_t(p)]);
            codeBytes(batch + from, 0, std::min(Part, length - from), m_book.fast, writer);
            m_partBits[size_t(p)] = writer.bitsSince(m_parts[size_t(p)]);
            writer.finish();
        });
    }

    // Joins the first `count` parts onto bits; returns how many bits they hold.
    qint64 joinOnto(BitJoiner &bits, int count) const
    {
        qint64 total = 0;
        for (int p = 0; p < count; ++p) {
            bits.append(m_parts[size_t(p)], m_partBits[size_t(p)]);
            total += m_partBits[size_t(p)];
        }
        return total;
    }

private:
    const CodeBook &m_book;
    RawBuffer m_memory;
    std::vector<uchar *> m_parts;
    std::vector<qint64> m_partBits;
};

std::array<qint64, 256> countFile(BatchReader &reader, qint64 n, Workers &workers,
                                  FileProgress &progress)
{
    std::vector<std::array<qint64, 256>> counts(PartsPerBatch, std::array<qint64, 256>{});
    qint64 length = reader.next();
    while (length > 0) {
        const uchar *batch = reader.current();
        workers.start(partsOf(length), [&counts, batch, length](int p) {
            const qint64 from = p * Part;
            countPart(batch + from, std::min(Part, length - from), counts[size_t(p)]);
        });
        length = reader.position() < n ? reader.next() : 0;
        workers.wait();
        progress.report(reader.position() - length, 3 * n);
    }
    std::array<qint64, 256> total{};
    for (const auto &part : counts) {
        for (int v = 0; v < 256; ++v)
            total[v] += part[v];
    }
    return total;
}

// The second pass of a coded stream: the parts of a batch are coded side by
// side while the next batch is read and the last one written.
void codeFile(BatchReader &reader, qint64 n, const CodeBook &book, Workers &workers,
              OutputFile &dest, FileProgress &progress)
{
    PartCodes parts(book);
    // One batch is joined while the one before is written.
    BitJoiner joined[2];
    joined[0].reserve(book.room(Batch));
    joined[1].reserve(book.room(Batch));
    int current = 0;
    Background output(1); // after the buffers: stopped before they go
    qint64 totalBits = 0;
    qint64 length = reader.next();
    while (length > 0) {
        const int count = partsOf(length);
        parts.start(workers, reader.current(), length);
        length = reader.position() < n ? reader.next() : 0;
        workers.wait();
        BitJoiner &bits = joined[current];
        totalBits += parts.joinOnto(bits, count);
        output.post([&dest, &bits] { dest.write(bits.data(), bits.wholeBytes()); });
        // The write before this one is done: its buffer takes the bits left.
        current ^= 1;
        joined[current].carryFrom(bits);
        progress.report(n + 2 * (reader.position() - length), 3 * n);
    }
    output.finish();
    dest.write(joined[current].data(), joined[current].allBytes());
    if (totalBits != book.dataBits)
        throw He3Error(FileAccessNumber, QStringLiteral("clsHuffman.EncodeFile()"),
                       QStringLiteral("The file changed while it was being compressed."));
}

void copyFile(BatchReader &reader, qint64 n, OutputFile &dest, FileProgress &progress)
{
    dest.write(reinterpret_cast<const uchar *>(Stored), 4);
    while (reader.position() < n) {
        const qint64 length = reader.next();
        dest.write(reader.current(), length);
        progress.report(n + 2 * reader.position(), 3 * n);
    }
}

} // namespace

void encodeFile(const QString &source, const QString &dest, ProgressFn progressFn, void *context)
{
    const QString where = QStringLiteral("clsHuffman.EncodeFile()");
    InputFile in(source, where);
    const qint64 n = in.size();
    if (n > MaxInput)
        throwTooLarge(n, where);
    refuseSameFile(source, dest, where);
    FileProgress progress(progressFn, context);
    Workers workers;
    BatchReader reader(in, n);
    const CodeBook book(countFile(reader, n, workers, progress));
    OutputFile out(dest, where);
    reader.rewind();
    if (book.worthCoding(n)) {
        std::vector<uchar> header(size_t(book.headerSize() + 8));
        book.writeHeader(header.data(), n, book.sum);
        out.write(header.data(), book.headerSize());
        codeFile(reader, n, book, workers, out, progress);
    } else {
        copyFile(reader, n, out, progress);
    }
    out.commit();
    progress.finish();
}

} // namespace he3
