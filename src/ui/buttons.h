#pragma once

#include "widgetsfwd.h"

#include <QString>

#include <initializer_list>

namespace ui {

// A button whose object name is the control's name.
QPushButton *NamedButton(QWidget *parent, const char *name, const QString &caption);
// The buttons side by side.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons);

} // namespace ui
