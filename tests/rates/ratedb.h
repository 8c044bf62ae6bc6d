#pragma once

#include "platform/db/database.h"
#include "rates/rateengine.h"
#include "support/programfolder.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace ratetest {

// A fresh company data file in a temporary program folder, its Options row
// with Nulls in every rate setting. The template's own accounts hold ids 1
// to 3, so test farmers take ids from 11.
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
    void addMilkLine(int voucherId, const QString &date, const QString &shift,
                     const QString &milkType, int accountId, const QString &values,
                     const QString &transactionType = QStringLiteral("Milk Purchase"));

private:
    void update(const QString &table, const QString &where, const QVariantList &key,
                const QString &pairs);

    testsupport::ProgramFolder m_folder;
};

// A test class whose every test function starts on a fresh company file
// with a rate engine working on it.
class EngineTest : public QObject
{
    Q_OBJECT

protected:
    void makeFixture();

    std::unique_ptr<RateDb> m_db;
    std::unique_ptr<rates::RateEngine> m_engine;

private slots:
    void init() { makeFixture(); }
    void cleanup();
};

} // namespace ratetest
