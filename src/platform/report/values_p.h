#pragma once

// How the engine turns the values of report rows into text.

#include "design_p.h"

#include <QVariant>

#include <optional>

namespace platform::report {

// Null, an empty text or a text of blanks.
bool isEmptyValue(const QVariant &value);

// A number, or a text that reads as one ("12.5", " -3 "); nothing else.
std::optional<double> toNumber(const QVariant &value);

// The value as the format asks; a value the format cannot read (a text
// under a number format, a date that is not ISO) shows as it stands.
QString formatValue(const QVariant &value, const Format &format);

} // namespace platform::report
