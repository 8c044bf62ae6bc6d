#pragma once

// The pieces of the HE3 encoder: the code of every byte value built from the
// counts (he3codebook.cpp), and the writer that packs the codes. The buffer
// coder (he3codec.cpp) and the file coder (he3encodefile.cpp) both stand on
// them.
#include "he3internal.h"

#include <array>
#include <bit>
#include <cstring>

namespace he3::detail {

// One code per byte value: the first bit (taken at the root) in bit 0.
struct Code
{
    std::array<quint64, 4> bits{};
    int length = 0;
};

// Adds the count of every byte value of in[0, n) to counts; n stays below
// 2^32 (a chunk or a part of a batch).
void countPart(const uchar *in, qint64 n, std::array<qint64, 256> &counts);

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

struct FastCode
{
    quint64 bits;
    quint32 length;
};

// The code of every byte value, and what the stream's header needs of it.
// No code reaches 56 bits: that depth needs counts beyond the 2^31 input
// limit (the deepest tree grows along the Fibonacci series).
struct CodeBook
{
    explicit CodeBook(const std::array<qint64, 256> &counts);

    qint64 dataBytes() const { return (dataBits + 7) / 8; }
    // The stored form is written when coding would not shrink the data or
    // there is a single byte value (a code of no bits).
    bool worthCoding(qint64 n) const { return dataBytes() > 0 && dataBytes() <= n; }
    qint64 headerSize() const { return 11 + 2 * symbols + (codeBits + 7) / 8; }
    // Room for the codes of n bytes plus the writer's overrun.
    qint64 room(qint64 n) const { return n * maxLength / 8 + 16; }

    // Identification to code section; needs headerSize() + 8 bytes.
    uchar *writeHeader(uchar *out, qint64 n, uchar checksum) const;

    std::array<Code, 256> codes{};
    std::array<FastCode, 256> fast{};
    qint64 dataBits = 0;
    qint64 codeBits = 0;
    int symbols = 0;
    int maxLength = 0;
    uchar sum = 0; // the XOR of all bytes: the values counted an odd number of times
};

// The codes of in[i, end) in order.
void codeBytes(const uchar *in, qint64 i, qint64 end, const std::array<FastCode, 256> &fast,
               BitWriter &writer);

} // namespace he3::detail
