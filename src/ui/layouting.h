#pragma once

#include "widgetsfwd.h"

#include <QList>

#include <cstddef>
#include <initializer_list>

namespace ui {

// A row, column or grid declared; see Row.
class DeclaredLayout
{
public:
    QLayout *layout() const { return m_layout; }
    // Without margins round it (as a list alone in its frame).
    DeclaredLayout &withoutMargins();
    DeclaredLayout &withMargins(int left, int top, int right, int bottom);
    // The gap between its items, in place of the style's.
    DeclaredLayout &withSpacing(int pixels);
    void attachTo(QWidget *form) const;

protected:
    explicit DeclaredLayout(QLayout *layout) : m_layout(layout) {}

private:
    QLayout *m_layout;
};

// The room left over in a row or column, taken in the given share.
struct Stretch
{
    int factor = 1;
};

// A gap of a fixed size in a row or column.
struct Space
{
    int pixels = 0;
};

// A widget or a nested layout that takes a share of the room left over in
// its row or column.
struct Grow
{
    Grow(QWidget *grower, int share = 1) : widget(grower), factor(share) {}
    Grow(const DeclaredLayout &grower, int share = 1) : layout(grower.layout()), factor(share) {}

    QWidget *widget = nullptr;
    QLayout *layout = nullptr;
    int factor = 1;
};

struct Span;

// One thing a declared form lays out: a widget, a nested row, column, grid
// or ready layout, a stretch or a gap. nullptr leaves a grid's cell empty.
class LayoutItem
{
public:
    LayoutItem(std::nullptr_t) {}
    LayoutItem(QWidget *widget) : m_widget(widget) {}
    LayoutItem(QLayout *layout) : m_layout(layout) {}
    LayoutItem(const DeclaredLayout &declared) : m_layout(declared.layout()) {}
    LayoutItem(Stretch stretch) : m_stretch(stretch.factor), m_isStretch(true) {}
    LayoutItem(Space space) : m_space(space.pixels) {}
    LayoutItem(Grow grow) : m_widget(grow.widget), m_layout(grow.layout), m_stretch(grow.factor) {}
    LayoutItem(const Span &span);

    // The grid columns the item takes.
    int columns() const { return m_columns; }

    void addTo(QBoxLayout *box) const;
    void addTo(QGridLayout *grid, int row, int column) const;

private:
    QWidget *m_widget = nullptr;
    QLayout *m_layout = nullptr;
    int m_stretch = 0;
    int m_space = 0;
    bool m_isStretch = false;
    int m_columns = 1;
};

// A grid cell that runs over more than one column; the row's next cell
// stands after it.
struct Span
{
    LayoutItem item;
    int columns = 1;
};

// A form declared as it stands, as nested rows and columns:
//     ui::Column{
//         ui::Row{lblCode, txtCode, ui::Stretch{}, cmdOK},
//         ui::Grow{LV1},
//     }.attachTo(this);
// Each declaration makes its layout at once; the outermost is attached to
// the form, which then owns every widget and layout in it. The widgets keep
// the order in which they were made (and so their tab order).
class Row : public DeclaredLayout
{
public:
    Row(std::initializer_list<LayoutItem> items);
};

class Column : public DeclaredLayout
{
public:
    Column(std::initializer_list<LayoutItem> items);
};

// Cells in rows; each row fills its cells from the left.
class Grid : public DeclaredLayout
{
public:
    Grid(std::initializer_list<std::initializer_list<LayoutItem>> rows);
    explicit Grid(const QList<QList<LayoutItem>> &rows);

    // The columns that take the room left over, in equal shares.
    Grid &stretchColumns(std::initializer_list<int> columns);
};

} // namespace ui
