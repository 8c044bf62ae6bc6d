// The code of an HE3 stream built from the counts of the byte values: the
// tree joined by the stream's pick rule, a code per value, the header that
// carries them, and the codes of the data packed four at a time.
#include "he3encoding.h"

#include <vector>

namespace he3::detail {

namespace {

struct Node
{
    int parent = -1;
    int right = -1;
    int left = -1;
    int value = -1;
    qint64 weight = 0;
};

// The two nodes the next join takes, among those with no parent yet: a pick
// is replaced only by a strictly lighter node, and the two picks end as left
// (a) and right (b) by that rule, not by their indices.
void pickTwo(const std::vector<Node> &nodes, int &a, int &b)
{
    a = -1;
    b = -1;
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
}

// Leaves in ascending byte value, then L - 1 joins by the pick rule.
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
        pickTwo(nodes, a, b);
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

template <typename T> void putLE(uchar *&out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        *out++ = uchar(quint64(value) >> (8 * i));
}

inline FastCode join(FastCode first, FastCode second)
{
    return {first.bits | (second.bits << first.length), first.length + second.length};
}

} // namespace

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

CodeBook::CodeBook(const std::array<qint64, 256> &counts)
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

uchar *CodeBook::writeHeader(uchar *out, qint64 n, uchar checksum) const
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

// Four codes go in one put() when they fit 56 bits, which is nearly always;
// only the put stands in the chain of dependent steps. The writer is worked
// on in a copy of its own: the bytes it stores could otherwise be the writer
// itself, for all the compiler knows, and its state would go through memory
// at every step.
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

} // namespace he3::detail
