#pragma once

// What the cash benches share: the scale benchmark's kept company topped up
// with payments and receipts, and the times of a step over its runs.
#include "data/schema.h"
#include "data/session.h"
#include "keptcompany.h"
#include "scale/cashtopup.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// The kept company, brought up to the program's definition (indexes added
// since the fill) and statistics as the program's start does, signed in as
// the super user and topped up with cash.
inline bool OpenToppedUpCompany(const QString &dir, data::Session &session)
{
    if (!OpenKeptCompany(dir, session))
        return false;
    if (!UpdateKeptCompany(session))
        return false;
    session.signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
    return scale::ensureCashToppedUp(dir, session.company());
}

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
    // "what    median / worst ms"
    void print(const char *what) const
    {
        std::printf("  %-24s %8.1f / %6.1f ms\n", what, median(), worst());
    }

private:
    QElapsedTimer m_clock;
    std::vector<double> m_ms;
};

} // namespace bench
