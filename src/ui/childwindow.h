#pragma once

#include "widgetsfwd.h"

namespace ui {

// Puts a screen into the main window's area as a child window, or brings its
// window to the front when it already has one. The window:
// - stands where the screen asks (Screen::placement), else at the top-left
//   corner, the same every time, and always wholly inside the area;
// - is as big as the screen wants but never bigger than the area; a screen
//   taller or wider than that scrolls, and keeps the box with the focus in
//   view;
// - carries the screen's title, asks the screen when it is closed (the
//   screen may refuse), and closes when the screen closes itself.
QMdiSubWindow *showInArea(QMdiArea *area, QWidget *screen);

// The screen a child window holds; nullptr when none.
QWidget *screenIn(const QMdiSubWindow *frame);

} // namespace ui
