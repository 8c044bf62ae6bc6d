#pragma once

#include "ratesettings.h"

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// The rate chart as the chart screen edits it: one row per FAT value, one
// column per SNF (or CLR) value, the milk rate per litre in each cell. The
// axes come from the chart settings of Options; the cells from MilkRates.
// Everything here is widget-free, so the screen only shows and gathers.
namespace rates {

// An axis that cannot be walked: a setting missing, an interval that is not
// above 0 or too small to move the value after rounding, or more values than
// a chart can sensibly show. The message is for the operator.
class ChartAxisError : public std::runtime_error
{
public:
    explicit ChartAxisError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// More values than this on one axis are refused rather than built.
inline constexpr int MaxAxisValues = 1000;

// The values of one axis: from the minimum, while not above the maximum,
// each next value Round(value + interval, 1). So 8.0 to 9.0 by 0.5 gives
// 8, 8.5, 9; 8.0 by 0.25 gives 8, 8.2 (8.25 rounded half to even), ...
// A minimum above the maximum gives no values. Throws ChartAxisError for an
// axis that would never end or is too long; `name` ("Buffalo FAT") names
// the axis in its message.
QList<double> axisValues(const NumberSetting &minimum, const NumberSetting &maximum,
                         const NumberSetting &interval, const QString &name);

// The chart of one milk type as the grid shows it, every value as text:
// the FAT of each row and the SNF of each column as "0.00", each cell the
// rate as plain number text, or empty.
struct ChartGrid
{
    QString milkType;         // the stored word, "Buffalo" or "Cow"
    QStringList fat;          // rows
    QStringList snf;          // rate columns
    QList<QStringList> cells; // [row][column], one list per row

    int rowCount() const { return int(fat.size()); }
    int columnCount() const { return int(snf.size()); }
};

// The stored word of the chart screen's milk type list: 0 "Buffalo", 1 "Cow".
QString chartMilkType(int index);

// Builds the grid of a milk type ("Buffalo" or "Cow") from its axis
// settings in the first Options row, and fills each cell from the MilkRates
// row of that milk type, FAT and SNF. A cell without a row, or whose rate is
// 0 or Null, stays empty; of duplicate rows the first stored one counts.
// Throws ChartAxisError for unusable axis settings and platform::DbError.
ChartGrid readChart(const platform::Database &db, const QString &milkType);

// Replaces the milk type's chart in MilkRates by the grid: its rows are
// deleted and one row is written per cell, in row order and within a row in
// column order, with the numbers read from the texts (an empty cell stores
// 0). One transaction: on any failure nothing changes and the error is
// thrown (platform::DbError, or platform::RuntimeError for a number out of range).
void saveChart(const platform::Database &db, const ChartGrid &grid);

// Called after each grid row of an import with the rows done and the rows
// in all.
using RowProgress = std::function<void(int done, int total)>;

// Fills the grid's cells from the active sheet of a workbook (.xlsx or
// .xls), by position only: cell (row r, column c) from sheet row r + 2,
// column c + 2, so the sheet's first row and column (its axis labels) are
// never read or compared. Each cell becomes the number at the start of the
// sheet cell's text as plain number text; an empty sheet cell gives "0".
// Throws platform::workbook::WorkbookError when the file cannot be read,
// and platform::RuntimeError for a number out of range; rows filled before a failure
// keep their new values.
void importChart(const QString &path, ChartGrid &grid, const RowProgress &progress = {});

} // namespace rates
