#pragma once

#include "data/printing.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <Qt>

// A list's columns as one table: each row says everything of one column, so
// that a column is added, moved or dropped in one place and the screen, its
// print and its workbook cannot disagree on what stands where.
namespace data {

template <class Line> struct LineColumn
{
    const char *heading;
    int width; // on the screen, in pixels; 0: hidden, its cells still filled
    Qt::Alignment alignment;
    QString (*text)(const Line &line); // the cell's text of a line
    const char *printSlot = nullptr;   // the Printing column it fills; none: nullptr
    // What a line prints in the slot where it keeps more than its text
    // shows (a figure as stored, listed to the paisa); nullptr: the text.
    QVariant (*printValue)(const Line &line) = nullptr;
};

template <class Line> QStringList Headings(const QList<LineColumn<Line>> &columns)
{
    QStringList headings;
    headings.reserve(columns.size());
    for (const LineColumn<Line> &column : columns)
        headings << QLatin1String(column.heading);
    return headings;
}

template <class Line> QStringList Texts(const QList<LineColumn<Line>> &columns, const Line &line)
{
    QStringList texts;
    texts.reserve(columns.size());
    for (const LineColumn<Line> &column : columns)
        texts << column.text(line);
    return texts;
}

// The position of the column that fills the Printing column slot; -1 when
// none does.
template <class Line> int ColumnOfSlot(const QList<LineColumn<Line>> &columns, const char *slot)
{
    for (int c = 0; c < columns.size(); ++c) {
        const char *own = columns.at(c).printSlot;
        if (own && QLatin1String(own).compare(QLatin1String(slot), Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// The text of a listed row in the column that fills slot (empty without one).
template <class Line>
QString SlotText(const QList<LineColumn<Line>> &columns, const QStringList &texts, const char *slot)
{
    return texts.value(ColumnOfSlot(columns, slot));
}

// The print cells of a listed row (its texts in the columns' order): every
// column with a slot fills it with the row's text there.
template <class Line>
PrintRow PrintCellsOf(const QList<LineColumn<Line>> &columns, const QStringList &texts)
{
    PrintRow cells;
    for (int c = 0; c < columns.size(); ++c) {
        if (const char *slot = columns.at(c).printSlot)
            cells.addShown(slot, texts.value(c));
    }
    return cells;
}

// The print cells of a line itself, where no list shows it: every column
// with a slot fills it with the line's print value, or else its text.
template <class Line>
PrintRow PrintCellsOf(const QList<LineColumn<Line>> &columns, const Line &line)
{
    PrintRow cells;
    for (const LineColumn<Line> &column : columns) {
        if (!column.printSlot)
            continue;
        if (column.printValue)
            cells.add(column.printSlot, column.printValue(line));
        else
            cells.addShown(column.printSlot, column.text(line));
    }
    return cells;
}

} // namespace data
