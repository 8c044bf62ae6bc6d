// Decoding of an HE3 stream, from a buffer (decode) or from a file as it is
// read (decodeFile, streamMatchesFile). The tree is rebuilt from the codes
// in the stream, then turned into a table that looks at the next TableBits
// bits and gives every whole code they hold (up to six symbols) and the bits
// taken. The file decoder decodes segments of the stream side by side and
// joins them where they meet on a common code boundary (ParallelDecoder).
// A stream is trusted in nothing: every read is bounds-checked and a walk
// off the tree is an error.
#include "he3internal.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace he3 {

using namespace detail;

namespace {

struct TreeNode
{
    int child[2] = {-1, -1}; // left (bit 0), right (bit 1)
    int value = -1;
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

// One table entry in a word: the bits the entry takes in bits 0..5, up to
// six symbols in bits 8..55 and their count in bits 56..63. An entry with
// no symbol takes no bit: its first code runs longer than the table looks
// (bit 6; the node reached in bits 8..23) or leaves the tree (bit 7).
constexpr int TableBits = 12;
constexpr quint64 TableMask = (quint64(1) << TableBits) - 1;
constexpr int MaxPerEntry = 6;
constexpr quint64 LongerMark = 1 << 6;
constexpr quint64 OffTreeMark = 1 << 7;

// Why a run of decoding ended.
enum class Stop
{
    Done,    // the stop position, the symbols wanted or the end of the loads
    OffTree, // a code that is not in the table
    RanOut,  // a code running past the readable bits
};

// The code of a stream: its tree, the lengths of its codes and its table.
struct Decoder
{
    std::vector<TreeNode> tree;
    std::array<int, 256> lengths{};
    std::vector<quint64> table;

    void buildTable()
    {
        table.assign(size_t(1) << TableBits, 0);
        for (quint64 pattern = 0; pattern <= TableMask; ++pattern)
            table[pattern] = entryFor(pattern);
    }

    quint64 entryFor(quint64 pattern) const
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

    // Walks bit by bit from node until a value is met: the value, or -1 when
    // the readable bits run out first, or -2 off the tree.
    int walk(const uchar *in, qint64 endBit, qint64 &bit, int node) const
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

    // Moves a position back over the codes of the symbols given.
    qint64 bitsOf(const uchar *symbols, qint64 count) const
    {
        qint64 bits = 0;
        for (qint64 i = 0; i < count; ++i)
            bits += lengths[symbols[i]];
        return bits;
    }
};

[[noreturn]] void fail(Stop stop)
{
    corrupt(stop == Stop::OffTree ? "a code that is not in the table" : "the stream ends early");
}

inline quint64 load64(const uchar *p)
{
    quint64 word;
    std::memcpy(&word, p, 8);
    return qFromLittleEndian(word);
}

// Room an output buffer needs behind the symbols wanted: a stride of table
// steps may give up to 4 * MaxPerEntry more, each step storing eight bytes.
constexpr qint64 OutSlack = 64;

// Where decoding may read: eight-byte loads starting up to lastLoad, single
// bits up to endBit.
struct Input
{
    const uchar *in;
    qint64 lastLoad;
    qint64 endBit;
};

// One run of decoding: its position, its output, and where it stops (when
// `want` symbols are out, a few more may follow).
struct Run
{
    qint64 bit;
    uchar *out;
    qint64 produced;
    qint64 want;
    qint64 stopBit;
};

// A run's bit buffer, refilled with one unaligned load every four table
// steps: a step takes at most TableBits bits and a refill leaves at least
// 56 in the buffer.
class Lane
{
public:
    Lane(const Input &input, const Run &run)
        : m_in(input.in), m_next(input.in + (run.bit >> 3)), m_limit(input.in + input.lastLoad),
          m_out(run.out), m_n(run.produced), m_want(run.want), m_stop(run.stopBit),
          m_skip(unsigned(run.bit & 7))
    {
    }

