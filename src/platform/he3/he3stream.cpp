// The stream file as the file decoder reads it, and the decoded data handed
// on in order.
#include "he3decoding.h"

#include <cstring>

namespace he3::detail {

StreamWindow::StreamWindow(const QString &path, const QString &where) : m_file(path, where)
{
    for (RawBuffer &b : m_buffers)
        b.reserve(Carry + InBlock + Pad);
    m_gotNext = m_file.read(m_buffers[0].data() + Carry, InBlock);
    m_read = m_gotNext;
    settle(0, 0);
}

void StreamWindow::advance(qint64 from)
{
    // The reader task writes the other buffer, m_gotNext and m_read, so it must end before they
    // are used; a failed read is thrown here.
    m_reader.finish();
    const qint64 kept = m_available - from;
    uchar *next = m_buffers[m_current ^ 1].data() + Carry;
    // The kept tail lands directly before the new block, so it may hold at most Carry bytes.
    std::memmove(next - kept, m_data + from, size_t(kept));
    m_offset += from;
    settle(m_current ^ 1, kept);
}

void StreamWindow::settle(int buffer, qint64 kept)
{
    m_current = buffer;
    m_data = m_buffers[buffer].data() + Carry - kept;
    m_available = kept + m_gotNext;
    std::memset(m_data + m_available, 0, Pad);
    m_atEnd = m_read >= m_file.size() || m_gotNext < InBlock;
    if (!m_atEnd) {
        uchar *into = m_buffers[buffer ^ 1].data() + Carry;
        // Posted last, as the task overwrites m_gotNext and m_read, which the lines above use.
        m_reader.post([this, into] {
            m_gotNext = m_file.read(into, InBlock);
            m_read += m_gotNext;
        });
    }
}

void Output::post(std::vector<Range> ranges)
{
    // Only the ranges move into the task; the bytes they point to must stay unchanged until it has
    // run.
    m_worker.post([this, ranges = std::move(ranges)] {
        for (const Range &r : ranges) {
            m_sum ^= xorBytes(r.data, 0, r.size);
            m_consume(r.data, r.size);
        }
    });
}

uchar Output::finish()
{
    // The worker updates m_sum, so it is complete only after this wait.
    m_worker.finish();
    return m_sum;
}

} // namespace he3::detail
