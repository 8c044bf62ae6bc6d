// Decoding of an HE3 stream. The tree is rebuilt from the codes in the
// stream, then turned into a table that takes a whole input byte from any
// inner node: the symbols it completes (at most eight, as every code has at
// least one bit) and the node it ends on. A stream is trusted in nothing:
// every read is bounds-checked and a walk off the tree is an error.
#include "he3internal.h"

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

struct Step8
{
    uchar symbols[8] = {}; // the completed byte values, in order
    quint16 next = 0;
    quint8 count = 0;
    quint8 broken = 0; // the walk left the tree after `count` symbols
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

std::vector<Step8> buildSteps(const std::vector<TreeNode> &tree)
{
    std::vector<Step8> steps(tree.size() * 256);
    for (size_t from = 0; from < tree.size(); ++from) {
        if (tree[from].value >= 0)
            continue; // a node with a value is never a resting place
        for (int byte = 0; byte < 256; ++byte) {
            Step8 &s = steps[from * 256 + byte];
            int node = int(from);
            for (int b = 0; b < 8; ++b) {
                node = tree[node].child[(byte >> b) & 1];
                if (node < 0) {
                    s.broken = 1;
                    node = 0;
                    break;
                }
                if (tree[node].value >= 0) {
                    s.symbols[s.count++] = uchar(tree[node].value);
                    node = 0;
                }
            }
            s.next = quint16(node);
        }
    }
    return steps;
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

    const std::vector<Step8> steps = buildSteps(tree);
    Reporter progress(progressFn, context);
    QByteArray result(qsizetype(m + 8), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(result.data());
    qint64 produced = 0;
    int node = 0;
    for (qint64 pos = dataStart; pos < n && produced < m;) {
        // Up to the next input position (1-based) that is a multiple of the step.
        const qint64 end = std::min(n, ((pos + 1 + Step - 1) / Step) * Step);
        for (; pos < end; ++pos) {
            const Step8 &s = steps[size_t(node) * 256 + in[pos]];
            std::memcpy(out + produced, s.symbols, 8);
            produced += s.count;
            node = s.next;
            if (produced >= m)
                break;
            if (s.broken)
                corrupt("a code that is not in the table");
        }
        if (produced < m && end % Step == 0 && pos == end)
            progress.report(double(end) / double(n) * 89);
    }
    if (produced < m)
        corrupt("the stream ends early");
    result.resize(qsizetype(m));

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
