/*
 * Prices a milk entry from the rate chart. Both entry points share a guard, read the settings and
 * wrap the boxes in a SetRun, whose steps hand figures on through the box texts. The usual path is
 * pricedLookup; the combined method leaves it for Set 14, which has its own SNF formula. Either
 * way chartLookup comes last, since it may need the SNF just written.
 */
#include "chartlookup.h"

#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "setsteps.h"

namespace rates {
namespace {

using sets::SetRun;

bool guardStops(const EntryBoxes &boxes)
{
    return boxes.value(Box::FatPercentage) == 0 && boxes.value(Box::CLRPercentage) == 0;
}

void derivedSnf(SetRun &r)
{
    // CLR 28 and FAT 6 give 34 / 4 + 0.3 = 8.8, stored as "8.800": rounded to one decimal, shown
    // with three.
    const double snf = (r.v(Box::CLRPercentage) + r.v(Box::FatPercentage)) / 4 + 0.3;
    r.put(Box::SNFPercentage, numbers::roundHalfEven(snf, 1), 3);
}

void set14Snf(SetRun &r)
{
    const double addition =
        numberOf(r.buffalo ? r.settings.DefaultSNFAddition : r.settings.DefaultSNFAdditionCow);
    // With CLR 28, FAT 6 and an addition of 0.5 this is 7 + 1.2 + 0.5 = 8.7.
    const double snf = r.v(Box::CLRPercentage) / 4 + r.v(Box::FatPercentage) / 5 + addition;
    r.put(Box::SNFPercentage, numbers::roundHalfEven(snf, 1), 3);
}

void chartLookup(RateQueries &queries, SetRun &r, double v)
{
    const platform::RecordSet row =
        queries.chartCell(r.boxes.milkType, numbers::roundHalfEven(r.v(Box::FatPercentage), 1),
                          numbers::roundHalfEven(v, 1));
    // Only the rate and amount are reset; kilograms and part amounts written earlier stay.
    if (row.isEmpty()) {
        r.clearPrice();
        return;
    }
    const QVariant rate = row.value(u"MilkRate");
    // A cell without a rate is an error, unlike a missing cell, and leaves the old rate and amount
    // in their boxes.
    if (rate.isNull())
        throw platform::RuntimeError::invalidUseOfNull();
    r.putPlain(Box::MilkRate, rate.toDouble());
    // Reads the rate back from its box, so it must follow the line above.
    r.put(Box::Subtotal, numbers::roundHalfEven(r.v(Box::Qty) * r.v(Box::MilkRate), 2), 2);
}

// Cases that price the part amounts: with SNF derived from CLR (derive) or
// as typed, then the lookup by CLR (byClr) or by SNF.
void pricedLookup(RateQueries &queries, SetRun &r, bool derive, bool byClr)
{
    r.fatKg();
    if (derive)
        derivedSnf(r);
    r.snfKg();
    r.partAmounts();
    chartLookup(queries, r, byClr ? r.v(Box::CLRPercentage) : r.v(Box::SNFPercentage));
}

} // namespace

void lookupListRate(RateQueries &queries, EntryBoxes &boxes)
{
    if (guardStops(boxes))
        return;
    const RateSettings settings = queries.settings();
    // The last field, fromClr, is false because none of the steps used here reads it.
    SetRun run{boxes, settings, boxes.isBuffalo(), false};
    // Matching by CLR still derives SNF, which the SNF kilograms and part amount need.
    if (settings.readsClr())
        pricedLookup(queries, run, true, true);
    else
        pricedLookup(queries, run, settings.derivesSnfFromClr(), false);
}

void lookupCombinedRate(RateQueries &queries, EntryBoxes &boxes)
{
    if (guardStops(boxes))
        return;
    const RateSettings settings = queries.settings();
    SetRun run{boxes, settings, boxes.isBuffalo(), false};
    const bool fromClr = settings.derivesSnfFromClr();
    const bool set14 = (boxes.isBuffalo() && is(settings.BuffaloMilkPurchaseSet, u"Set 14")) ||
                       (boxes.isCow() && is(settings.CowMilkPurchaseSet, u"Set 14"));
    if (fromClr && set14) {
        run.fatKg();
        set14Snf(run);
        run.snfKg();
        chartLookup(queries, run, run.v(Box::SNFPercentage));
        return;
    }
    pricedLookup(queries, run, fromClr, false);
}

} // namespace rates
