#pragma once

#include "report.h"

#include <QFont>

namespace platform::report {

// The font of a style at its point size for drawing or measuring `text`.
// With the default family a text in an Indian script (Devanagari, Gurmukhi,
// Gujarati, ...) gets the Noto family of that script first, so Qt shapes it
// with a font that has the script's layout rules; Latin letters in the same
// text fall back to Noto Sans.
QFont makeFont(const TextStyle &style, const QString &text = {});

constexpr qreal kMmPerPoint = 25.4 / 72.0;

} // namespace platform::report