    qint64 position() const { return ((m_next - m_in) << 3) - m_count + m_skip; }
    bool wantsMore() const { return m_n < m_want; }
    bool ready() const { return m_n < m_want && m_next <= m_limit && position() < m_stop; }

    void refill()
    {
        m_bits |= load64(m_next) << m_count;
        m_next += (63 - m_count) >> 3;
        m_count |= 56;
        m_bits >>= m_skip;
        m_count -= m_skip;
        m_skip = 0;
    }

    // Four table steps; the last entry met. A step without symbols takes no
    // bits, so the steps after it meet it again.
    quint64 stride(const quint64 *table)
    {
        quint64 e = 0;
        for (int k = 0; k < 4; ++k) {
            e = table[m_bits & TableMask];
            const quint64 symbols = qToLittleEndian(e >> 8);
            std::memcpy(m_out + m_n, &symbols, 8);
            m_n += qint64(e >> 56);
            m_bits >>= e & 63;
            m_count -= unsigned(e & 63);
        }
        return e;
    }

    // The code at the position runs longer than the table looks, or is not
    // in the tree: walks it bit by bit.
    Stop longCode(const Decoder &d, const Input &input, quint64 e)
    {
        if (e & OffTreeMark)
            return Stop::OffTree;
        const qint64 start = position();
        qint64 at = start + TableBits;
        const int value = d.walk(m_in, input.endBit, at, int((e >> 8) & 0xffff));
        if (value < 0)
            return value == -1 ? Stop::RanOut : Stop::OffTree;
        m_out[m_n++] = uchar(value);
        m_next = m_in + (at >> 3);
        m_bits = 0;
        m_count = 0;
        m_skip = unsigned(at & 7);
        return Stop::Done;
    }

    void save(Run &run) const
    {
        run.bit = position();
        run.produced = m_n;
    }

private:
    const uchar *m_in;
    const uchar *m_next;
    const uchar *m_limit;
    uchar *m_out;
    qint64 m_n;
    qint64 m_want;
    qint64 m_stop;
    quint64 m_bits = 0;
    unsigned m_count = 0;
    unsigned m_skip;
};

// Decodes until the run's stop (see Run), or the next load would start past
// the input's last. On an error the run stands before the code that failed.
Stop decodeRun(const Decoder &d, const Input &input, Run &run)
{
    const quint64 *table = d.table.data();
    Lane lane(input, run);
    Stop stop = Stop::Done;
    while (lane.ready()) {
        lane.refill();
        const quint64 e = lane.stride(table);
        if ((e >> 56) == 0) [[unlikely]] {
            if (!lane.wantsMore())
                break;
            stop = lane.longCode(d, input, e);
            if (stop != Stop::Done)
                break;
        }
    }
    lane.save(run);
    return stop;
}

// Two runs side by side, so that their chains of dependent table steps
// overlap; returns when either cannot take a plain stride.
void decodeTwo(const Decoder &d, const Input &input, Run &a, Run &b)
{
    const quint64 *table = d.table.data();
    Lane x(input, a);
    Lane y(input, b);
    while (x.ready() && y.ready()) {
        x.refill();
        y.refill();
        const quint64 ex = x.stride(table);
        const quint64 ey = y.stride(table);
        if ((ex >> 56) == 0 || (ey >> 56) == 0) [[unlikely]]
            break;
    }
    x.save(a);
    y.save(b);
}

// What the header of a coded stream gives.
struct Header
{
    int checksum = 0;
    qint64 length = 0;
    qint64 dataStart = 0;
};

// Reads the header of a coded stream of n bytes, of which the first
// `available` are at `in`, and builds the decoder.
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
        if (length == 0)
            corrupt("a code of no bits");
        d.lengths[r.byteAt(11 + 2 * i)] = length;
    }
    h.dataStart = readTree(r, 11 + 2 * std::max<qint64>(pairs, 0), d.lengths, d.tree);
    // Every code has a bit at least, so a byte gives at most eight symbols.
    if (h.dataStart >= n || h.length > 8 * (n - h.dataStart))
        corrupt("the stream ends early");
    d.buildTable();
    return h;
}

