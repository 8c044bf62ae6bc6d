// The HE3 encoder: the whole buffer in memory (encode) or file to file in
// two passes with bounded memory (encodeFile). The code packs up to four
// byte codes with one shift-or into a 64-bit accumulator. The file coder
// counts and codes parts of the input side by side: each part is coded from
// bit 0 into a buffer of its own and the parts are joined in order with a
// shift, so the stream is the same bit for bit as the serial coder's.
#include "he3internal.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace he3 {

using namespace detail;

namespace {

struct Node
{
    int parent = -1;
    int right = -1;
    int left = -1;
    int value = -1;
    qint64 weight = 0;
};

// One code per byte value: the first bit (taken at the root) in bit 0.
struct Code
{
    std::array<quint64, 4> bits{};
    int length = 0;
};

// Adds the count of every byte value of in[0, n) to counts; n stays below
// 2^32 (a chunk or a part of a batch).
void countPart(const uchar *in, qint64 n, std::array<qint64, 256> &counts)
{
    // Four tables so that runs of one byte value do not stall on one counter.
    std::array<std::array<quint32, 256>, 4> part{};
    qint64 i = 0;
    for (; i + 4 <= n; i += 4) {
        ++part[0][in[i]];
        ++part[1][in[i + 1]];
        ++part[2][in[i + 2]];
        ++part[3][in[i + 3]];
    }
    for (; i < n; ++i)
        ++part[0][in[i]];
    for (int v = 0; v < 256; ++v)
        counts[v] += qint64(part[0][v]) + part[1][v] + part[2][v] + part[3][v];
}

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

// Leaves in ascending byte value, then L - 1 joins by the stream's pick rule:
// a pick is replaced only by a strictly lighter node, and the two picks end
// as left (A) and right (B) by that rule, not by their indices.
std::vector<Node> buildTree(const std::array<qint64, 256> &counts)
{
    std::vector<Node> nodes;
    nodes.reserve(MaxNodes);
    for (int v = 0; v < 256; ++v) {
        if (counts[v] > 0) {
            Node leaf;
            leaf.value = v;
            leaf.weight = counts[v];
            nodes.push_back(leaf);
        }
    }
    const size_t leaves = nodes.size();
    for (size_t join = 1; join < leaves; ++join) {
        int a = -1;
        int b = -1;
        for (int i = 0; i < int(nodes.size()); ++i) {
            if (nodes[i].parent != -1)
                continue;
            const qint64 w = nodes[i].weight;
            if (a < 0) {
                a = i;
            } else if (b < 0) {
                b = i;
            } else if (w < nodes[a].weight) {
                if (w < nodes[b].weight && nodes[a].weight < nodes[b].weight)
                    b = i;
                else
                    a = i;
            } else if (w < nodes[b].weight) {
                b = i;
            }
        }
        Node inner;
        inner.weight = nodes[a].weight + nodes[b].weight;
        inner.left = a;
        inner.right = b;
        const int index = int(nodes.size());
        nodes[a].parent = index;
        nodes[b].parent = index;
        nodes.push_back(inner);
    }
    return nodes;
}

void assignCodes(const std::vector<Node> &nodes, int node, Code path, std::array<Code, 256> &codes)
{
    const Node &n = nodes[node];
    if (n.value >= 0) {
        codes[n.value] = path;
        return;
    }
    Code right = path;
    right.bits[path.length / 64] |= quint64(1) << (path.length % 64);
    ++right.length;
    ++path.length;
    assignCodes(nodes, n.left, path, codes);
    assignCodes(nodes, n.right, right, codes);
}

// Packs bits from bit 0 upwards. put() takes at most 56 bits and needs 8
// bytes of room behind the write position.
class BitWriter
{
public:
    explicit BitWriter(uchar *out) : m_out(out) {}
    inline void put(quint64 value, unsigned length)
    {
        m_acc |= value << m_bits;
        m_bits += length;
        store(m_acc);
        const unsigned bytes = m_bits >> 3;
        m_out += bytes;
        m_acc >>= bytes * 8; // at most 56: the accumulator held at most 63 bits
        m_bits &= 7;
    }
    void putLong(const Code &code)
    {
        for (int done = 0; done < code.length; done += 32) {
            const int len = std::min(32, code.length - done);
            const quint64 word = code.bits[done / 64] >> (done % 64);
            put(word & ((quint64(1) << len) - 1), unsigned(len));
        }
    }
    // Bits written since start.
    qint64 bitsSince(const uchar *start) const { return (m_out - start) * 8 + m_bits; }
    // Ends the section: a partly filled byte is written with high bits 0.
    uchar *finish()
    {
        if (m_bits)
            *m_out++ = uchar(m_acc);
        m_acc = 0;
        m_bits = 0;
        return m_out;
    }

private:
    inline void store(quint64 v)
    {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(m_out, &v, 8);
        } else {
            for (int i = 0; i < 8; ++i)
                m_out[i] = uchar(v >> (8 * i));
        }
    }

    uchar *m_out;
    quint64 m_acc = 0;
    unsigned m_bits = 0;
};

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

template <typename T> void putLE(uchar *&out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        *out++ = uchar(quint64(value) >> (8 * i));
}

struct FastCode
{
    quint64 bits;
    quint32 length;
};

inline FastCode join(FastCode first, FastCode second)
{
    return {first.bits | (second.bits << first.length), first.length + second.length};
}

