#pragma once

#include "entryboxes.h"
#include "ratesettings.h"

#include "ratequeries.h"

namespace rates {

// The rate chart methods. Each reads the Options row afresh (after its guard:
// with FAT and CLR both 0 it writes nothing), fills the kilograms (and, in
// most cases, the part amounts), looks the milk rate up in MilkRates by the
// milk type, FAT and SNF (or CLR) rounded to one decimal, and writes the milk
// rate as plain text and the amount Round(Qty × Rate, 2) as "0.00".
//
// When the chart holds no such cell the milk rate becomes "0.000" and the
// amount "0.00" (as for a formula set without a body), so an amount priced
// for other milk is never kept.
//
// Throw platform::RuntimeError or platform::DbError; boxes written before keep their text.

// "List Wise": matched by CLR under "FAT/CLR", else by SNF (derived from CLR
// when Options.OT6 is "Y").
void lookupListRate(RateQueries &queries, EntryBoxes &boxes);

// "Combined": matched by SNF; with Options.OT6 = "Y" and the milk type's set
// "Set 14", SNF comes from the Set 14 formula and the part amounts are left.
void lookupCombinedRate(RateQueries &queries, EntryBoxes &boxes);

} // namespace rates
