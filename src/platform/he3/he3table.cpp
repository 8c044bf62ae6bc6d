// The code of an HE3 stream: its header read, the tree rebuilt from the code
// section and the table of whole codes built from the tree.
#include "he3decoding.h"

namespace he3::detail {

namespace {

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

// The bytes come lowest first and are sign-extended from the width: two bytes FF FF give -1, not
// 65535. A width other than 4 is taken as a signed 16-bit number.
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
    // Node 0 is the root, and a negative child index stands for a branch not yet grown.
    tree.assign(1, TreeNode{});
    qint64 bit = 0;
    for (int v = 0; v < 256; ++v) {
        int node = 0;
        for (int k = 0; k < lengths[v]; ++k, ++bit) {
            // Bits are taken from the lowest up, and a code may cross a byte: bit 10 is bit 2 of
            // the second byte.
            const int b = (r.byteAt(pos + bit / 8) >> (bit % 8)) & 1;
            if (tree[node].child[b] < 0) {
                if (int(tree.size()) >= MaxNodes)
                    corrupt("the code table needs too many nodes");
                tree[node].child[b] = int(tree.size());
                tree.push_back(TreeNode{});
            }
            node = tree[node].child[b];
        }
        // A byte value of length 0 has no code and reads no bits; without this test it would mark
        // the root as a symbol.
        if (lengths[v] > 0)
            tree[node].value = v;
    }
    // The codes are padded to a whole byte: 17 bits take 3 bytes.
    return pos + (bit + 7) / 8;
}

} // namespace

// Needs the finished tree, so readHeader calls it last.
void Decoder::buildTable()
{
    table.assign(size_t(1) << TableBits, 0);
    for (quint64 pattern = 0; pattern <= TableMask; ++pattern)
        table[pattern] = entryFor(pattern);
}

// Decodes as many whole codes as the pattern holds, from bit 0 up. The entry keeps the bits taken
// in its low byte, the symbols from bit 8 in order and their count from bit 56: a 2-bit code for
// 0x41, then a 3-bit code for 0x42, give 5, 0x4241 and 2.
quint64 Decoder::entryFor(quint64 pattern) const
{
    quint64 symbols = 0;
    quint64 count = 0;
    int taken = 0;
    while (count < MaxPerEntry) {
        int node = 0;
        int b = taken;
        while (b < TableBits) {
            node = tree[node].child[(pattern >> b) & 1];
            ++b;
            if (node < 0 || tree[node].value >= 0)
                break;
        }
        // No further whole code fits. After at least one, the rest is left to the next lookup, as
        // `taken` still stands at the end of the last. With none, the entry says that the bits
        // leave the tree, or names the node reached, from which walk() can go on.
        if (node < 0 || tree[node].value < 0) {
            if (count == 0)
                return node < 0 ? OffTreeMark : LongerMark | quint64(node) << 8;
            break;
        }
        symbols |= quint64(tree[node].value) << (8 * count);
        ++count;
        taken = b;
    }
    return quint64(taken) | symbols << 8 | count << 56;
}

// Decodes one symbol bit by bit from the given node, moving `bit` past each bit read. Gives -1
// when the input ends inside a code and -2 when a bit leads off the tree.
int Decoder::walk(const uchar *in, qint64 endBit, qint64 &bit, int node) const
{
    while (bit < endBit) {
        node = tree[node].child[(in[bit >> 3] >> (bit & 7)) & 1];
        ++bit;
        if (node < 0)
            return -2;
        if (tree[node].value >= 0)
            return tree[node].value;
    }
    return -1;
}

qint64 Decoder::bitsOf(const uchar *symbols, qint64 count) const
{
    qint64 bits = 0;
    for (qint64 i = 0; i < count; ++i)
        bits += lengths[symbols[i]];
    return bits;
}

[[noreturn]] void fail(Stop stop)
{
    corrupt(stop == Stop::OffTree ? "a code that is not in the table" : "the stream ends early");
}

// Reads are bounded by `available`, while the data length is checked against `n`. Lengths of
// values not listed stay as they came in `d`.
Header readHeader(const uchar *in, qint64 available, qint64 n, Decoder &d)
{
    const Reader r(in, available);
    Header h;
    h.checksum = r.byteAt(4);
    h.length = readLE(r, 5, 4);
    const qint64 pairs = readLE(r, 9, 2);
    if (h.length <= 0)
        corrupt("no data length");
    for (qint64 i = 0; i < pairs; ++i) {
        const int length = r.byteAt(11 + 2 * i + 1);
        // Length 0 means "no code" to readTree, so a listed value may not have it.
        if (length == 0)
            corrupt("a code of no bits");
        d.lengths[r.byteAt(11 + 2 * i)] = length;
    }
    // The count is signed: a negative one skips the loop and is taken as 0 here, so that the code
    // section starts at 11. Three pairs put it at 17.
    h.dataStart = readTree(r, 11 + 2 * std::max<qint64>(pairs, 0), d.lengths, d.tree);
    // Every code has a bit at least, so a byte gives at most eight symbols.
    if (h.dataStart >= n || h.length > 8 * (n - h.dataStart))
        corrupt("the stream ends early");
    d.buildTable();
    return h;
}

} // namespace he3::detail
