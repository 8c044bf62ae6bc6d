/*
 * Runs the lookups behind the rate routines, keeping one prepared statement per query for the life
 * of the object. The three statement queries go through run, which prepares on first use and binds
 * new values each time; the settings are read separately, without a kept statement.
 */
#include "ratequeries.h"

namespace rates {

RateQueries::RateQueries(platform::Database db) : m_db(std::move(db)) {}

platform::RecordSet RateQueries::run(std::optional<platform::Statement> &statement,
                                     const QString &sql, const QVariantList &values)
{
    // The SQL text counts only on the first call for a slot, so each slot must always be passed
    // the same text.
    if (!statement)
        statement.emplace(m_db, sql);
    return statement->query(values);
}

RateSettings RateQueries::settings()
{
    return RateSettings::read(m_db);
}

FarmerRates RateQueries::farmer(double accountId)
{
    return FarmerRates::fromRecord(
        run(m_account,
            QStringLiteral("SELECT ON1, OT1, ON2, OT2, ON3, ON4 FROM Account WHERE AccountID = ?"),
            {accountId}));
}

platform::RecordSet RateQueries::chartCell(const QString &milkType, double fat, double snf)
{
    // FAT and SNF are compared exactly: a row stored for 6.5 is not found with 6.51.
    return run(
        m_chart,
        QStringLiteral("SELECT MilkRate FROM MilkRates WHERE milktype = ? AND FAT = ? AND SNF = ?"),
        {milkType, fat, snf});
}

platform::RecordSet RateQueries::lastMilkLine(const QString &transactionType, const QString &shift,
                                              const QString &milkType, double accountId)
{
    return run(m_lastLine,
               QStringLiteral(
                   "SELECT MilkRate, FatRate, SNFRate, FatPercentage, CLRPercentage, SNFAddition"
                   " FROM Transaction1"
                   " WHERE TransactionType = ? AND Shift = ? AND MilkType = ? AND AccountID = ?"
                   " ORDER BY Date DESC, VoucherID DESC LIMIT 1"),
               {transactionType, shift, milkType, accountId});
}

} // namespace rates
