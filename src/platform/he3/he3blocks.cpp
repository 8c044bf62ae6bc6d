// The data section is decoded a block of the stream at a time, the block
// cut into segments decoded side by side. Only the first segment starts on
// a known code; the others start on a byte guessed to begin one. Each
// segment decodes a little past the start of the next; where a code of the
// one ends exactly where a code of the other ends, the two are in step
// (codes decode alike from a common boundary), and the next segment is
// taken from there. Segments that find no common boundary are decoded again
// from the true position, so the result is always that of decoding in
// order.
#include "he3decoding.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace he3::detail {

namespace {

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

} // namespace

uchar decodeBlocks(const Decoder &d, const Header &h, StreamWindow &window, Output &output,
                   FileProgress &progress)
{
    ParallelDecoder decoder(d, h, window, output, progress);
    if (decoder.run() > window.size() * 8)
        corrupt("the stream ends early");
    // Before the decoder and its buffers go.
    return output.finish();
}

} // namespace he3::detail
