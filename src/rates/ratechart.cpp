/*
 * Builds a milk type's rate chart as a grid of texts, fills that grid from a workbook and writes
 * it back to MilkRates. readChart walks both axes from the settings first, so unusable axis
 * settings stop it before the chart table is read, then places the stored rates by exact FAT and
 * SNF. importChart changes the cells of a grid whose axes already exist, and saveChart turns
 * captions and cells back into numbers. The grid is what passes between them: its captions become
 * the stored keys.
 */
#include "ratechart.h"

#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"

#include "platform/db/transaction.h"
#include "platform/workbook/workbook.h"

#include <map>
#include <utility>

namespace rates {

ChartAxisError::ChartAxisError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QList<double> axisValues(const NumberSetting &minimum, const NumberSetting &maximum,
                         const NumberSetting &interval, const QString &name)
{
    // A Null stops here, before the values are dereferenced; a minimum or maximum of 0 is a real
    // number and passes.
    if (!minimum || !maximum || !interval)
        throw ChartAxisError(QStringLiteral("The %1 axis of the rate chart is not set: enter its "
                                            "minimum, maximum and interval in the settings.")
                                 .arg(name));
    // Written as a negated comparison so that a NaN interval is refused along with 0 and negative
    // ones.
    if (!(*interval > 0))
        throw ChartAxisError(
            QStringLiteral("The %1 interval of the rate chart must be greater than 0.").arg(name));
    QList<double> values;
    for (double value = *minimum; value <= *maximum;) {
        // Tested before the append, so exactly 1000 values are allowed: 0 to 999 by 1 passes, 0 to
        // 1000 by 1 throws at the last value.
        if (values.size() == MaxAxisValues)
            throw ChartAxisError(QStringLiteral("The %1 axis of the rate chart would have more "
                                                "than %2 values: check its minimum, maximum and "
                                                "interval in the settings.")
                                     .arg(name)
                                     .arg(MaxAxisValues));
        values << value;
        // Rounding at each step keeps binary fractions from drifting, which the exact matching of
        // stored cells depends on. From 8, an interval of 0.06 moves to 8.1, while 0.04 rounds
        // back to 8 and is refused.
        const double next = numbers::roundHalfEven(value + *interval, 1);
        // Each step is rounded to one decimal, so an interval below the
        // rounding step can leave the value where it was for ever.
        if (!(next > value))
            throw ChartAxisError(QStringLiteral("The %1 interval of the rate chart is too small: "
                                                "each step must change the value in its first "
                                                "decimal.")
                                     .arg(name));
        value = next;
    }
    return values;
}

QString chartMilkType(int index)
{
    return index == 1 ? QStringLiteral("Cow") : QStringLiteral("Buffalo");
}

namespace {

struct AxisSettings
{
    NumberSetting min, max, interval;
};

using CellKey = std::pair<double, double>; // FAT, SNF

// Every stored cell of the milk type in one read (the index on milk type,
// FAT and SNF serves it), the first stored row of each cell kept, matched
// by the same exact equality a query per cell would use.
std::map<CellKey, QVariant> storedCells(const platform::Database &db, const QString &milkType)
{
    const platform::RecordSet rows =
        db.query(QStringLiteral("SELECT FAT, SNF, MilkRate FROM MilkRates WHERE milktype = ? "
                                "ORDER BY rowid"),
                 {milkType});
    std::map<CellKey, QVariant> cells;
    for (const QVariantList &row : rows.rows()) {
        if (row.at(0).isNull() || row.at(1).isNull())
            continue;
        // try_emplace leaves an existing key alone, so the first row wins even when its rate is
        // Null or 0 and a later duplicate has a rate.
        cells.try_emplace(CellKey{row.at(0).toDouble(), row.at(1).toDouble()}, row.at(2));
    }
    return cells;
}

} // namespace

ChartGrid readChart(const platform::Database &db, const QString &milkType)
{
    const RateSettings settings = RateSettings::read(db);
    const bool cow = milkType == QLatin1String("Cow");
    const AxisSettings snfAxis =
        cow ? AxisSettings{settings.CSNFMin, settings.CSNFMax, settings.CSNFInterval}
            : AxisSettings{settings.BSNFMin, settings.BSnfMax, settings.BSnfInterval};
    const AxisSettings fatAxis =
        cow ? AxisSettings{settings.CFatMin, settings.CFatMax, settings.CFatInterval}
            : AxisSettings{settings.BFatMin, settings.BFatMax, settings.BFatInterval};
    const QString kind = cow ? QStringLiteral("Cow") : QStringLiteral("Buffalo");
    const QList<double> snfValues =
        axisValues(snfAxis.min, snfAxis.max, snfAxis.interval, kind + QStringLiteral(" SNF"));
    const QList<double> fatValues =
        axisValues(fatAxis.min, fatAxis.max, fatAxis.interval, kind + QStringLiteral(" FAT"));

    ChartGrid grid;
    grid.milkType = milkType;
    // A column's SNF is the number its caption shows; a row's FAT is the
    // axis value itself.
    QList<double> columnSnf;
    for (double snf : snfValues) {
        grid.snf << numbers::formatFixed(snf, 2);
        columnSnf << numbers::valOf(grid.snf.last());
    }
    const std::map<CellKey, QVariant> stored = storedCells(db, milkType);
    for (double fat : fatValues) {
        grid.fat << numbers::formatFixed(fat, 2);
        QStringList row;
        row.reserve(columnSnf.size());
        for (double snf : columnSnf) {
            const auto found = stored.find(CellKey{fat, snf});
            // saveChart stores an empty cell as 0, so hiding 0 here brings a saved blank back as a
            // blank.
            const bool shown =
                found != stored.end() && !found->second.isNull() && found->second.toDouble() != 0;
            row << (shown ? numbers::plainNumber(found->second.toDouble()) : QString());
        }
        grid.cells << row;
    }
    return grid;
}

void saveChart(const platform::Database &db, const ChartGrid &grid)
{
    // Must open before the DELETE: an exception skips the commit, and the old chart stays.
    platform::WriteTransaction transaction(db);
    // Deletes by milk type alone, so stored cells outside the grid's axes go too, and a grid
    // without rows leaves the milk type with no chart.
    db.execute(QStringLiteral("DELETE FROM MilkRates WHERE milktype = ?"), {grid.milkType});
    platform::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO MilkRates (milktype, FAT, SNF, MilkRate) VALUES (?, ?, ?, ?)"));
    QList<double> columnSnf;
    for (const QString &snf : grid.snf)
        columnSnf << numbers::valOf(snf);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const double fat = numbers::valOf(grid.fat.at(r));
        // cells needs a list for each FAT row, but the list may be short: with three columns and
        // two texts, the third cell is stored as 0.
        const QStringList &row = grid.cells.at(r);
        for (int c = 0; c < grid.columnCount(); ++c)
            insert.execute({grid.milkType, fat, columnSnf.at(c),
                            c < row.size() ? numbers::valOf(row.at(c)) : 0.0});
    }
    transaction.commit();
}

namespace {

// A sheet cell as the number at the start of its text; empty, or a truth
// value, gives 0.
double sheetNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return numbers::checkedResult(value.toDouble());
    case QMetaType::QString:
        return numbers::valOf(value.toString());
    default:
        return 0;
    }
}

} // namespace

void importChart(const QString &path, ChartGrid &grid, const RowProgress &progress)
{
    // Opened before the grid is touched, so an unreadable file leaves the cells as they were.
    const platform::workbook::Workbook book = platform::workbook::Workbook::open(path);
    const platform::workbook::Sheet &sheet = book.activeSheet();
    const int rows = grid.rowCount();
    while (grid.cells.size() < rows)
        grid.cells << QStringList();
    for (int r = 0; r < rows; ++r) {
        QStringList &row = grid.cells[r];
        while (row.size() < grid.columnCount())
            row << QString();
        for (int c = 0; c < grid.columnCount(); ++c)
            row[c] = numbers::plainNumber(sheetNumber(sheet.cell(r + 2, c + 2)));
        if (progress)
            progress(r + 1, rows);
    }
}

} // namespace rates
