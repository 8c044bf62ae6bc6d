#pragma once

#include "ui/widgetsfwd.h"

#include <QFormLayout>

#include <initializer_list>
#include <utility>

// What the company creation and the change of year forms are made of.
namespace company {

// A date of a financial year, picked from a calendar ("dd-MM-yyyy").
QDateEdit *YearDateBox(QWidget *parent, const char *name);

// A form of captioned rows, in order; a row without a caption takes the
// whole width.
QFormLayout *CaptionedForm(std::initializer_list<std::pair<const char *, QWidget *>> rows);

} // namespace company
