#pragma once

// Pieces the two directions of the HE3 coder share.
#include "clshuffman.h"

#include <cmath>
#include <cstring>

namespace he3::detail {

constexpr char Coded[] = "HE3\r";
constexpr char Stored[] = "HE0\r";
constexpr qint64 CountStep = 1000;
constexpr qint64 Step = 10000;
// Chunks of the input between progress checks; a multiple of both steps.
constexpr qint64 Chunk = 1000000;
constexpr int MaxNodes = 512;

[[noreturn]] inline void corrupt(const char *what)
{
    throw He3Error(ErrorNumber, QStringLiteral("HuffmanDecode()"),
                   QStringLiteral("The data is corrupt (%1)").arg(QLatin1String(what)));
}

// Raises whole-number percentages, rounded half to even, only on a change.
class Reporter
{
public:
    Reporter(ProgressFn fn, void *context) : m_fn(fn), m_context(context) {}
    void report(double percent)
    {
        const int p = static_cast<int>(std::nearbyint(percent));
        if (p != m_last) {
            m_last = p;
            if (m_fn)
                m_fn(m_context, p);
        }
    }
    void finish()
    {
        if (m_last != 100)
            report(100);
    }

private:
    ProgressFn m_fn;
    void *m_context;
    int m_last = 0;
};

inline uchar xorBytes(const uchar *in, qint64 from, qint64 to)
{
    quint64 acc = 0;
    qint64 i = from;
    for (; i + 8 <= to; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        acc ^= word;
    }
    uchar x = 0;
    for (int b = 0; b < 8; ++b)
        x ^= uchar(acc >> (8 * b));
    for (; i < to; ++i)
        x ^= in[i];
    return x;
}

} // namespace he3::detail
