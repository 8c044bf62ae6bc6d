/*
 * Turns nested declarations into Qt layouts. Each Row, Column or Grid builds its layout in its
 * constructor by letting every LayoutItem add itself, so inner layouts are ready before the outer
 * one takes them in. DeclaredLayout holds a bare pointer and deletes nothing: a layout has no
 * owner until it is added to another or attached to a form, and copies of a declaration share one
 * layout.
 */
#include "layouting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

template <class Box> Box *boxOf(std::initializer_list<LayoutItem> items)
{
    auto *box = new Box;
    for (const LayoutItem &item : items)
        item.addTo(box);
    return box;
}

QGridLayout *gridOf(const QList<QList<LayoutItem>> &rows)
{
    auto *grid = new QGridLayout;
    for (int row = 0; row < rows.size(); ++row) {
        int column = 0;
        // The row {a, Span{b, 2}, c} puts a in column 0, b in 1 and 2, and c in 3. An item that
        // adds nothing still uses up its column.
        for (const LayoutItem &item : rows.at(row)) {
            item.addTo(grid, row, column);
            column += item.columns();
        }
    }
    return grid;
}

} // namespace

DeclaredLayout &DeclaredLayout::withoutMargins()
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    return *this;
}

DeclaredLayout &DeclaredLayout::withMargins(int left, int top, int right, int bottom)
{
    m_layout->setContentsMargins(left, top, right, bottom);
    return *this;
}

DeclaredLayout &DeclaredLayout::withSpacing(int pixels)
{
    m_layout->setSpacing(pixels);
    return *this;
}

void DeclaredLayout::attachTo(QWidget *form) const
{
    // The form must not have a layout yet, as Qt refuses a second one.
    form->setLayout(m_layout);
}

LayoutItem::LayoutItem(const Span &span) : LayoutItem(span.item)
{
    // A count of 0 or less becomes 1, so gridOf moves on after each cell and no two cells of a row
    // start in the same column.
    m_columns = std::max(1, span.columns);
}

void LayoutItem::addTo(QBoxLayout *box) const
{
    // At most one branch runs. The m_isStretch flag tells Stretch{0} from an empty item, whose
    // m_stretch is 0 as well.
    if (m_widget)
        box->addWidget(m_widget, m_stretch);
    else if (m_layout)
        box->addLayout(m_layout, m_stretch);
    else if (m_isStretch)
        box->addStretch(m_stretch);
    else if (m_space > 0)
        box->addSpacing(m_space);
}

void LayoutItem::addTo(QGridLayout *grid, int row, int column) const
{
    // A Stretch or Space leaves its cell empty here, and a Grow's share is not used; in a grid,
    // stretchColumns gives out the spare room.
    if (m_widget)
        grid->addWidget(m_widget, row, column, 1, m_columns);
    else if (m_layout)
        grid->addLayout(m_layout, row, column, 1, m_columns);
}

Row::Row(std::initializer_list<LayoutItem> items) : DeclaredLayout(boxOf<QHBoxLayout>(items)) {}

Column::Column(std::initializer_list<LayoutItem> items) : DeclaredLayout(boxOf<QVBoxLayout>(items))
{
}

Grid::Grid(std::initializer_list<std::initializer_list<LayoutItem>> rows)
    : DeclaredLayout(gridOf([&] {
          QList<QList<LayoutItem>> cells;
          for (const auto &row : rows)
              cells.append(QList<LayoutItem>(row));
          return cells;
      }()))
{
}

Grid::Grid(const QList<QList<LayoutItem>> &rows) : DeclaredLayout(gridOf(rows)) {}

Grid &Grid::stretchColumns(std::initializer_list<int> columns)
{
    // The cast holds because both constructors pass on a layout made by gridOf.
    auto *grid = static_cast<QGridLayout *>(layout());
    for (int column : columns)
        grid->setColumnStretch(column, 1);
    return *this;
}

} // namespace ui
