#pragma once

#include "entryboxes.h"
#include "ratesettings.h"

namespace rates {

// The number of the formula set a setting names exactly ("Set 7" → 7); 0
// when it names none (Null, other case, blanks around, "Set 13", ...).
int setNumber(const TextSetting &setting);

// The set-wise rate method on one entry, with the settings row already read:
// picks the milk type's set and the variant (SNF from CLR when the CLR box
// reads non-zero, SNF typed otherwise) and runs that set's body, which
// writes its boxes in order and reads each back as shown.
//
// A set without a body for the variant prices buffalo milk with typed SNF by
// fat alone; otherwise it writes a milk rate of 0 and an amount of 0.00, so
// no price computed for other milk stays in the boxes. Without a milk type
// word nothing is written.
//
// Throws platform::RuntimeError (overflow, a Null setting used as a number); the boxes
// written before keep their new text.
void computeSetRate(EntryBoxes &boxes, const RateSettings &settings);

} // namespace rates
