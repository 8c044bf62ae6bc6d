#pragma once

// The times of a bench's step over its runs.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// The times of one step over the runs (events handled after each, as the
// window would), read back as the median, the 95th percentile and the worst.
class Timings
{
public:
    Timings() { m_clock.start(); }
    template <class F> void measure(F &&step)
    {
        const qint64 start = m_clock.nsecsElapsed();
        step();
        QApplication::processEvents();
        m_ms.push_back(double(m_clock.nsecsElapsed() - start) / 1e6);
    }
    double at(double share) const
    {
        if (m_ms.empty())
            return 0;
        std::vector<double> sorted = m_ms;
        std::ranges::sort(sorted);
        const auto i = std::min(sorted.size() - 1, std::size_t(share * double(sorted.size())));
        return sorted.at(i);
    }
    double median() const { return at(0.5); }
    double p95() const { return at(0.95); }
    double worst() const { return at(1.0); }
    // "what    median / worst ms", the step's name in a column of width.
    void print(const char *what, int width = 24) const
    {
        std::printf("  %-*s %8.1f / %6.1f ms\n", width, what, median(), worst());
    }

private:
    QElapsedTimer m_clock;
    std::vector<double> m_ms;
};

} // namespace bench
