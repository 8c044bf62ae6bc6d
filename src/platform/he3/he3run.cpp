// Runs of table steps over the data section of an HE3 stream: a bit buffer
// refilled with whole loads, four table steps to a stride, and a walk bit by
// bit for the codes the table does not hold.
#include "he3decoding.h"

#include <QtEndian>

#include <cstring>

namespace he3::detail {

namespace {

inline quint64 load64(const uchar *p)
{
    quint64 word;
    std::memcpy(&word, p, 8);
    return qFromLittleEndian(word);
}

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

} // namespace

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

} // namespace he3::detail
