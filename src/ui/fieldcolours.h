#pragma once

#include "widgetsfwd.h"

namespace ui {

// The back colours of a screen's boxes: the box with the focus shows
// modVoucherModify::FocusBackColor, every other box FieldBackColor. A box
// is any input the clerk types or chooses in (text boxes, combo boxes, date
// and number boxes, multi-line texts); a colour the screen gives a box
// itself (a computed figure) is kept.

// Is the widget the text part or list of a compound input (a combo box, a
// number or date box, a multi-line text, a calendar) below the screen? Such
// a part takes no place of its own in the focus order or the colours.
bool isPartOfCompoundInput(const QWidget *widget, const QWidget *screen);

// Is the widget a box that takes part in the colours? Inputs of their own
// only: not read-only, reached by Tab, not the text part of another input.
bool isColouredBox(const QWidget *widget, const QWidget *screen);

// A box about to be shown for the first time takes the field colour, unless
// the screen gave it a colour of its own.
void paintField(QWidget *box);

// The focus moved from old to now (either may be outside every screen).
void moveFocusColour(QWidget *old, QWidget *now);

} // namespace ui
