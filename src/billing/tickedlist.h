#pragma once

#include <QList>
#include <QStringList>

class QTreeWidget;

// The lists of farmers that the bill run and the commission entry tick:
// a row of texts per farmer with its tick in the first column, each text
// aligned as its column's heading.
namespace billing {

// Fills the list anew with the rows, none of them ticked.
void FillTickedList(QTreeWidget *list, const QList<QStringList> &rows);
// Ticks or clears every row.
void TickEveryRow(QTreeWidget *list, bool ticked);
bool IsTicked(const QTreeWidget *list, int row);

} // namespace billing
