// Decoding of an HE3 stream. The tree is rebuilt from the codes in the
// stream, then turned into a table that takes a whole input byte from any
// inner node: the symbols it completes (at most eight, as every code has at
// least one bit) and the node it ends on. A stream is trusted in nothing:
// every read is bounds-checked and a walk off the tree is an error.
#include "he3internal.h"

#include <QtEndian>

#include <array>
#include <climits>
#include <cstring>
#include <vector>

namespace he3 {

using namespace detail;

namespace {

struct TreeNode
{
    int child[2] = {-1, -1}; // left (bit 0), right (bit 1)
    int value = -1;
};

// The table looks at the next PeekBits bits of the data and gives the one
// or two byte values whose codes they hold, or says that the code runs
// longer (the node reached so far) or leaves the tree.
constexpr int PeekBits = 12;
constexpr quint32 PeekMask = (1u << PeekBits) - 1;

// One table entry in a word: the two symbols (or, for a longer code, the
// node reached) in the low 16 bits, then the bits taken, the symbol count
// and the kind.
struct Peek
{
    enum Kind : quint32
    {
        Symbols = 0,
        Longer = 1,
        OffTree = 2
    };
    static quint32 symbols(int first, int second, unsigned count, unsigned bits)
    {
        return quint32(first) | quint32(second) << 8 | bits << 16 | count << 20;
    }
    static quint32 other(Kind kind, int node) { return quint32(node) | quint32(kind) << 22; }
    static Kind kind(quint32 e) { return Kind(e >> 22); }
    static unsigned bits(quint32 e) { return (e >> 16) & 15; }
    static unsigned count(quint32 e) { return (e >> 20) & 3; }
    static int node(quint32 e) { return int(e & 0xffff); }
};

class Reader
{
public:
    Reader(const uchar *in, qint64 n) : m_in(in), m_n(n) {}
    int byteAt(qint64 pos) const
    {
        if (pos >= m_n)
            corrupt("the stream ends early");
        return m_in[pos];
    }

private:
    const uchar *m_in;
    qint64 m_n;
};

qint64 readLE(const Reader &r, qint64 pos, int width)
{
    quint64 v = 0;
    for (int i = 0; i < width; ++i)
        v |= quint64(r.byteAt(pos + i)) << (8 * i);
    return width == 4 ? qint64(qint32(quint32(v))) : qint64(qint16(quint16(v)));
}

// Reads the code of each byte value from the code section and grows the tree
// along it. Returns the position of the data section.
qint64 readTree(const Reader &r, qint64 pos, const std::array<int, 256> &lengths,
                std::vector<TreeNode> &tree)
{
    tree.assign(1, TreeNode{});
    qint64 bit = 0;
    for (int v = 0; v < 256; ++v) {
        int node = 0;
        for (int k = 0; k < lengths[v]; ++k, ++bit) {
            const int b = (r.byteAt(pos + bit / 8) >> (bit % 8)) & 1;
            if (tree[node].child[b] < 0) {
                if (int(tree.size()) >= MaxNodes)
                    corrupt("the code table needs too many nodes");
                tree[node].child[b] = int(tree.size());
                tree.push_back(TreeNode{});
            }
            node = tree[node].child[b];
        }
        if (lengths[v] > 0)
            tree[node].value = v;
    }
    return pos + (bit + 7) / 8;
}

// Follows the bits of pattern from bit `from` on, starting at the root;
// returns the node reached when a value is met, or -1 off the tree, or the
// inner node after the last bit. `used` counts the bits taken.
int follow(const std::vector<TreeNode> &tree, quint32 pattern, int from, int &used)
{
    int node = 0;
    used = 0;
    for (int b = from; b < PeekBits; ++b) {
        node = tree[node].child[(pattern >> b) & 1];
        ++used;
        if (node < 0 || tree[node].value >= 0)
            return node;
    }
    return node;
}

std::vector<quint32> buildPeeks(const std::vector<TreeNode> &tree)
{
    std::vector<quint32> peeks(size_t(1) << PeekBits);
    for (quint32 pattern = 0; pattern <= PeekMask; ++pattern) {
        int used = 0;
        const int first = follow(tree, pattern, 0, used);
        if (first < 0) {
            peeks[pattern] = Peek::other(Peek::OffTree, 0);
        } else if (tree[first].value < 0) {
            peeks[pattern] = Peek::other(Peek::Longer, first);
        } else {
            int more = 0;
            const int second = follow(tree, pattern, used, more);
            peeks[pattern] =
                second >= 0 && tree[second].value >= 0
                    ? Peek::symbols(tree[first].value, tree[second].value, 2, unsigned(used + more))
                    : Peek::symbols(tree[first].value, 0, 1, unsigned(used));
        }
    }
    return peeks;
}

// Walks bit by bit from node until a value is met: the value, or -1 when the
// data runs out first.
int walk(const std::vector<TreeNode> &tree, const uchar *in, qint64 endBit, qint64 &bit, int node)
{
    while (bit < endBit) {
        node = tree[node].child[(in[bit >> 3] >> (bit & 7)) & 1];
        ++bit;
        if (node < 0)
            corrupt("a code that is not in the table");
        if (tree[node].value >= 0)
            return tree[node].value;
    }
    return -1;
}

struct Output
{
    uchar *out;
    qint64 produced;
    qint64 wanted;
};

// The fast loop: a 64-bit bit buffer refilled with one unaligned load after
// every four table steps (each step takes at most PeekBits bits, and a
// refill leaves at least 56 in the buffer).
class BitBuffer
{
public:
    BitBuffer(const uchar *in, qint64 bit) : m_in(in), m_next(in + (bit >> 3))
    {
        refill();
        consume(unsigned(bit & 7));
    }
    void refill()
    {
        quint64 word;
        std::memcpy(&word, m_next, 8);
        m_bits |= qFromLittleEndian(word) << m_count;
        m_next += (63 - m_count) >> 3;
        m_count |= 56;
    }
    quint32 peek() const { return quint32(m_bits) & PeekMask; }
    void consume(unsigned n)
    {
        m_bits >>= n;
        m_count -= n;
    }
    qint64 position() const { return (m_next - m_in) * 8 - m_count; }
    const uchar *next() const { return m_next; }

private:
    const uchar *m_in;
    const uchar *m_next;
    quint64 m_bits = 0;
    unsigned m_count = 0;
};

// Decodes from bit until stopBit is passed, the output is complete, or the
// input is too near its end for eight-byte loads.
void decodeFast(const std::vector<TreeNode> &tree, const std::vector<quint32> &peeks,
                const uchar *in, qint64 n, qint64 &bit, qint64 stopBit, Output &o)
{
    const uchar *lastLoad = in + n - 8;
    const quint32 *table = peeks.data();
    uchar *out = o.out;
    qint64 produced = o.produced;
    BitBuffer buffer(in, bit);
    while (buffer.position() < stopBit && produced < o.wanted) {
        quint32 e = 0;
        for (int k = 0; k < 4; ++k) {
            e = table[buffer.peek()];
            if (Peek::kind(e) != Peek::Symbols) [[unlikely]]
                break;
            const quint16 pair = qToLittleEndian(quint16(e));
            std::memcpy(out + produced, &pair, 2);
            produced += Peek::count(e);
            buffer.consume(Peek::bits(e));
        }
        if (Peek::kind(e) != Peek::Symbols && produced < o.wanted) {
            if (Peek::kind(e) == Peek::OffTree)
                corrupt("a code that is not in the table");
            qint64 at = buffer.position() + PeekBits;
            const int value = walk(tree, in, n * 8, at, Peek::node(e));
            if (value < 0)
                corrupt("the stream ends early");
            out[produced++] = uchar(value);
            if ((at >> 3) > lastLoad - in) {
                bit = at;
                o.produced = produced;
                return;
            }
            buffer = BitBuffer(in, at);
        }
        if (buffer.next() > lastLoad)
            break;
        buffer.refill();
    }
    bit = buffer.position();
    o.produced = produced;
}

} // namespace

QByteArray decode(const char *data, qint64 n, ProgressFn progressFn, void *context)
{
    const auto *in = reinterpret_cast<const uchar *>(data);
    if (n < 4 || in[0] != 'H' || in[1] != 'E' || in[3] != '\r' || (in[2] != '0' && in[2] != '3'))
        throw He3Error(ErrorNumber, QStringLiteral("HuffmanDecode()"),
                       QStringLiteral("The data either was not compressed with HE3 or is corrupt "
                                      "(identification string not found)"));
    if (in[2] == '0')
        return QByteArray(data + 4, qsizetype(n - 4));

    const Reader r(in, n);
    const int expectedSum = r.byteAt(4);
    const qint64 m = readLE(r, 5, 4);
    const qint64 pairs = readLE(r, 9, 2);
    if (m <= 0)
        corrupt("no data length");
    std::array<int, 256> lengths{};
    for (qint64 i = 0; i < pairs; ++i) {
        const int length = r.byteAt(11 + 2 * i + 1);
        if (length == 0)
            corrupt("a code of no bits");
        lengths[r.byteAt(11 + 2 * i)] = length;
    }
    std::vector<TreeNode> tree;
    const qint64 dataStart = readTree(r, 11 + 2 * std::max<qint64>(pairs, 0), lengths, tree);
    // Every code has a bit at least, so a byte gives at most eight symbols.
    if (dataStart >= n || m > 8 * (n - dataStart))
        corrupt("the stream ends early");

    const std::vector<quint32> peeks = buildPeeks(tree);
    Reporter progress(progressFn, context);
    QByteArray result(qsizetype(m + 8), Qt::Uninitialized);
    Output o{reinterpret_cast<uchar *>(result.data()), 0, m};
    // A progress mark is a data byte whose 1-based input position is a
    // multiple of the step. It is reported once the byte has been read in
    // full while codes are still wanted: decoding stops with the last code,
    // and a byte that ends with that code is not reported.
    qint64 mark = (dataStart / Step + 1) * Step;
    const auto reportMarksBefore = [&](qint64 endBit) {
        for (; mark * 8 < endBit; mark += Step)
            progress.report(double(mark) / double(n) * 89);
    };
    // The fast loop may peek up to 8 bytes ahead; the last bytes are walked.
    const qint64 fastEnd = std::max<qint64>(dataStart, n - 16);
    qint64 bit = dataStart * 8;
    while (bit < fastEnd * 8 && o.produced < m) {
        // Up to the next input position (1-based) that is a multiple of the step.
        const qint64 blockEnd = (bit / 8 / Step + 1) * Step;
        decodeFast(tree, peeks, in, n, bit, std::min(blockEnd, fastEnd) * 8, o);
        if (o.produced < m)
            reportMarksBefore(bit + 1);
    }
    while (o.produced < m) {
        const int value = walk(tree, in, n * 8, bit, 0);
        if (value < 0)
            break;
        o.out[o.produced++] = uchar(value);
    }
    if (o.produced < m)
        corrupt("the stream ends early");
    // The fast loop decodes a few codes past the last one wanted; their bits
    // are given back to find where the last wanted code ends, which may lie
    // past marks that the loop crossed in the same stride.
    for (qint64 i = m; i < o.produced; ++i)
        bit -= lengths[o.out[i]];
    reportMarksBefore(bit);
    result.resize(qsizetype(m));
    const auto *out = reinterpret_cast<const uchar *>(result.constData());

    uchar sum = 0;
    for (qint64 start = 0; start < m; start += Chunk) {
        const qint64 stop = std::min(m, start + Chunk);
        sum ^= xorBytes(out, start, stop);
        for (qint64 i = start; i < stop; i += Step)
            progress.report(double(i) / double(m) * 11 + 89);
    }
    if (sum != expectedSum)
        throw He3Error(ErrorNumber, QStringLiteral("clsHuffman.Decode()"),
                       QStringLiteral("The data might be corrupted (checksum did not match "
                                      "expected value)"));
    progress.finish();
    return result;
}

} // namespace he3
