#pragma once

#include "data/regionalcaptions.h"
#include "widgetsfwd.h"

#include <initializer_list>

namespace ui {

using data::ReadRegionalCaptions;
using data::RegionalCaption;
using data::RegionalCaptions;
using data::WithoutCaption;

// Puts the captions on the screen's controls: the family, the size plus
// the control's step (when above 0) and the text. A control the screen
// lacks is passed over.
void ApplyRegionalCaptions(QWidget *screen, const RegionalCaptions &captions);

// Reads and puts the captions at once.
void ApplyRegionalCaptions(QWidget *screen, std::initializer_list<RegionalCaption> controls,
                           WithoutCaption missing = WithoutCaption::Pack);

} // namespace ui
