// The HE3 coder proper: no Qt objects, no files. Both directions are table
// driven: the encoder packs each byte's code with one shift-or into a 64-bit
// accumulator, the decoder walks the tree a whole input byte at a time
// through a (tree node, byte) -> (symbols, next node) table.
#include "he3internal.h"

#include <array>
#include <bit>
#include <climits>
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

std::array<qint64, 256> countBytes(const uchar *in, qint64 n, Reporter &progress)
{
    // Four tables so that runs of one byte value do not stall on one counter.
    std::vector<std::array<qint64, 256>> part(4, std::array<qint64, 256>{});
    for (qint64 start = 0; start < n; start += Chunk) {
        const qint64 end = std::min(n, start + Chunk);
        qint64 i = start;
        for (; i + 4 <= end; i += 4) {
            ++part[0][in[i]];
            ++part[1][in[i + 1]];
            ++part[2][in[i + 2]];
            ++part[3][in[i + 3]];
        }
        for (; i < end; ++i)
            ++part[0][in[i]];
        for (qint64 m = start; m < end; m += CountStep)
            progress.report(double(m) / double(n) * 7);
    }
    std::array<qint64, 256> counts{};
    for (int v = 0; v < 256; ++v)
        counts[v] = part[0][v] + part[1][v] + part[2][v] + part[3][v];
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

// Joins the codes of G bytes (1, 2 or 4) into one put(), pairwise so the
// joins run side by side; only the put stands in the chain of dependent
// steps. G codes of the longest length must fit 56 bits.
template <int G>
qint64 writeGroups(const uchar *in, qint64 i, qint64 end, const std::array<FastCode, 256> &fast,
                   BitWriter &writer)
{
    for (; i + G <= end; i += G) {
        FastCode c = fast[in[i]];
        if constexpr (G == 2) {
            c = join(c, fast[in[i + 1]]);
        } else if constexpr (G == 4) {
            c = join(join(c, fast[in[i + 1]]), join(fast[in[i + 2]], fast[in[i + 3]]));
        }
        writer.put(c.bits, c.length);
    }
    return i;
}

// The data section: the code of each input byte in order. No code reaches
// 56 bits: that depth needs counts beyond the 2^31 input limit (the deepest
// tree grows along the Fibonacci series).
void writeData(const uchar *in, qint64 n, const std::array<Code, 256> &codes, int maxLength,
               BitWriter &writer, Reporter &progress)
{
    std::array<FastCode, 256> fast{};
    for (int v = 0; v < 256; ++v)
        fast[v] = {codes[v].bits[0], quint32(codes[v].length)};
    const int group = std::min(4, 56 / std::max(maxLength, 1));
    for (qint64 start = 0; start < n; start += Step) {
        const qint64 end = std::min(n, start + Step);
        qint64 i = start;
        if (group >= 4)
            i = writeGroups<4>(in, i, end, fast, writer);
        else if (group >= 2)
            i = writeGroups<2>(in, i, end, fast, writer);
        writeGroups<1>(in, i, end, fast, writer);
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
    if (n <= 0)
        return QByteArray(Stored, 4);
    if (n > INT_MAX)
        throw He3Error(OverflowNumber, QStringLiteral("clsHuffman.EncodeByte()"),
                       QStringLiteral("Overflow"));
    const auto *in = reinterpret_cast<const uchar *>(data);
    Reporter progress(progressFn, context);
    const std::array<qint64, 256> counts = countBytes(in, n, progress);
    const std::vector<Node> nodes = buildTree(counts);
    std::array<Code, 256> codes{};
    assignCodes(nodes, int(nodes.size()) - 1, Code{}, codes);

    qint64 dataBits = 0;
    qint64 codeBits = 0;
    int symbols = 0;
    int maxLength = 0;
    for (int v = 0; v < 256; ++v) {
        dataBits += counts[v] * codes[v].length;
        codeBits += codes[v].length;
        symbols += codes[v].length > 0 ? 1 : 0;
        maxLength = std::max(maxLength, codes[v].length);
    }
    // The data-bit count is a signed 32-bit number in the stream's design.
    if (dataBits > INT_MAX)
        throw He3Error(OverflowNumber, QStringLiteral("clsHuffman.EncodeByte()"),
                       QStringLiteral("Overflow"));
    const qint64 dataBytes = (dataBits + 7) / 8;
    if (dataBytes == 0 || dataBytes > n)
        return storedForm(data, n);

    const uchar sum = checksum(in, n, progress, 5, 7);
    const qint64 size = 11 + 2 * symbols + (codeBits + 7) / 8 + dataBytes;
    QByteArray result(qsizetype(size + 8), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(result.data());
    std::memcpy(out, Coded, 4);
    out += 4;
    *out++ = sum;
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
    BitWriter writer(table.finish());
    writeData(in, n, codes, maxLength, writer, progress);
    writer.finish();
    result.resize(qsizetype(size));
    progress.finish();
    return result;
}

} // namespace he3
