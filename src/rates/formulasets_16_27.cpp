// Formula sets 16 and 21 to 27: component pricing, unit rates from the
// settings or from the milk rate box, and the cut-to-two-decimals steps.
#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "setsteps.h"

namespace rates::sets {
namespace {

void set16(SetRun &r)
{
    const double rate = r.v(Box::FatRate) / 100 * r.v(Box::FatPercentage) +
                        r.v(Box::SNFPercentage) / 100 * r.v(Box::SNFRate);
    r.put(Box::MilkRate, rate, 3);
    r.put(Box::Subtotal, r.v(Box::MilkRate) * r.v(Box::Qty), 2);
}

void set21(SetRun &r)
{
    r.fatKg();
    r.snfFromClr();
    r.priceAtRates();
}

// Kilograms and SNF of Sets 22, 24 and 25, each cut to two decimals.
void cutKilograms(SetRun &r)
{
    r.putCut(Box::FATKg, r.v(Box::Qty) * r.v(Box::FatPercentage) / 100);
    r.putCut(Box::SNFPercentage, r.v(Box::CLRPercentage) / 4 + 2 * r.v(Box::FatPercentage) / 10 +
                                     r.v(Box::SNFAddition));
    r.putCut(Box::SNFKg, r.v(Box::Qty) * r.v(Box::SNFPercentage) / 100);
}

// Set 22 reads the buffalo milk rate setting for both milk types.
void set22(SetRun &r)
{
    cutKilograms(r);
    const double base = r.settings.ON1.value_or(0.0);
    r.putCut(Box::FatRate, base * 60 / 6.5);
    r.putCut(Box::SNFRate, base * 40 / 8.5);
    r.partAmounts();
    r.amountStep();
    r.put(Box::MilkRate, base, 2);
}

// Set 23 writes the kilograms as plain text, so the amount prices them to
// fifteen digits rather than as three-decimal figures.
void set23(SetRun &r)
{
    const double setting = numberOf(r.buffalo ? r.settings.ON1 : r.settings.ON2);
    if (setting != 0) {
        r.put(Box::FatRate, setting / 6.5 * 0.6, 3);
        r.put(Box::SNFRate, setting / 6.5 * (30.59 / 100), 3);
    }
    r.putPlain(Box::FATKg, r.v(Box::FatPercentage) / 100 * r.v(Box::Qty));
    r.putPlain(Box::SNFKg, r.v(Box::SNFPercentage) / 100 * r.v(Box::Qty));
    r.put(Box::Subtotal, r.v(Box::FATKg) * r.v(Box::FatRate) + r.v(Box::SNFKg) * r.v(Box::SNFRate),
          2);
    r.milkRateStep();
}

// Sets 24 and 25 derive the unit rates from the milk rate box; Set 25 first
// takes the whole part of 6.5 × the rate written with two decimals.
void set24or25(SetRun &r, int set)
{
    cutKilograms(r);
    double rate = r.v(Box::MilkRate);
    if (set == 25)
        rate = numbers::valOf(
            numbers::dropLastChars(numbers::formatFixed(numbers::checkedResult(rate * 6.5), 2), 3));
    r.putCut(Box::SNFRate, rate * 30.59 / 650);
    r.putCut(Box::FatRate, rate * 6 / 65);
    r.partAmounts();
    r.amountStep();
}

// Set 26 adds a hundredth of the CLR reading where other sets add the SNF
// addition.
void set26(SetRun &r)
{
    r.fatKg();
    const double clr = r.v(Box::CLRPercentage);
    const double fat = r.v(Box::FatPercentage);
    r.put(Box::SNFPercentage, clr / 4 + (fat + fat) / 10 + clr / 100, 3);
    r.priceAtRates();
}

void set27(SetRun &r)
{
    r.fatKg();
    r.priceAtRates();
}

constexpr SetBody Bodies[] = {
    {16, typedSnf, set16},
    {21, buffaloOrFromClr, set21},
    {22, fromClr, set22},
    {23, always, set23},
    {24, fromClr, [](SetRun &r) { set24or25(r, 24); }},
    {25, fromClr, [](SetRun &r) { set24or25(r, 25); }},
    {26, fromClr, set26},
    {27, always, set27},
};

} // namespace

bool runSet16to27(SetRun &r, int set)
{
    return runBodyOf(Bodies, r, set);
}

} // namespace rates::sets
