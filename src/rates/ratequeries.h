#pragma once

#include "ratesettings.h"

#include "platform/db/database.h"

#include <QString>

#include <optional>

namespace rates {

// The reads of the rate routines on the company data file. They run on every
// key the operator releases in a rate box, so each statement is prepared
// once, on first use, and run again with new values. Nothing is cached: each
// call reads the file afresh. Keep an instance no longer than the connection
// it was made for. Every call throws platform::DbError on failure.
class RateQueries
{
public:
    explicit RateQueries(platform::Database db);

    // The rate settings of the company's Options row, read afresh.
    RateSettings settings();
    // The farmer's Account row; DbError 3021 when there is none.
    FarmerRates farmer(double accountId);
    // The MilkRates rows of a chart cell (milk type, FAT, SNF or CLR).
    platform::RecordSet chartCell(const QString &milkType, double fat, double snf);
    // The latest milk line of a farmer with that shift and milk type:
    // latest Date, then highest VoucherID. Empty when there is none.
    platform::RecordSet lastMilkLine(const QString &transactionType, const QString &shift,
                                     const QString &milkType, double accountId);

private:
    platform::RecordSet run(std::optional<platform::Statement> &statement, const QString &sql,
                            const QVariantList &values);

    platform::Database m_db;
    std::optional<platform::Statement> m_account;
    std::optional<platform::Statement> m_chart;
    std::optional<platform::Statement> m_lastLine;
};

} // namespace rates