// ---- File to file ------------------------------------------------------

// The stream is read in blocks; the bytes not yet decoded at the end of one
// block are carried in front of the next. Zero bytes follow the data of each
// block so that the last one can be decoded with whole loads; the decoder
// checks at the end that it took no bits from them.
constexpr qint64 InBlock = DecodeBlock;
constexpr qint64 Carry = 128;
constexpr qint64 Pad = 64;
// Bytes kept back from the end of a block that is not the last: a stride
// with its load, and the longest code (255 bits).
constexpr qint64 Margin = 64;

// The stream file in a window of bytes that moves forward block by block;
// the next block is read on a thread while this one is decoded.
class StreamWindow
{
public:
    StreamWindow(const QString &path, const QString &where) : m_file(path, where)
    {
        for (RawBuffer &b : m_buffers)
            b.reserve(Carry + InBlock + Pad);
        m_gotNext = m_file.read(m_buffers[0].data() + Carry, InBlock);
        m_read = m_gotNext;
        settle(0, 0);
    }

    qint64 size() const { return m_file.size(); }
    const uchar *data() const { return m_data; }
    // Bytes of the stream at data(); Pad zero bytes follow them.
    qint64 available() const { return m_available; }
    bool atEnd() const { return m_atEnd; }
    // Position of data() in the file.
    qint64 offset() const { return m_offset; }

    // Moves on to the next block, keeping the bytes from `from` on.
    void advance(qint64 from)
    {
        m_reader.finish();
        const qint64 kept = m_available - from;
        uchar *next = m_buffers[m_current ^ 1].data() + Carry;
        std::memmove(next - kept, m_data + from, size_t(kept));
        m_offset += from;
        settle(m_current ^ 1, kept);
    }

private:
    void settle(int buffer, qint64 kept)
    {
        m_current = buffer;
        m_data = m_buffers[buffer].data() + Carry - kept;
        m_available = kept + m_gotNext;
        std::memset(m_data + m_available, 0, Pad);
        m_atEnd = m_read >= m_file.size() || m_gotNext < InBlock;
        if (!m_atEnd) {
            uchar *into = m_buffers[buffer ^ 1].data() + Carry;
            m_reader.post([this, into] {
                m_gotNext = m_file.read(into, InBlock);
                m_read += m_gotNext;
            });
        }
    }

    InputFile m_file;
    RawBuffer m_buffers[2];
    int m_current = 0;
    uchar *m_data = nullptr;
    qint64 m_available = 0;
    qint64 m_offset = 0;
    qint64 m_gotNext = 0;
    qint64 m_read = 0;
    bool m_atEnd = false;
    Background m_reader{1}; // last: stopped before the buffers go
};

struct Range
{
    const uchar *data;
    qint64 size;
};

// Hands the decoded data on, range by range in order, to a consumer on a
// thread of its own (writing or comparing); keeps the XOR of all bytes for
// the checksum. One batch of ranges is handed on at a time: post() returns
// once the batch before is done, so its buffers are free again.
class Output
{
public:
    using Consumer = std::function<void(const uchar *, qint64)>;
    explicit Output(Consumer consume) : m_consume(std::move(consume)) {}

    void post(std::vector<Range> ranges)
    {
        m_worker.post([this, ranges = std::move(ranges)] {
            for (const Range &r : ranges) {
                m_sum ^= xorBytes(r.data, 0, r.size);
                m_consume(r.data, r.size);
            }
        });
    }

    uchar finish()
    {
        m_worker.finish();
        return m_sum;
    }

    // Stops handing on, for buffers about to go.
    void cancel() noexcept { m_worker.cancel(); }

private:
    Consumer m_consume;
    uchar m_sum = 0;
    Background m_worker{1};
};

