#pragma once

#include "widgetsfwd.h"

#include <QList>
#include <QStringList>

// Lists of farmers ticked one by one before a run over the ticked ones:
// a row of texts per farmer with its tick in the first column.
namespace ui {

// Adds the rows unticked, the given columns aligned right.
void AddTickableRows(QTreeWidget *list, const QList<QStringList> &rows,
                     const QList<int> &rightAligned);
// Ticks or unticks every row.
void TickAll(QTreeWidget *list, bool ticked);
bool IsTicked(const QTreeWidget *list, int row);

} // namespace ui
