#pragma once

#include "data/options.h"
#include "ui/widgetsfwd.h"

#include <QString>
#include <QVariantMap>

// How the settings screen shows a column of the Options row in its control
// and what it stores from it: the settings catalogue's rule of the column.
namespace settings {

struct OptionBinding
{
    QWidget *widget;
    QString column;
    data::OptionControl rule;
};

// Shows the column's value in the control: a ticked box for a flag that is
// on, a number as a number box shows it, a list's entry spelled as stored
// (as meant, where a Null means an entry). A language list is left to the
// language pack's list, but for the stored language it selects.
void ShowSetting(const OptionBinding &control, const data::Options &options);
// Adds what the control stores to values; a list that stores nothing while
// no entry is chosen adds nothing then.
void StoreSetting(const OptionBinding &control, QVariantMap &values);

} // namespace settings