// The data section is decoded a block of the stream at a time, the block
// cut into segments decoded side by side. Only the first segment starts on
// a known code; the others start on a byte guessed to begin one. Each
// segment decodes a little past the start of the next; where a code of the
// one ends exactly where a code of the other ends, the two are in step
// (codes decode alike from a common boundary), and the next segment is
// taken from there. Segments that find no common boundary are decoded again
// from the true position, so the result is always that of decoding in
// order.
constexpr qint64 SegmentBytes = DecodeSegment;
constexpr int Segments = int(InBlock / SegmentBytes);
// Bits decoded past the start of the next segment to find a common boundary.
constexpr qint64 Overlap = 4096;
// Symbols a segment should give: a stream that packs many symbols into a
// byte is cut into shorter segments, so the memory they fill stays small.
// A round then covers part of a block.
constexpr double SegmentOutput = 128 * 1024;
constexpr qint64 ShortestSegment = 8 * 1024;

struct Segment
{
    uchar *out = nullptr;
    qint64 startBit = 0;
    qint64 nextStart = -1; // where the next segment starts; -1 for the last
    qint64 mainBit = 0;    // position and count at nextStart
    qint64 mainProduced = 0;
    Stop mainStop = Stop::Done;
    qint64 bit = 0; // position and count at the end
    qint64 produced = 0;
    Stop stop = Stop::Done;
};

class ParallelDecoder
{
public:
    ParallelDecoder(const Decoder &d, const Header &h, StreamWindow &window, Output &output,
                    FileProgress &progress)
        : m_d(d), m_h(h), m_window(window), m_output(output), m_progress(progress)
    {
        // Every code has a bit at least: a segment gives at most a symbol
        // for each bit it reads (the last runs up to twice the size and
        // into the zero bytes).
        const qint64 room = (2 * SegmentBytes + Carry + Pad) * 8 + Overlap + OutSlack;
        m_memory.reserve(2 * Segments * room);
        uchar *next = m_memory.data();
        for (auto &set : m_sets) {
            for (Segment &s : set) {
                s.out = next;
                next += room;
            }
        }
        m_room = room - OutSlack;
    }
    ~ParallelDecoder() { m_output.cancel(); }
    ParallelDecoder(const ParallelDecoder &) = delete;
    ParallelDecoder &operator=(const ParallelDecoder &) = delete;

    // Decodes the whole data section; returns the position (in the file)
    // just after its last code.
    qint64 run()
    {
        qint64 bit = m_h.dataStart * 8;
        // Symbols per byte of the stream, from the header, then as found.
        double expansion = double(m_h.length) / double(m_window.size() - m_h.dataStart);
        for (int round = 0;; ++round) {
            std::array<Segment, Segments> &set = m_sets[round % 2];
            const qint64 segment =
                qint64(std::clamp(SegmentOutput / std::max(expansion, 1.0), double(ShortestSegment),
                                  double(SegmentBytes)));
            const int count = plan(set, bit, segment);
            // Two segments to a thread, side by side.
            m_workers.start((count + 1) / 2, [this, &set, count](int p) {
                if (2 * p + 1 < count)
                    decodePair(set[size_t(2 * p)], set[size_t(2 * p + 1)]);
                else
                    decodeSegment(set[size_t(2 * p)]);
            });
            m_workers.wait();
            std::vector<Range> ranges;
            const qint64 before = m_total;
            const qint64 end = stitch(set, count, ranges);
            m_output.post(std::move(ranges));
            m_progress.report(m_total, m_h.length);
            if (m_total == m_h.length)
                return m_window.offset() * 8 + end;
            if (end > bit)
                expansion = double(m_total - before) * 8 / double(end - bit);
            if (m_toBlockEnd) {
                m_window.advance(end >> 3);
                bit = end & 7;
            } else {
                bit = end;
            }
        }
    }

private:
    // Cuts the window from bit on into segments of the length given, as many
    // as a round takes; the first starts at bit.
    int plan(std::array<Segment, Segments> &set, qint64 bit, qint64 length)
    {
        const qint64 first = bit >> 3;
        const qint64 usable = m_window.available() - (m_window.atEnd() ? 0 : Margin) - first;
        m_toBlockEnd = usable < (Segments + 1) * length;
        const int count = int(std::clamp<qint64>(usable / length, 1, Segments));
        for (int k = 0; k < count; ++k) {
            Segment &s = set[size_t(k)];
            s.startBit = k == 0 ? bit : (first + k * length) * 8;
            s.nextStart = k + 1 < count ? (first + (k + 1) * length) * 8 : -1;
        }
        m_roundEnd = m_toBlockEnd ? -1 : (first + count * length) * 8;
        return count;
    }

