/*
 * Keeps each row's tick as the check state of column 0 of a top-level item, which the functions
 * here set, change and read back.
 */
#include "tickedlist.h"

#include <QTreeWidget>

namespace ui {

void AddTickableRows(QTreeWidget *list, const QList<QStringList> &rows,
                     const QList<int> &rightAligned)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &texts : rows) {
        auto *item = new QTreeWidgetItem(texts);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A check box appears only once the item has a check state; the flag alone would not show
        // one.
        item->setCheckState(0, Qt::Unchecked);
        for (int c : rightAligned)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    list->addTopLevelItems(items);
}

void TickAll(QTreeWidget *list, bool ticked)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

bool IsTicked(const QTreeWidget *list, int row)
{
    // The row must exist, since topLevelItem gives null for an index out of range.
    return list->topLevelItem(row)->checkState(0) == Qt::Checked;
}

} // namespace ui