// The code of every byte value, and what the stream's header needs of it.
// No code reaches 56 bits: that depth needs counts beyond the 2^31 input
// limit (the deepest tree grows along the Fibonacci series).
struct CodeBook
{
    explicit CodeBook(const std::array<qint64, 256> &counts)
    {
        const std::vector<Node> nodes = buildTree(counts);
        if (!nodes.empty())
            assignCodes(nodes, int(nodes.size()) - 1, Code{}, codes);
        for (int v = 0; v < 256; ++v) {
            dataBits += counts[v] * codes[v].length;
            codeBits += codes[v].length;
            symbols += codes[v].length > 0 ? 1 : 0;
            maxLength = std::max(maxLength, codes[v].length);
            fast[v] = {codes[v].bits[0], quint32(codes[v].length)};
            if (counts[v] % 2)
                sum ^= uchar(v);
        }
    }

    qint64 dataBytes() const { return (dataBits + 7) / 8; }
    // The stored form is written when coding would not shrink the data or
    // there is a single byte value (a code of no bits).
    bool worthCoding(qint64 n) const { return dataBytes() > 0 && dataBytes() <= n; }
    qint64 headerSize() const { return 11 + 2 * symbols + (codeBits + 7) / 8; }
    // Room for the codes of n bytes plus the writer's overrun.
    qint64 room(qint64 n) const { return n * maxLength / 8 + 16; }

    // Identification to code section; needs headerSize() + 8 bytes.
    uchar *writeHeader(uchar *out, qint64 n, uchar checksum) const
    {
        std::memcpy(out, Coded, 4);
        out += 4;
        *out++ = checksum;
        putLE(out, qint32(n));
        putLE(out, qint16(symbols));
        for (int v = 0; v < 256; ++v) {
            if (codes[v].length > 0) {
                *out++ = uchar(v);
                *out++ = uchar(codes[v].length);
            }
        }
        BitWriter table(out);
        for (int v = 0; v < 256; ++v)
            table.putLong(codes[v]);
        return table.finish();
    }

    std::array<Code, 256> codes{};
    std::array<FastCode, 256> fast{};
    qint64 dataBits = 0;
    qint64 codeBits = 0;
    int symbols = 0;
    int maxLength = 0;
    uchar sum = 0; // the XOR of all bytes: the values counted an odd number of times
};

// The codes of in[i, end) in order. Four codes go in one put() when they fit
// 56 bits, which is nearly always; only the put stands in the chain of
// dependent steps. The writer is worked on in a copy of its own: the bytes
// it stores could otherwise be the writer itself, for all the compiler
// knows, and its state would go through memory at every step.
void codeBytes(const uchar *in, qint64 i, qint64 end, const std::array<FastCode, 256> &fast,
               BitWriter &writer)
{
    BitWriter w = writer;
    for (; i + 4 <= end; i += 4) {
        const FastCode a = fast[in[i]];
        const FastCode b = fast[in[i + 1]];
        const FastCode c = fast[in[i + 2]];
        const FastCode d = fast[in[i + 3]];
        if (a.length + b.length + c.length + d.length <= 56) [[likely]] {
            const FastCode all = join(join(a, b), join(c, d));
            w.put(all.bits, all.length);
        } else {
            w.put(a.bits, a.length);
            w.put(b.bits, b.length);
            w.put(c.bits, c.length);
            w.put(d.bits, d.length);
        }
    }
    for (; i < end; ++i)
        w.put(fast[in[i]].bits, fast[in[i]].length);
    writer = w;
}

void writeData(const uchar *in, qint64 n, const CodeBook &book, BitWriter &writer,
               Reporter &progress)
{
    for (qint64 start = 0; start < n; start += Step) {
        codeBytes(in, start, std::min(n, start + Step), book.fast, writer);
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

// ---- File to file ------------------------------------------------------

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

// The first pass: the count of every byte value. Progress runs to a third.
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
    RawBuffer memory;
    memory.reserve(PartsPerBatch * book.room(Part));
    std::vector<uchar *> parts(PartsPerBatch);
    for (int p = 0; p < PartsPerBatch; ++p)
        parts[size_t(p)] = memory.data() + p * book.room(Part);
    std::vector<qint64> partBits(PartsPerBatch);
    // One batch is joined while the one before is written.
    BitJoiner joined[2];
    joined[0].reserve(book.room(Batch));
    joined[1].reserve(book.room(Batch));
    int current = 0;
    Background output(1); // after the buffers: stopped before they go
    qint64 totalBits = 0;
    qint64 length = reader.next();
    while (length > 0) {
        const uchar *batch = reader.current();
        const int count = partsOf(length);
        workers.start(count, [&, batch, length](int p) {
            const qint64 from = p * Part;
            BitWriter writer(parts[size_t(p)]);
            codeBytes(batch + from, 0, std::min(Part, length - from), book.fast, writer);
            partBits[size_t(p)] = writer.bitsSince(parts[size_t(p)]);
            writer.finish();
        });
        length = reader.position() < n ? reader.next() : 0;
        workers.wait();
        BitJoiner &bits = joined[current];
        for (int p = 0; p < count; ++p) {
            bits.append(parts[size_t(p)], partBits[size_t(p)]);
            totalBits += partBits[size_t(p)];
        }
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

QByteArray encode(const char *data, qint64 n, ProgressFn progressFn, void *context)
{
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
    BitWriter writer(book.writeHeader(out, n, sum));
    writeData(in, n, book, writer, progress);
    writer.finish();
    result.resize(qsizetype(size));
    progress.finish();
    return result;
}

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
