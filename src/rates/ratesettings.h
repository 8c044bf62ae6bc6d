#pragma once

#include "data/options.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rates {

using data::NumberSetting;
using data::TextSetting;

// A text setting equals a word only when it holds exactly that text (same
// case, nothing around it); a Null setting equals nothing.
bool is(const TextSetting &setting, QStringView word);
// A number setting is set when it is neither Null nor 0.
bool isSet(const NumberSetting &setting);
// The number of a setting that must not be Null where it is used as a
// number; a Null is "Invalid use of Null" (platform::RuntimeError 94), so a missing
// setting stops the routine instead of pricing milk at 0.
double numberOf(const NumberSetting &setting);
// The number at the start of a typed-text setting; Null is platform::RuntimeError 94.
double numberOf(const TextSetting &setting);

// How milk is priced: GetMilkRates, and under "Separate" OT11 for buffalo
// milk and OT12 for cow milk. Each is the stored word exactly ("Seperate" is
// its stored spelling); Null and any other text are None.
enum class RateMethod
{
    None,
    SetWise,  // "Set Wise": the milk type's formula set
    ListWise, // "List Wise": the rate chart
    Separate, // "Seperate": each milk type by its own method
    Combined, // "Combined": the chart with the combined SNF formula
};

// The rate settings of the company's one Options row (each field keeps its
// Null) with what they mean to the rate routines.
struct RateSettings : data::RateOptions
{
    // What the flags and methods mean. Each holds only for exactly the
    // stored word (same case, nothing around it); a Null holds none.
    RateMethod rateMethod() const; // GetMilkRates
    // OT11 for buffalo milk, OT12 for cow milk: the method under Separate.
    RateMethod separateMethod(bool buffalo) const;
    bool readsClr() const;               // OT15 = "FAT/CLR": CLR is typed in place of SNF
    bool derivesSnfFromClr() const;      // OT6 = "Y": chart lookups derive SNF from CLR
    bool ratesFromSettings() const;      // OT14 = "Y": milk rates ON1/ON2 of the settings
    bool copiesPreviousReadings() const; // OT1 = "Y": previous rates bring FAT, CLR and
                                         // SNF addition too

    // The settings of the company's row. Throws platform::DbError when the
    // table or the row (3021) cannot be read.
    static RateSettings read(const platform::Database &db);
    static RateSettings fromOptions(const data::Options &options);
};

// A farmer's own rates from the Account row.
struct FarmerRates
{
    NumberSetting ON1; // own buffalo milk rate
    TextSetting OT1;   // its basis: "Fat", "Ltr", anything else
    NumberSetting ON2; // own cow milk rate
    TextSetting OT2;   // its basis
    NumberSetting ON3; // default buffalo CLR
    NumberSetting ON4; // default cow CLR

    // From the farmer's row; platform::DbError 3021 when there is no row.
    static FarmerRates fromRecord(const platform::RecordSet &account);
};

} // namespace rates
