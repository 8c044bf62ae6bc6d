#pragma once

#include "widgetsfwd.h"

#include <QString>

namespace ui {

// A grey, read-only, right-aligned box for a figure the screen works out (a
// total, an average); the focus passes it by.
QLineEdit *FigureBox(QWidget *parent, const char *name);

// The box is at least wide enough to show chars characters of its font
// (a name, an address), however the layout shares the room out.
void HoldChars(QWidget *box, int chars);

// A date box with its calendar, shown "dd-MM-yyyy", whose tooltip says what
// clicking it does.
QDateEdit *DatePicker(QWidget *parent, const char *name, const QString &toolTip);

} // namespace ui
