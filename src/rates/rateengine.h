#pragma once

#include "data/entrytypes.h"
#include "entryboxes.h"
#include "ratequeries.h"
#include "ratesettings.h"

#include "platform/db/database.h"

#include <QList>

#include <optional>

namespace rates {

// A run-time error that a rate routine trapped: the screen shows it in the
// "Information Message No. : " box (messageText()).
struct RateFailure
{
    int number = 0;
    QString description;

    QString messageText() const;
};

// What a call did: the boxes it wrote (copy exactly these back into the
// screen) and the error it trapped, if any. Boxes written before an error
// keep their new text and are listed too.
struct RateOutcome
{
    QList<Box> filled;
    std::optional<RateFailure> error;
};

// The rate computation of one milk entry screen. It lives as long as the
// screen: it holds the screen's settings record (the Options row as last
// read) and the FatBasisRate flag, and works on the company database given.
// Every operation takes the entry's boxes, writes its results into them and
// reports what it wrote; none writes a table. The milk purchase, device-less
// purchase and milk sale screens use it alike.
class RateEngine
{
public:
    explicit RateEngine(platform::Database db);

    // The settings record, as last read. The screen reads it when it opens.
    const RateSettings &settings() const { return m_settings; }
    void setSettings(const RateSettings &settings) { m_settings = settings; }
    // Reads the Options row afresh into the record. Throws platform::DbError.
    void reloadSettings();

    // True once the latest recalculation applied a farmer's own rate on fat
    // units (buffalo basis "Fat", or any own cow rate). The Enter key of the
    // milk rate box reads it.
    bool FatBasisRate() const { return m_fatBasisRate; }

    // The one door into the rate computation: the farmer's own fixed rate for
    // the milk type by its basis, else the method of the settings. Uses the
    // settings record as last read for the input method and the own-rate
    // refinements. Without a farmer or milk type word nothing is computed.
    RateOutcome RecalculateEntry(EntryBoxes &boxes);

    // The method of the settings (read afresh): formula sets, the list-wise
    // chart or the combined chart, by Options.GetMilkRates (and OT11/OT12
    // under "Seperate"). Any other choice runs nothing.
    RateOutcome ApplyRateMethod(EntryBoxes &boxes);

    // The methods themselves, each with its own error trap.
    RateOutcome ComputeSetRate(EntryBoxes &boxes);
    RateOutcome LookupListRate(EntryBoxes &boxes);
    RateOutcome LookupCombinedRate(EntryBoxes &boxes);

    // Sets 24 and 25 read the milk rate box: for those sets the settings'
    // milk rate of the milk type goes there (empty when it is Null). Has no
    // trap of its own: on an error the caller must not go on to recalculate.
    RateOutcome CheckRate(EntryBoxes &boxes);

    // The farmer's last price (call it on choosing a farmer when
    // Options.PartyLastPrice is "Y"). Uses the settings record as the
    // farmer selection has just read it.
    RateOutcome ApplyPreviousRates(
        EntryBoxes &boxes, double accountId,
        const QString &transactionType = entrytypes::word(entrytypes::Type::MilkPurchase));

private:
    using Failure = std::optional<RateFailure>;

    // Runs a trapped routine on boxes and reports what it wrote.
    RateOutcome run(EntryBoxes &boxes, Failure (RateEngine::*routine)(EntryBoxes &));

    Failure recalculate(EntryBoxes &boxes);
    // The farmer's CLR and own rate into their boxes; false without the rate.
    bool takeOwnRate(EntryBoxes &boxes, const NumberSetting &clr, const NumberSetting &rate) const;
    Failure ownBuffaloRate(EntryBoxes &boxes, const FarmerRates &farmer);
    Failure ownCowRate(EntryBoxes &boxes, const FarmerRates &farmer);
    Failure applyRateMethod(EntryBoxes &boxes);
    Failure computeSetRate(EntryBoxes &boxes);
    Failure lookupListRate(EntryBoxes &boxes);
    Failure lookupCombinedRate(EntryBoxes &boxes);

    RateQueries m_queries;
    RateSettings m_settings;
    bool m_fatBasisRate = false;
};

} // namespace rates
