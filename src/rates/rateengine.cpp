/*
 * Prices a milk entry from its boxes and writes the rate and amount back into them. A
 * recalculation tries the farmer's own rate first and otherwise falls through to the method of the
 * settings, which leads to the formula sets, the list chart or the combined chart. Errors travel
 * as return values, so a nested routine's failure reaches the caller unchanged. The settings
 * record is shared by the routines and replaced whenever one of them rereads the row; the
 * fat-basis flag changes only during a recalculation.
 */
#include "rateengine.h"

#include "chartlookup.h"
#include "formulasets.h"
#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "previousrates.h"

#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"

namespace rates {
namespace {

// A routine's error trap: the first error ends the routine, is reported
// once, and what was written before stays. A routine that called another
// trapped routine passes on that routine's report.
template <typename Body> std::optional<RateFailure> trap(Body &&body)
{
    // Only platform::NumberedError becomes a report; any other exception passes through, and the
    // caller then gets no outcome.
    try {
        return body();
    } catch (const platform::NumberedError &e) {
        return RateFailure{e.number(), e.description()};
    }
}

// Takes the error as an argument so that the routine has finished before boxes.filled() is read in
// the body; reading the list earlier would miss what the routine wrote.
RateOutcome outcome(EntryBoxes &boxes, std::optional<RateFailure> error)
{
    return RateOutcome{boxes.filled(), std::move(error)};
}

// Rounds half to even, so 10.125 becomes "10.12". An amount out of range throws before setText,
// which leaves the old Subtotal in its box.
void writeAmount(EntryBoxes &boxes, double amount)
{
    boxes.setText(Box::Subtotal, numbers::formatFixed(
                                     numbers::checkedResult(numbers::roundHalfEven(amount, 2)), 2));
}

} // namespace

QString RateFailure::messageText() const
{
    return platform::desktop::informationErrorText(number, description);
}

RateEngine::RateEngine(platform::Database db) : m_queries(std::move(db)) {}

void RateEngine::reloadSettings()
{
    // The assignment follows a successful read, so a failed one leaves the previous record in
    // place.
    m_settings = m_queries.settings();
}

// Clearing belongs to this outer layer alone. The private routines call each other directly,
// because going through a public operation midway would drop the boxes already listed.
RateOutcome RateEngine::run(EntryBoxes &boxes, Failure (RateEngine::*routine)(EntryBoxes &))
{
    boxes.clearFilled();
    return outcome(boxes, (this->*routine)(boxes));
}

RateOutcome RateEngine::RecalculateEntry(EntryBoxes &boxes)
{
    return run(boxes, &RateEngine::recalculate);
}

RateOutcome RateEngine::ApplyRateMethod(EntryBoxes &boxes)
{
    return run(boxes, &RateEngine::applyRateMethod);
}

RateOutcome RateEngine::ComputeSetRate(EntryBoxes &boxes)
{
    return run(boxes, &RateEngine::computeSetRate);
}

RateOutcome RateEngine::LookupListRate(EntryBoxes &boxes)
{
    return run(boxes, &RateEngine::lookupListRate);
}

RateOutcome RateEngine::LookupCombinedRate(EntryBoxes &boxes)
{
    return run(boxes, &RateEngine::lookupCombinedRate);
}

RateOutcome RateEngine::CheckRate(EntryBoxes &boxes)
{
    boxes.clearFilled();
    return outcome(boxes, trap([&]() -> Failure {
                       // Read before the milk type is tested, so the record is fresh even when no
                       // box is written.
                       m_settings = m_queries.settings();
                       const bool buffalo = boxes.isBuffalo();
                       if (!buffalo && !boxes.isCow())
                           return {};
                       const TextSetting &set = buffalo ? m_settings.BuffaloMilkPurchaseSet
                                                        : m_settings.CowMilkPurchaseSet;
                       if (!is(set, u"Set 24") && !is(set, u"Set 25"))
                           return {};
                       const NumberSetting &rate = buffalo ? m_settings.ON1 : m_settings.ON2;
                       // A Null rate empties the box, so a rate from an earlier entry cannot be
                       // priced by these sets; a rate of 0 is still written.
                       boxes.setText(Box::MilkRate, rate ? numbers::plainNumber(*rate) : QString());
                       return {};
                   }));
}

RateOutcome RateEngine::ApplyPreviousRates(EntryBoxes &boxes, double accountId,
                                           const QString &transactionType)
{
    boxes.clearFilled();
    return outcome(boxes, trap([&]() -> Failure {
                       // m_settings is handed over to be replaced by the row read again, so later
                       // routines work on that newer record.
                       applyPreviousRates(m_queries, boxes, accountId, m_settings, transactionType);
                       return {};
                   }));
}

RateEngine::Failure RateEngine::recalculate(EntryBoxes &boxes)
{
    // Lowered outside the trap, so an early return or an error leaves it false until an own-rate
    // routine raises it.
    m_fatBasisRate = false;
    return trap([&]() -> Failure {
        const double accountId = boxes.value(Box::AccountID);
        // Without a farmer the Account read would fail with error 3021, so the routine ends first
        // and leaves the boxes alone.
        if (accountId == 0)
            return {};
        const FarmerRates farmer = m_queries.farmer(accountId);
        if (boxes.isBuffalo())
            return ownBuffaloRate(boxes, farmer);
        if (boxes.isCow())
            return ownCowRate(boxes, farmer);
        return {};
    });
}

// A farmer's default CLR replaces whatever is typed, on every recalculation;
// without a rate of the farmer's own for the milk, the rate method prices it.
bool RateEngine::takeOwnRate(EntryBoxes &boxes, const NumberSetting &clr,
                             const NumberSetting &rate) const
{
    // Written even when no own rate follows, so the rate method that then takes over already finds
    // this CLR in the box.
    if (m_settings.readsClr() && isSet(clr))
        boxes.setText(Box::CLRPercentage, numbers::plainNumber(*clr));
    if (!isSet(rate))
        return false;
    boxes.setText(Box::MilkRate, numbers::plainNumber(*rate));
    return true;
}

RateEngine::Failure RateEngine::ownBuffaloRate(EntryBoxes &boxes, const FarmerRates &farmer)
{
    if (!takeOwnRate(boxes, farmer.ON3, farmer.ON1))
        return applyRateMethod(boxes);
    // The cut applies strictly below the limit: with ON1 60, ON6 6 and ON7 2, fat 5.5 gives 58 and
    // fat 6 keeps 60. A Null ON7 throws here, after the uncut rate has been written.
    if (isSet(m_settings.ON6) && boxes.value(Box::FatPercentage) < *m_settings.ON6)
        boxes.setText(Box::MilkRate, numbers::plainNumber(*farmer.ON1 - numberOf(m_settings.ON7)));
    const double qty = boxes.value(Box::Qty);
    const double fat = boxes.value(Box::FatPercentage);
    // Read back from the box, so the amount uses the rate after any minimum-fat cut.
    const double rate = boxes.value(Box::MilkRate);
    if (is(farmer.OT1, u"Fat")) {
        // An overflowing product ends the routine with error 6 before the
        // flag is raised: the rate box's Enter must not price fat units
        // that were never computed.
        double units = numbers::checkedResult(qty * fat);
        // ON9 divides the quantity before fat is applied: 10 at fat 6.5 is 65 units, or 0.65 with
        // ON9 at 100. Unset or 0 skips the division.
        if (isSet(m_settings.ON9))
            units = numbers::checkedResult(fat * numbers::checkedDivide(qty, *m_settings.ON9));
        if (isSet(m_settings.ON8))
            units = numbers::wholeUnits(units);
        writeAmount(boxes, rate * units);
        m_fatBasisRate = true;
    } else if (is(farmer.OT1, u"Ltr")) {
        writeAmount(boxes, rate * qty);
    } else {
        // Null or any other basis also multiplies by fat, but without the ON9 and ON8 steps and
        // without raising the flag.
        writeAmount(boxes, qty * rate * fat);
    }
    return {};
}

// Cow milk takes neither the minimum-fat cut nor whole units, and prices on
// the account's rate itself.
RateEngine::Failure RateEngine::ownCowRate(EntryBoxes &boxes, const FarmerRates &farmer)
{
    if (!takeOwnRate(boxes, farmer.ON4, farmer.ON2))
        return applyRateMethod(boxes);
    const double r = *farmer.ON2;
    const double qty = boxes.value(Box::Qty);
    const double fat = boxes.value(Box::FatPercentage);
    // Anything but exactly "Ltr", Null included, prices on fat: 10 at fat 4 and rate 7.5 gives
    // 300, against 75 by the litre.
    if (is(farmer.OT2, u"Ltr"))
        writeAmount(boxes, qty * r);
    else
        writeAmount(boxes, qty * fat * r);
    m_fatBasisRate = true;
    return {};
}

RateEngine::Failure RateEngine::applyRateMethod(EntryBoxes &boxes)
{
    return trap([&]() -> Failure {
        m_settings = m_queries.settings();
        RateMethod method = m_settings.rateMethod();
        if (method == RateMethod::Separate) {
            // separateMethod takes a bool, so milk with neither word would otherwise be priced by
            // the cow setting.
            if (!boxes.isBuffalo() && !boxes.isCow())
                return {};
            method = m_settings.separateMethod(boxes.isBuffalo());
        }
        if (method == RateMethod::SetWise)
            return computeSetRate(boxes);
        if (method == RateMethod::ListWise)
            return lookupListRate(boxes);
        // None ends without an error and leaves the boxes unchanged.
        return method == RateMethod::Combined ? lookupCombinedRate(boxes) : Failure{};
    });
}

RateEngine::Failure RateEngine::computeSetRate(EntryBoxes &boxes)
{
    return trap([&]() -> Failure {
        if (!boxes.isBuffalo() && !boxes.isCow())
            return {};
        // Cow milk with typed SNF works on the record as the method choice
        // left it; the others read the row again. Both hold the same row.
        if (boxes.isBuffalo() || boxes.value(Box::CLRPercentage) != 0)
            m_settings = m_queries.settings();
        // The qualifier selects the free function; the bare name would find this member instead.
        rates::computeSetRate(boxes, m_settings);
        return {};
    });
}

RateEngine::Failure RateEngine::lookupListRate(EntryBoxes &boxes)
{
    return trap([&]() -> Failure {
        rates::lookupListRate(m_queries, boxes);
        return {};
    });
}

RateEngine::Failure RateEngine::lookupCombinedRate(EntryBoxes &boxes)
{
    return trap([&]() -> Failure {
        rates::lookupCombinedRate(m_queries, boxes);
        return {};
    });
}

} // namespace rates
