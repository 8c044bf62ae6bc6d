#pragma once

#include "scale.h"

#include <array>
#include <cmath>

namespace scale {

// Milliseconds of each step of every timed entry.
struct EntryTimes
{
    QList<double> lastRates, rate, number, save, dayList, balance, total;
    QList<double> amounts; // what the rate gave, to show it priced
};

double percentile(QList<double> values, double p);

class EntryRun
{
public:
    explicit EntryRun(const platform::Database &db);
    // Times `count` entries on the day, each removed again after it. A first
    // pour is of the milk type the farmer has never brought.
    EntryTimes run(const QList<Farmer> &farmers, int count, bool firstPour, const QDate &day);

private:
    void remove(qint64 voucherId);

    platform::Database m_db;
    EntryWriter m_writer;
    platform::Statement m_dayList;
    platform::Statement m_dayTotals;
    std::array<platform::Statement, 3> m_remove;
};

} // namespace scale