    Input input() const
    {
        const qint64 available = m_window.available();
        return {m_window.data(), available + Pad - 8,
                (available + (m_window.atEnd() ? Pad : 0)) * 8};
    }

    // The run of a segment up to the start of the next; for the last
    // segment up to where the next round or block takes over.
    Run mainRun(Segment &s) const
    {
        const qint64 stop = s.nextStart >= 0   ? s.nextStart
                            : !m_toBlockEnd    ? m_roundEnd
                            : m_window.atEnd() ? LLONG_MAX
                                               : (m_window.available() - Margin) * 8;
        return {s.startBit, s.out, 0, m_room, stop};
    }

    void decodeSegment(Segment &s) const
    {
        Run run = mainRun(s);
        finishSegment(s, run, decodeRun(m_d, input(), run));
    }

    // Decodes two segments side by side until either needs a step of its
    // own (a long code, an error, its stop), then takes that step.
    void decodePair(Segment &a, Segment &b) const
    {
        const Input in = input();
        Run ra = mainRun(a);
        Run rb = mainRun(b);
        Stop sa = Stop::Done;
        Stop sb = Stop::Done;
        bool doneA = false;
        bool doneB = false;
        while (!doneA && !doneB) {
            decodeTwo(m_d, in, ra, rb);
            doneA = step(in, ra, sa);
            doneB = step(in, rb, sb);
        }
        if (!doneA)
            sa = decodeRun(m_d, in, ra);
        if (!doneB)
            sb = decodeRun(m_d, in, rb);
        finishSegment(a, ra, sa);
        finishSegment(b, rb, sb);
    }

    // One stride of a run by itself; true when the run has ended.
    bool step(const Input &in, Run &run, Stop &stop) const
    {
        const qint64 before = run.bit;
        const qint64 target = run.stopBit;
        run.stopBit = std::min(target, before + 1);
        stop = decodeRun(m_d, in, run);
        run.stopBit = target;
        return stop != Stop::Done || run.bit >= target || run.produced >= run.want ||
               run.bit == before;
    }

    // Records the main run and decodes the overlap with the next segment.
    void finishSegment(Segment &s, Run &run, Stop mainStop) const
    {
        s.mainStop = mainStop;
        s.mainBit = run.bit;
        s.mainProduced = run.produced;
        s.stop = mainStop;
        if (s.nextStart >= 0 && mainStop == Stop::Done) {
            run.stopBit = s.nextStart + Overlap;
            s.stop = decodeRun(m_d, input(), run);
        }
        s.bit = run.bit;
        s.produced = run.produced;
    }

    struct Sync
    {
        qint64 bit;  // the common boundary
        qint64 from; // the symbol of `next` that starts there
        qint64 to;   // the symbol of `s` that starts there
    };

    // The first position at or past the next segment's start where codes
    // of both segments end.
    std::optional<Sync> findSync(const Segment &s, const Segment &next) const
    {
        if (s.mainStop != Stop::Done)
            return std::nullopt;
        qint64 a = s.mainBit;
        qint64 i = s.mainProduced;
        qint64 b = next.startBit;
        qint64 j = 0;
        while (a != b) {
            if (a < b) {
                if (i >= s.produced)
                    return std::nullopt;
                a += m_d.lengths[s.out[i++]];
            } else {
                if (j >= next.produced)
                    return std::nullopt;
                b += m_d.lengths[next.out[j++]];
            }
        }
        return Sync{a, j, i};
    }

