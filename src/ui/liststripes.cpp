/*
 * Marks every second row of a list by swapping the list's item delegate. A list with rows gets a
 * new StripeDelegate; an empty one gets a plain delegate back if it had stripes, and otherwise
 * keeps its own. The choice is made at the call, so a list filled later needs another call.
 */
#include "liststripes.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace modVoucherModify {

namespace {

// Draws the row lines of StripeListView.
class StripeDelegate : public QStyledItemDelegate
{
public:
    StripeDelegate(bool stripe, QColor colour, QObject *parent)
        : QStyledItemDelegate(parent), m_stripe(stripe), m_colour(colour)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Rows count from 0, so rows 0, 2 and 4 are marked, beginning with the first.
        const bool second = index.row() % 2 == 0;
        // The shade goes under the cell's text, so it is painted before the base class draws; the
        // line comes after, so that no cell background covers it.
        if (m_stripe && second)
            painter->fillRect(option.rect, m_colour);
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_stripe && second) {
            // The view goes on using this painter for other cells, so the pen must be put back.
            painter->save();
            painter->setPen(m_colour);
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->restore();
        }
    }

private:
    bool m_stripe;
    QColor m_colour;
};

} // namespace

void StripeListView(QAbstractItemView *list, bool stripe, const QColor &colour)
{
    if (!list)
        return;
    QAbstractItemDelegate *old = list->itemDelegate();
    const bool empty = !list->model() || list->model()->rowCount() == 0;
    QAbstractItemDelegate *next = nullptr;
    if (!empty) {
        const QColor lineColour =
            colour.isValid() ? colour : list->palette().color(QPalette::AlternateBase).darker(110);
        next = new StripeDelegate(stripe, lineColour, list);
    } else if (dynamic_cast<StripeDelegate *>(old)) {
        next = new QStyledItemDelegate(list);
    }
    if (next) {
        list->setItemDelegate(next);
        // setItemDelegate does not delete the delegate it replaces. Only a StripeDelegate is
        // removed, as another one may belong to someone else.
        if (dynamic_cast<StripeDelegate *>(old))
            old->deleteLater();
    }
    list->viewport()->update();
}

} // namespace modVoucherModify
