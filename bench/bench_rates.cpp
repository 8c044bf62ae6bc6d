// Prices 100,000 milk entries across every formula set a milk type offers,
// with and without CLR, plus the two chart methods; prints entries per
// second for the set bodies alone and for the full recalculation through
// the engine (farmer, settings and chart read from a data file each time).
// BENCH_DETAIL=1 prints the time per entry of every set and method.
#include "data/schema.h"
#include "platform/core/numbers.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "rates/formulasets.h"
#include "rates/rateengine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace rates;

namespace {

// One pricing choice to time. method and set are written to the Options table exactly as spelled
// here, and main also compares method with "Set Wise" to pick the choices for its first pass.
struct Config
{
    QString milkType;
    QString method; // GetMilkRates
    QString set;
};

// Gives 45 choices: 19 Buffalo and 22 Cow sets priced "Set Wise", then two chart methods for each
// milk. main divides the entries by the size of this list, so a set added here shrinks every
// choice's share instead of lengthening the run.
std::vector<Config> configs()
{
    std::vector<Config> all;
    const int buffalo[] = {1, 2, 3, 4, 5, 6, 7, 10, 12, 14, 15, 16, 21, 22, 23, 24, 25, 26, 27};
    const int cow[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                       12, 14, 15, 16, 21, 22, 23, 24, 25, 26, 27};
    for (const int n : buffalo)
        all.push_back({QStringLiteral("Buffalo"), QStringLiteral("Set Wise"),
                       QStringLiteral("Set %1").arg(n)});
    for (const int n : cow)
        all.push_back(
            {QStringLiteral("Cow"), QStringLiteral("Set Wise"), QStringLiteral("Set %1").arg(n)});
    // The chart methods run with one set only, Set 14, which is in both lists above.
    for (const char *milk : {"Buffalo", "Cow"}) {
        all.push_back({QLatin1String(milk), QStringLiteral("List Wise"), QStringLiteral("Set 14")});
        all.push_back({QLatin1String(milk), QStringLiteral("Combined"), QStringLiteral("Set 14")});
    }
    return all;
}

// A plausible entry; every second one carries a CLR reading.
EntryBoxes entryFor(const QString &milkType, int i)
{
    // The remainders vary the values with i but repeat them exactly from run to run. For i = 3:
    // Qty 6.1, FAT 7.4, CLR 26.1, SNF 8.3. FAT stays within 3.5 to 7.4 and SNF within 8.0 to 9.4,
    // inside the chart makeCompanyFile fills.
    EntryBoxes boxes;
    boxes.milkType = milkType;
    const auto set = [&boxes](Box box, double value) {
        boxes.setText(box, numbers::plainNumber(value));
    };
    set(Box::AccountID, 11);
    set(Box::Qty, 5 + (i * 37 % 100) / 10.0);
    set(Box::FatPercentage, 3.5 + (i * 13 % 40) / 10.0);
    set(Box::CLRPercentage, i % 2 ? 24 + (i * 7 % 60) / 10.0 : 0);
    set(Box::SNFPercentage, 8 + (i * 11 % 15) / 10.0);
    set(Box::SNFAddition, 0.5);
    set(Box::FatRate, 480);
    set(Box::SNFRate, 320);
    set(Box::MilkRate, 45);
    return boxes;
}

// A fresh company file from the schema definition, with a farmer without
// own rates and a full chart for both milk types.
platform::Database makeCompanyFile(const QString &path)
{
    schema::createFile(path, schema::DataFile::Company);
    platform::Database db = platform::Database::open(path);
    db.execute(QStringLiteral(
        "UPDATE Options SET OT6 = 'Y', OT14 = 'Y', BillFooter2 = '310', BillFooter3 = '205',"
        " DefaultSNFAddition = 0.5, DefaultSNFAdditionCow = 0.4, ON1 = 65, ON2 = 50"));
    // The id has to stay the one entryFor puts in the AccountID box.
    db.execute(QStringLiteral(
        "INSERT INTO Account (AccountID, PartyCode, AccountName) VALUES (11, 11, 'Bench')"));
    // One transaction and one prepared statement serve all 3,162 chart rows (2 milks x 51 FAT x 31
    // SNF steps).
    platform::WriteTransaction tx(db);
    platform::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO MilkRates (milktype, FAT, SNF, MilkRate) VALUES (?, ?, ?, ?)"));
    for (const char *milk : {"Buffalo", "Cow"}) {
        // FAT runs from 3.0 to 8.0 and SNF from 7.0 to 10.0. Counting whole tenths keeps rounding
        // errors from adding up across the steps. FAT 6.5 with SNF 9.0 gets 20 + 32.5 + 18 = 70.5.
        for (int f = 30; f <= 80; ++f) {
            for (int s = 70; s <= 100; ++s)
                insert.execute({QLatin1String(milk), f / 10.0, s / 10.0, 20 + f * 0.5 + s * 0.2});
        }
    }
    tx.commit();
    return db;
}

double perSecond(int entries, const QElapsedTimer &timer)
{
    return entries / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const std::vector<Config> all = configs();
    // Rounded up so that the shares cover all entries: 100,000 over 45 choices gives 2,223 each,
    // and the last choice stops at 2,188 when the total is reached.
    const int perConfig = (entries + int(all.size()) - 1) / int(all.size());
    const int setConfigs = int(std::count_if(all.begin(), all.end(), [](const Config &c) {
        return c.method == QLatin1String("Set Wise");
    }));
    const int perSetConfig = (entries + setConfigs - 1) / setConfigs;

    // The set bodies alone, on a settings snapshot.
    RateSettings settings;
    // These repeat what makeCompanyFile writes to the same Options columns; change both together,
    // or the two passes price under different settings.
    settings.OT14 = QStringLiteral("Y");
    settings.ON1 = 65;
    settings.ON2 = 50;
    settings.BillFooter2 = QStringLiteral("310");
    settings.BillFooter3 = QStringLiteral("205");
    settings.DefaultSNFAdditionCow = 0.4;
    QElapsedTimer timer;
    timer.start();
    int priced = 0;
    for (const Config &config : all) {
        if (config.method != QLatin1String("Set Wise"))
            continue;
        // Both fields get the set, so the choice applies whichever milk the entry is for.
        settings.BuffaloMilkPurchaseSet = config.set;
        settings.CowMilkPurchaseSet = config.set;
        for (int i = 0; i < perSetConfig && priced < entries; ++i, ++priced) {
            EntryBoxes boxes = entryFor(config.milkType, i);
            computeSetRate(boxes, settings);
        }
    }
    const double setRate = perSecond(priced, timer);
    std::printf("formula sets alone:        %d entries in %.3f s = %.0f entries/s\n", priced,
                timer.nsecsElapsed() / 1e9, setRate);

    // The full recalculation: account, settings and chart read each time.
    QTemporaryDir dir;
    platform::Database db = makeCompanyFile(dir.filePath(QStringLiteral("Kalvex12.mdb")));
    RateEngine engine(db);
    int failures = 0;
    priced = 0;
    // Restarted here so that creating the file and its chart is not counted; the UPDATE and reload
    // for each choice are.
    timer.restart();
    for (const Config &config : all) {
        db.execute(QStringLiteral("UPDATE Options SET GetMilkRates = ?, BuffaloMilkPurchaseSet = ?,"
                                  " CowMilkPurchaseSet = ?"),
                   {config.method, config.set, config.set});
        // Has to follow the UPDATE, so that the engine picks up this choice and not the one before
        // it.
        engine.reloadSettings();
        QElapsedTimer one;
        one.start();
        for (int i = 0; i < perConfig && priced < entries; ++i, ++priced) {
            EntryBoxes boxes = entryFor(config.milkType, i);
            // A failed entry still counts as priced and the run goes on; the failures only show in
            // the exit code.
            if (engine.RecalculateEntry(boxes).error)
                ++failures;
        }
        // Being set is enough, whatever the value: BENCH_DETAIL=0 prints the lines too.
        if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
            std::printf("  %s %s %s: %.0f us\n", qPrintable(config.milkType),
                        qPrintable(config.method), qPrintable(config.set),
                        one.nsecsElapsed() / 1e3 / perConfig);
    }
    std::printf("full recalculation (db):   %d entries in %.3f s = %.0f entries/s (%zu set/method "
                "choices)\n",
                priced, timer.nsecsElapsed() / 1e9, perSecond(priced, timer), all.size());
    return failures == 0 ? 0 : 1;
}
