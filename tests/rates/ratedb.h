#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace ratetest {

// A temporary company data file with the tables the rate engine reads
// (Options with one row of Nulls, Account, MilkRates, Transaction1), their
// columns named as the company file names them.
class RateDb
{
public:
    RateDb();

    platform::Database db;

    // "Name=value" pairs into the Options row; "Name=Null" stores a Null.
    void setOptions(const QString &pairs);
    void clearOptions();
    // A farmer with own rates: "ON1=8.5; OT1=Fat".
    void addFarmer(int accountId, const QString &pairs = {});
    void addChartCell(const QString &milkType, double fat, double snf, const QVariant &rate);
    // A milk line; `values` sets MilkRate, FatRate, SNFRate, FatPercentage,
    // CLRPercentage and SNFAddition ("Null" stores a Null).
    void addMilkLine(int voucherId, const QString &date, const QString &shift, const QString &milkType,
                     int accountId, const QString &values,
                     const QString &transactionType = QStringLiteral("Milk Purchase"));

private:
    void update(const QString &table, const QString &where, const QVariantList &key, const QString &pairs);

    QTemporaryDir m_dir;
};

} // namespace ratetest
