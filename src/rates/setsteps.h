#pragma once

// The steps the formula set bodies are made of. Internal to the rate engine.

#include "entryboxes.h"
#include "ratesettings.h"

#include <cstddef>

namespace rates::sets {

// One run of a set body: the boxes, the settings, the milk type and the
// variant. Every read goes to the box's current text, every write through a
// display format, so the order of the steps is part of the result.
struct SetRun
{
    EntryBoxes &boxes;
    const RateSettings &settings;
    bool buffalo; // else cow
    bool fromClr; // SNF from CLR; else SNF typed

    double v(Box box) const { return boxes.value(box); }
    // Writes a value with the display format of so many decimals.
    void put(Box box, double value, int decimals);
    // Writes a value as plain number text.
    void putPlain(Box box, double value);
    // Writes a value as "0.000" and cuts it to two decimals.
    void putCut(Box box, double value);

    // Steps shared by many sets.
    void fatKg();        // Qty × FAT / 100, "0.000"
    void snfFromClr();   // CLR / 4 + 2 × FAT / 10 + SNFAdd, "0.000"
    void snfKg();        // Qty × SNF / 100, "0.000"
    void partAmounts();  // FatKg × FatRate, then SNFKg × SNFRate, "0.000"
    void amountStep();   // FatAmt + SNFAmt, "0.00"
    void milkRateStep(); // Amount / Qty, "0.000", only when Qty is not 0
    // The SNF kilograms, both part amounts, the amount and the milk rate
    // from it: how the component-priced sets end.
    void priceAtRates();
    // Round(Amount / Qty, 2) as "0.00"; 0.00 when Qty is 0.
    void roundedRateFromAmount();
    // Amount / Qty with the given decimals; the box is kept when Qty is 0.
    void plainRateFromAmount(int decimals);
    // Rate "0.000" and amount "0.00": what every method writes when it finds
    // no price for the milk, so a price computed for other milk is never
    // kept and every method leaves the same texts.
    void clearPrice();
};

// A set's body and the runs (milk type and variant) it has one for.
struct SetBody
{
    int set;
    bool (*applies)(const SetRun &run);
    void (*body)(SetRun &run);
};

inline bool always(const SetRun &)
{
    return true;
}
inline bool fromClr(const SetRun &run)
{
    return run.fromClr;
}
inline bool typedSnf(const SetRun &run)
{
    return !run.fromClr;
}
inline bool cow(const SetRun &run)
{
    return !run.buffalo;
}
inline bool cowFromClr(const SetRun &run)
{
    return !run.buffalo && run.fromClr;
}
inline bool buffaloOrFromClr(const SetRun &run)
{
    return run.buffalo || run.fromClr;
}

// Runs the body of the set, when bodies holds one for the run; false
// when it does not (then nothing has been written).
template <std::size_t N> bool runBodyOf(const SetBody (&bodies)[N], SetRun &run, int set)
{
    for (const SetBody &known : bodies) {
        if (known.set != set)
            continue;
        if (!known.applies(run))
            return false;
        known.body(run);
        return true;
    }
    return false;
}

// Each returns false when the set has no body for the run's milk type and
// variant (then nothing has been written).
bool runSet1to6(SetRun &run, int set);
bool runSet7to15(SetRun &run, int set);
bool runSet16to27(SetRun &run, int set);

} // namespace rates::sets