    // Joins the segments into the ranges of true symbols; returns the
    // position after the last of them (in the window).
    qint64 stitch(std::array<Segment, Segments> &set, int count, std::vector<Range> &ranges)
    {
        qint64 from = 0;
        qint64 fromBit = set[0].startBit;
        for (int k = 0; k < count; ++k) {
            Segment &s = set[size_t(k)];
            std::optional<Sync> sync;
            if (k + 1 < count)
                sync = findSync(s, set[size_t(k + 1)]);
            if (sync) {
                if (take(s, from, sync->to, fromBit, ranges))
                    return m_end;
                from = sync->from;
                fromBit = sync->bit;
                continue;
            }
            // All this segment decoded is true.
            if (take(s, from, s.produced, fromBit, ranges))
                return m_end;
            if (s.stop != Stop::Done)
                fail(s.bit >= m_window.available() * 8 ? Stop::RanOut : s.stop);
            if (k + 1 == count) {
                if (m_toBlockEnd && m_window.atEnd())
                    corrupt("the stream ends early");
                return s.bit;
            }
            Segment &next = set[size_t(k + 1)];
            next.startBit = s.bit;
            decodeSegment(next);
            from = 0;
            fromBit = s.bit;
        }
        Q_UNREACHABLE();
        return 0;
    }

    // Hands on symbols [from, to) of s, whose first starts at fromBit, up to
    // the length of the data; true once that is reached, with m_end set to
    // the position after the last code.
    bool take(const Segment &s, qint64 from, qint64 to, qint64 fromBit, std::vector<Range> &ranges)
    {
        const qint64 n = std::min(to - from, m_h.length - m_total);
        if (n > 0)
            ranges.push_back({s.out + from, n});
        m_total += std::max<qint64>(n, 0);
        if (m_total < m_h.length)
            return false;
        m_end = fromBit + m_d.bitsOf(s.out + from, n);
        return true;
    }

    const Decoder &m_d;
    const Header &m_h;
    StreamWindow &m_window;
    Output &m_output;
    FileProgress &m_progress;
    Workers m_workers;
    // Two sets: one is decoded into while the other is written out. Their
    // output is one piece of memory, of which only what is used is touched.
    std::array<std::array<Segment, Segments>, 2> m_sets;
    RawBuffer m_memory;
    bool m_toBlockEnd = true; // whether this round runs to the end of the block
    qint64 m_roundEnd = -1;   // else the round's last segment stops here
    qint64 m_room = 0;
    qint64 m_total = 0;
    qint64 m_end = 0;
};

// Decodes the stream in `window` into `output`; the stored form is handed
// on as it is.
void decodeStream(StreamWindow &window, Output &output, FileProgress &progress)
{
    const qint64 n = window.size();
    if (!isIdentification(window.data(), window.available()))
        notAStream();
    if (window.data()[2] == '0') {
        qint64 from = 4;
        for (;;) {
            output.post({{window.data() + from, window.available() - from}});
            output.finish(); // the window's buffer is read again
            progress.report(window.offset() + window.available(), n);
            if (window.atEnd())
                return;
            window.advance(window.available());
            from = 0;
        }
    }
    Decoder d;
    const Header h = readHeader(window.data(), window.available(), n, d);
    ParallelDecoder decoder(d, h, window, output, progress);
    if (decoder.run() > n * 8)
        corrupt("the stream ends early");
    // Before the decoder and its buffers go.
    if (output.finish() != h.checksum)
        checksumMismatch();
}

} // namespace

