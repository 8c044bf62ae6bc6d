// Formula sets 7 to 12 and 15: bodies with their own mix of rounding steps,
// two-decimal kilograms and plain-text amounts.
#include "platform/core/numbers.h"
#include "setsteps.h"

namespace rates::sets {
namespace {

// Buffalo: the fat rate box prices both parts, and the SNF box receives an
// SNF value already scaled by the litres, which the SNF rate prices as is.
void set7Buffalo(SetRun &r)
{
    r.put(Box::SNFRate, numbers::roundHalfEven(r.v(Box::FatRate) * 65 * (40.0 / 85), 3), 3);
    const double snf =
        (r.v(Box::CLRPercentage) / 4 + r.v(Box::FatPercentage) / 5 + r.v(Box::SNFAddition)) *
        (r.v(Box::Qty) / 100);
    r.put(Box::SNFPercentage, numbers::roundHalfEven(snf, 3), 3);
    r.put(Box::SNFKg, numbers::roundHalfEven(r.v(Box::Qty) * r.v(Box::SNFPercentage) / 100, 3), 2);
    r.putPlain(Box::SNFAmt, r.v(Box::SNFRate) * r.v(Box::SNFPercentage));
    r.put(Box::FATKg, numbers::roundHalfEven(r.v(Box::FatPercentage) * (r.v(Box::Qty) / 100), 3),
          3);
    r.put(Box::FatAmt, numbers::roundHalfEven(r.v(Box::FATKg) * (r.v(Box::FatRate) * 60), 3), 3);
    r.put(Box::Subtotal, numbers::roundHalfEven(r.v(Box::SNFAmt) + r.v(Box::FatAmt), 2), 2);
    r.roundedRateFromAmount();
}

// Cow with SNF from CLR (Sets 7 and 8): the SNF amount is priced per litre
// before the SNF kilograms are written.
void set7or8Cow(SetRun &r, int set)
{
    r.fatKg();
    r.put(Box::FatAmt, r.v(Box::FatRate) * r.v(Box::FATKg), 3);
    const double clr = r.v(Box::CLRPercentage);
    const double fat = r.v(Box::FatPercentage);
    const double snf = set == 7 ? (clr + fat) / 4 + r.v(Box::SNFAddition)
                                : clr / 4 + fat * 0.2 + r.v(Box::SNFAddition);
    r.put(Box::SNFPercentage, snf, 3);
    r.put(Box::SNFAmt, r.v(Box::Qty) * (r.v(Box::SNFRate) * r.v(Box::SNFPercentage) / 100), 3);
    r.snfKg();
    r.put(Box::Subtotal, r.v(Box::FatAmt) + r.v(Box::SNFAmt), 2);
    r.plainRateFromAmount(set == 7 ? 2 : 3);
}

// Set 9 keeps SNF kilograms as litres × SNF (100 times the true figure) and
// divides by 100 only in the SNF amount.
void set9(SetRun &r)
{
    r.put(Box::FATKg, numbers::roundHalfEven(r.v(Box::FatPercentage) * (r.v(Box::Qty) / 100), 3),
          3);
    r.put(Box::SNFPercentage,
          numbers::roundHalfEven((r.v(Box::FatPercentage) + r.v(Box::CLRPercentage)) / 4 + 0.3, 3),
          3);
    r.put(Box::SNFKg, numbers::roundHalfEven(r.v(Box::Qty) * r.v(Box::SNFPercentage), 3), 2);
    r.putPlain(Box::SNFAmt, r.v(Box::SNFRate) * (r.v(Box::SNFKg) / 100));
    r.put(Box::FatAmt, numbers::roundHalfEven(r.v(Box::FATKg) * r.v(Box::FatRate), 3), 3);
    r.put(Box::Subtotal, numbers::roundHalfEven(r.v(Box::SNFAmt) + r.v(Box::FatAmt), 2), 2);
    r.roundedRateFromAmount();
}

// Set 10 for cow milk: the SNF amount is the value of one litre's SNF.
void set10Cow(SetRun &r)
{
    const double snf = r.v(Box::CLRPercentage) / 4 + r.v(Box::FatPercentage) / 5 +
                       r.v(Box::Qty) / 100 * r.v(Box::SNFAddition);
    r.put(Box::SNFPercentage, numbers::roundHalfEven(snf, 3), 3);
    r.put(Box::SNFKg, numbers::roundHalfEven(r.v(Box::Qty) * r.v(Box::SNFPercentage) / 100, 3), 2);
    r.putPlain(Box::SNFAmt, r.v(Box::SNFRate) * (r.v(Box::SNFPercentage) / 100));
    r.put(Box::FATKg, numbers::roundHalfEven(r.v(Box::FatPercentage) * (r.v(Box::Qty) / 100), 3),
          3);
    r.put(Box::FatAmt, numbers::roundHalfEven(r.v(Box::FATKg) * r.v(Box::FatRate), 3), 3);
    r.put(Box::Subtotal, numbers::roundHalfEven(r.v(Box::SNFAmt) + r.v(Box::FatAmt), 2), 2);
    r.roundedRateFromAmount();
}

// Set 10 for buffalo milk and Set 11 for cow milk: a rate per fat unit,
// optionally the milk type's rate setting as stored.
void ratePerFatUnit(SetRun &r, const NumberSetting &rateSetting)
{
    if (r.settings.ratesFromSettings())
        r.putPlain(Box::MilkRate, numberOf(rateSetting));
    r.put(Box::Subtotal, r.v(Box::MilkRate) * r.v(Box::FatPercentage) * r.v(Box::Qty), 2);
}

void set12(SetRun &r)
{
    const double fat = r.v(Box::FatPercentage);
    const double snf = r.v(Box::SNFPercentage);
    double rate = 0;
    if (r.buffalo) {
        rate = (((fat + snf) / 4 + 0.3) * r.v(Box::SNFRate) + r.v(Box::FatRate) * fat) / 100;
    } else {
        const RateSettings &s = r.settings;
        rate = (numberOf(s.BillFooter3) * ((fat + snf) / 4 + numberOf(s.DefaultSNFAdditionCow)) +
                numberOf(s.BillFooter2) * fat) /
               100;
    }
    r.put(Box::MilkRate, rate, 3);
    r.put(Box::Subtotal, r.v(Box::MilkRate) * r.v(Box::Qty), 2);
}

// Set 15: the rate setting split 60 to 40 over a standard fat of 6.5 and SNF
// of 8.5; with SNF from CLR the setting is first multiplied by 650.
void set15(SetRun &r)
{
    r.fatKg();
    if (r.fromClr) {
        const double snf = (r.v(Box::CLRPercentage) * 25 + 14 + r.v(Box::FatPercentage) * 20) / 100;
        r.put(Box::SNFPercentage, numbers::roundHalfEven(snf, 1), 3);
    }
    r.snfKg();
    const double setting = numberOf(r.buffalo ? r.settings.ON1 : r.settings.ON2);
    const double base = r.fromClr ? setting * 100 * 6.5 : setting;
    const double fatUnit = r.fromClr ? 0.6 / 6.5 * base : 60 / 6.5 * base;
    const double snfUnit = r.fromClr ? 0.4 / 8.5 * base : 40 / 8.5 * base;
    if (!r.buffalo && r.fromClr) {
        r.put(Box::Subtotal, r.v(Box::FATKg) * fatUnit + r.v(Box::SNFKg) * snfUnit, 2);
    } else {
        r.putPlain(Box::FatAmt, r.v(Box::FATKg) * fatUnit);
        r.putPlain(Box::SNFAmt, r.v(Box::SNFKg) * snfUnit);
        r.put(Box::Subtotal, r.v(Box::SNFAmt) + r.v(Box::FatAmt), 2);
    }
    r.roundedRateFromAmount();
}

// Set 7 and Set 10 have a body of their own for each milk type.
void set7(SetRun &r)
{
    if (r.buffalo)
        set7Buffalo(r);
    else
        set7or8Cow(r, 7);
}

void set10(SetRun &r)
{
    if (r.buffalo)
        ratePerFatUnit(r, r.settings.ON1);
    else
        set10Cow(r);
}

constexpr SetBody Bodies[] = {
    {7, buffaloOrFromClr, set7},
    {8, cowFromClr, [](SetRun &r) { set7or8Cow(r, 8); }},
    {9, cowFromClr, set9},
    {10, buffaloOrFromClr, set10},
    {11, cow, [](SetRun &r) { ratePerFatUnit(r, r.settings.ON2); }},
    {12, always, set12},
    {15, always, set15},
};

} // namespace

bool runSet7to15(SetRun &r, int set)
{
    return runBodyOf(Bodies, r, set);
}

} // namespace rates::sets
