/*
 * Prices a milk entry by the formula set chosen for its milk type. computeSetRate finds the set's
 * number and runBody passes it to a body, which returns false when it does not cover this milk
 * type or source of SNF; a fallback or a cleared price then follows. The steps share figures only
 * through the box texts, so each one works on values already rounded for display, and both their
 * order and their decimals affect the amount.
 */
#include "formulasets.h"

#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "setsteps.h"

namespace rates {
namespace sets {

void SetRun::put(Box box, double value, int decimals)
{
    boxes.setText(box, numbers::formatFixed(numbers::checkedResult(value), decimals));
}

void SetRun::putPlain(Box box, double value)
{
    boxes.setText(box, numbers::plainNumber(numbers::checkedResult(value)));
}

void SetRun::putCut(Box box, double value)
{
    boxes.setText(box, numbers::cutToTwoDecimals(numbers::checkedResult(value)));
}

void SetRun::fatKg()
{
    put(Box::FATKg, v(Box::Qty) * v(Box::FatPercentage) / 100, 3);
}

// CLR 28, FAT 6 and an addition of 0.5 give 7 + 1.2 + 0.5, stored as "8.700".
void SetRun::snfFromClr()
{
    put(Box::SNFPercentage,
        v(Box::CLRPercentage) / 4 + 2 * v(Box::FatPercentage) / 10 + v(Box::SNFAddition), 3);
}

void SetRun::snfKg()
{
    put(Box::SNFKg, v(Box::Qty) * v(Box::SNFPercentage) / 100, 3);
}

void SetRun::partAmounts()
{
    put(Box::FatAmt, v(Box::FATKg) * v(Box::FatRate), 3);
    put(Box::SNFAmt, v(Box::SNFKg) * v(Box::SNFRate), 3);
}

void SetRun::amountStep()
{
    put(Box::Subtotal, v(Box::FatAmt) + v(Box::SNFAmt), 2);
}

// With no quantity the milk rate box keeps its text, where roundedRateFromAmount writes "0.00".
void SetRun::milkRateStep()
{
    const double qty = v(Box::Qty);
    if (qty != 0)
        put(Box::MilkRate, numbers::checkedDivide(v(Box::Subtotal), qty), 3);
}

// Needs the fat kilograms and SNF % already written; each step here reads what the one before it
// wrote.
void SetRun::priceAtRates()
{
    snfKg();
    partAmounts();
    amountStep();
    milkRateStep();
}

void SetRun::roundedRateFromAmount()
{
    const double qty = v(Box::Qty);
    const double rate =
        qty != 0 ? numbers::roundHalfEven(numbers::checkedDivide(v(Box::Subtotal), qty), 2) : 0.0;
    put(Box::MilkRate, rate, 2);
}

void SetRun::plainRateFromAmount(int decimals)
{
    const double qty = v(Box::Qty);
    if (qty != 0)
        put(Box::MilkRate, numbers::checkedDivide(v(Box::Subtotal), qty), decimals);
}

void SetRun::clearPrice()
{
    put(Box::MilkRate, 0, 3);
    put(Box::Subtotal, 0, 2);
}

namespace {

// Set 1, and Set 2 which differs only in the cow SNF share and the buffalo
// amount for milk with a CLR but no fat.
bool set1or2(SetRun &r, int set)
{
    // Both refusals come before the first write, so the fallback in computeSetRate starts from
    // untouched boxes. Set 1 refuses only cow milk without a CLR, Set 2 either milk without one.
    if (!r.buffalo && !r.fromClr)
        return false;
    if (set == 2 && !r.fromClr)
        return false;
    r.fatKg();
    if (r.fromClr)
        r.snfFromClr();
    r.snfKg();
    if (r.buffalo) {
        // The milk rate is an input here, split 60 to 40 over 6.5 % FAT and 8.5 % SNF. A rate of
        // 65 gives a fat rate of 65 * 60 / 6.5 / 100 = 6 and an SNF rate of about 3.059.
        r.put(Box::FatRate, r.v(Box::MilkRate) * 60 / 6.5 / 100, 3);
        r.put(Box::SNFRate, r.v(Box::MilkRate) * 40 / 8.5 / 100, 3);
        r.partAmounts();
        const double clr = r.v(Box::CLRPercentage);
        if (set == 2 && clr > 0 && r.v(Box::FatPercentage) == 0) {
            const double amount =
                r.v(Box::Qty) * clr / 36 * (r.v(Box::MilkRate) / 1000) * (40.0 / 85) * 9;
            // Here the amount is not the sum of the part amounts. Quantity 10, CLR 36 and rate 850
            // give 10 * 0.85 * (40 / 85) * 9 = 3.60.
            r.put(Box::Subtotal, amount, 2);
        } else {
            r.amountStep();
        }
        return true;
    }
    r.put(Box::FatRate, r.v(Box::MilkRate) / 2, 3);
    r.put(Box::SNFRate, r.v(Box::MilkRate) / (set == 2 ? 2.6 : 3), 3);
    // Cow milk multiplies kilograms by rates directly and leaves the part amount boxes as they
    // were.
    r.put(Box::Subtotal, r.v(Box::FATKg) * r.v(Box::FatRate) + r.v(Box::SNFKg) * r.v(Box::SNFRate),
          2);
    return true;
}

bool set3(SetRun &r)
{
    if (r.buffalo && !r.fromClr) {
        // Priced by fat alone: FAT 6.5 at a fat rate of 8 makes the milk rate 52, and 10 litres
        // come to 520.00. No kilograms are written.
        r.put(Box::MilkRate, r.v(Box::FatPercentage) * r.v(Box::FatRate), 3);
        r.put(Box::Subtotal, r.v(Box::Qty) * r.v(Box::MilkRate), 2);
        return true;
    }
    if (r.buffalo || !r.fromClr)
        return false;
    r.fatKg();
    r.snfFromClr();
    r.priceAtRates();
    return true;
}

bool set4(SetRun &r)
{
    if (r.buffalo || !r.fromClr)
        return false;
    r.fatKg();
    r.snfFromClr();
    r.snfKg();
    // A set ON2 replaces the milk rate in the box, and must do so before the fat and SNF rates are
    // worked out from it.
    if (isSet(r.settings.ON2))
        r.putPlain(Box::MilkRate, *r.settings.ON2);
    r.put(Box::FatRate, r.v(Box::MilkRate) * 60 / 6.5 / 100, 3);
    r.put(Box::SNFRate, r.v(Box::MilkRate) * 40 / 8.5 / 100, 3);
    r.partAmounts();
    r.amountStep();
    return true;
}

bool set5(SetRun &r)
{
    if (!r.buffalo && !r.fromClr)
        return false;
    r.fatKg();
    // Same formula as the chart's derived SNF, but without rounding to one decimal: CLR 27 and FAT
    // 6.1 stay at 8.575.
    r.put(Box::SNFPercentage, (r.v(Box::CLRPercentage) + r.v(Box::FatPercentage)) / 4 + 0.3, 3);
    r.priceAtRates();
    return true;
}

bool set6(SetRun &r)
{
    if (r.fromClr)
        return false;
    r.put(Box::Subtotal, r.v(Box::Qty) * r.v(Box::MilkRate), 3);
    return true;
}

// Buffalo milk with typed SNF and no set body: the milk rate box is taken as
// the price of a kilogram of fat.
void fatOnlyFallback(SetRun &r)
{
    // Keeps four decimals where fatKg keeps three, so 7.5 litres at 6.3 % stay 0.4725.
    r.put(Box::FATKg, r.v(Box::Qty) * r.v(Box::FatPercentage) / 100, 4);
    r.put(Box::SNFKg, 0, 3);
    r.put(Box::FatRate, r.v(Box::MilkRate), 3);
    r.put(Box::SNFRate, 0, 3);
    r.put(Box::FatAmt, r.v(Box::FatRate) * r.v(Box::FATKg), 3);
    // The SNF boxes are zeroed so that amountStep adds no part left from an earlier pricing.
    r.put(Box::SNFAmt, 0, 3);
    r.amountStep();
}

bool runBody(SetRun &r, int set)
{
    if (set >= 1 && set <= 6)
        return runSet1to6(r, set);
    if (set >= 7 && set <= 15)
        return runSet7to15(r, set);
    if (set >= 16)
        return runSet16to27(r, set);
    return false;
}

} // namespace

bool runSet1to6(SetRun &run, int set)
{
    switch (set) {
    case 1:
    case 2:
        return set1or2(run, set);
    case 3:
        return set3(run);
    case 4:
        return set4(run);
    case 5:
        return set5(run);
    case 6:
        return set6(run);
    default:
        return false;
    }
}

} // namespace sets

int setNumber(const TextSetting &setting)
{
    // Numbers not listed, such as 13, 14 and 17 to 20, give 0, which runBody treats as a set
    // without a body.
    static const int known[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                12, 15, 16, 21, 22, 23, 24, 25, 26, 27};
    if (!setting || !setting->startsWith(QLatin1String("Set ")))
        return 0;
    for (const int n : known) {
        // The whole text must match, so "Set 01" gives 0 as well.
        if (*setting == QLatin1String("Set ") + QString::number(n))
            return n;
    }
    return 0;
}

void computeSetRate(EntryBoxes &boxes, const RateSettings &settings)
{
    if (!boxes.isBuffalo() && !boxes.isCow())
        return;
    const bool buffalo = boxes.isBuffalo();
    // Any CLR other than 0 counts as the source of SNF; this is decided once, before a body writes
    // its boxes.
    sets::SetRun run{boxes, settings, buffalo, boxes.value(Box::CLRPercentage) != 0};
    const int set =
        setNumber(buffalo ? settings.BuffaloMilkPurchaseSet : settings.CowMilkPurchaseSet);
    if (sets::runBody(run, set))
        return;
    // Only buffalo milk without a CLR has a fallback; other entries without a body lose their old
    // price below.
    if (buffalo && !run.fromClr) {
        sets::fatOnlyFallback(run);
        return;
    }
    run.clearPrice();
}

} // namespace rates