QByteArray decode(const char *data, qint64 n, ProgressFn progressFn, void *context)
{
    const auto *in = reinterpret_cast<const uchar *>(data);
    if (!isIdentification(in, n))
        notAStream();
    if (in[2] == '0')
        return QByteArray(data + 4, qsizetype(n - 4));

    Decoder d;
    const Header h = readHeader(in, n, n, d);
    const qint64 m = h.length;
    Reporter progress(progressFn, context);
    QByteArray result(qsizetype(m + OutSlack), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(result.data());
    qint64 produced = 0;
    // A progress mark is a data byte whose 1-based input position is a
    // multiple of the step. It is reported once the byte has been read in
    // full while codes are still wanted: decoding stops with the last code,
    // and a byte that ends with that code is not reported.
    qint64 mark = (h.dataStart / Step + 1) * Step;
    const auto reportMarksBefore = [&](qint64 endBit) {
        for (; mark * 8 < endBit; mark += Step)
            progress.report(double(mark) / double(n) * 89);
    };
    // The table steps load eight bytes at a time; the last bytes are walked.
    qint64 bit = h.dataStart * 8;
    while (n >= 8 && (bit >> 3) <= n - 8 && produced < m) {
        // Up to the next input position (1-based) that is a multiple of the step.
        const qint64 blockEnd = (bit / 8 / Step + 1) * Step;
        const qint64 before = bit;
        Run run{bit, out, produced, m, blockEnd * 8};
        const Stop stop = decodeRun(d, {in, n - 8, n * 8}, run);
        if (stop != Stop::Done)
            fail(stop);
        bit = run.bit;
        produced = run.produced;
        if (produced < m)
            reportMarksBefore(bit + 1);
        if (bit == before)
            break;
    }
    while (produced < m) {
        const int value = d.walk(in, n * 8, bit, 0);
        if (value == -2)
            fail(Stop::OffTree);
        if (value < 0)
            break;
        out[produced++] = uchar(value);
    }
    if (produced < m)
        corrupt("the stream ends early");
    // The table steps decode a few codes past the last one wanted; their bits
    // are given back to find where the last wanted code ends, which may lie
    // past marks that the steps crossed in the same stride.
    bit -= d.bitsOf(out + m, produced - m);
    reportMarksBefore(bit);
    result.resize(qsizetype(m));

    uchar sum = 0;
    for (qint64 start = 0; start < m; start += Chunk) {
        const qint64 stop = std::min(m, start + Chunk);
        sum ^= xorBytes(out, start, stop);
        for (qint64 i = start; i < stop; i += Step)
            progress.report(double(i) / double(m) * 11 + 89);
    }
    if (sum != h.checksum)
        checksumMismatch();
    progress.finish();
    return result;
}

void decodeFile(const QString &source, const QString &dest, ProgressFn progressFn, void *context)
{
    const QString where = QStringLiteral("clsHuffman.DecodeFile()");
    StreamWindow window(source, where);
    refuseSameFile(source, dest, where);
    FileProgress progress(progressFn, context);
    OutputFile out(dest, where);
    {
        Output output([&out](const uchar *block, qint64 n) { out.write(block, n); });
        decodeStream(window, output, progress);
    }
    out.commit();
    progress.finish();
}

bool streamMatchesFile(const QString &stream, const QString &original, ProgressFn progressFn,
                       void *context)
{
    const QString where = QStringLiteral("clsHuffman.DecodeFile()");
    StreamWindow window(stream, where);
    InputFile file(original, where);
    FileProgress progress(progressFn, context);
    RawBuffer theirs;
    bool same = true;
    {
        Output output([&](const uchar *block, qint64 n) {
            if (n <= 0)
                return;
            theirs.reserve(n);
            if (same)
                same = file.read(theirs.data(), n) == n &&
                       std::memcmp(block, theirs.data(), size_t(n)) == 0;
        });
        decodeStream(window, output, progress);
    }
    // An original with more bytes differs too.
    uchar more = 0;
    same = same && file.read(&more, 1) == 0;
    progress.finish();
    return same;
}

} // namespace he3
