#pragma once

// Helpers for table-driven rate tests: entries, settings and expected boxes
// written as short texts such as "Qty=10; FAT=6.5; CLR=28", with the short
// forms the rate formulas use.

#include "rates/entryboxes.h"
#include "rates/ratesettings.h"

#include <QString>

namespace ratetest {

// Qty, FAT, CLR, SNF, SNFAdd, FatKg, SNFKg, FatRate, SNFRate, FatAmt, SNFAmt,
// Rate, Amount, AccountID.
rates::Box shortBox(QStringView name);

// An entry of the milk type word with the given box texts; the other boxes
// are empty and nothing counts as filled.
rates::EntryBoxes entry(const QString &milkType, const QString &boxes);

// Settings from "Name=value" pairs, the others Null; "Name=" is an empty
// text and "Name=Null" a Null. Names are the Options columns the rate
// settings read.
rates::RateSettings settingsFrom(const QString &pairs);

// Empty when every expected box shows its text and no box named in `kept`
// was written; otherwise a description of the first difference.
QString compareBoxes(const rates::EntryBoxes &boxes, const QString &expected,
                     const QString &kept = {});

} // namespace ratetest
