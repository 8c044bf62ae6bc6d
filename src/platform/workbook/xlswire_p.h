#pragma once

#include "platform/workbook/workbook.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

// What the `.xls` reading program (xlsread) writes to its standard output and
// the workbook layer reads back. The reading runs in a process of its own so
// that a damaged file can at worst end that process, never the program.
//
// The form is length-prefixed and little-endian: "OXLS", a version byte, a
// status byte (0 a workbook, 1 an error text); then either the text, or the
// date system, the active sheet and the sheets, each a name and its cells
// (row, column, a type byte and a double or a text); and "END." last. Texts
// are a 32-bit byte count and UTF-8.
namespace platform::workbook::xlswire {

struct Cell
{
    qint32 row = 0;    // from 1
    qint32 column = 0; // from 1
    QVariant value;    // a double or a QString
};

struct SheetCells
{
    QString name;
    std::vector<Cell> cells;
};

struct Book
{
    bool date1904 = false;
    qint32 activeSheet = 0;
    std::vector<SheetCells> sheets;
};

QByteArray encode(const Book &book);
QByteArray encodeError(const QString &message);

// The workbook the bytes carry. Throws WorkbookError: with the carried text
// for an error, with the damaged text for anything that does not read as
// the form above (cut short, counts past the end, cells out of range, bytes
// left over).
Workbook decode(const QByteArray &bytes);

} // namespace platform::workbook::xlswire
