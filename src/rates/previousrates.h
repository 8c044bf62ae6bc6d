#pragma once

#include "entryboxes.h"
#include "ratesettings.h"

#include "data/entrytypes.h"
#include "ratequeries.h"

namespace rates {

// The farmer's last price: the latest milk line of the farmer with the
// entry's shift and milk type (latest Date, then highest VoucherID; any date
// counts) gives its milk rate, or its fat and SNF rates, by the milk type's
// formula set; with Options.OT1 = "Y" also its FAT, CLR and SNF addition.
// Without such a line and with Options.OT14 = "Y" the milk rate of the
// settings is written instead. Nothing is recomputed.
//
// `settings` is the record the farmer selection has just read; the set is
// tested on the row read again, which is returned through `settings`.
// `transactionType` names the lines searched (a sale screen may pass its
// own). Throws platform::RuntimeError (a Null to be copied) or platform::DbError; boxes
// written before keep their text.
void applyPreviousRates(
    RateQueries &queries, EntryBoxes &boxes, double accountId, RateSettings &settings,
    const QString &transactionType = entrytypes::word(entrytypes::Type::MilkPurchase));

} // namespace rates
