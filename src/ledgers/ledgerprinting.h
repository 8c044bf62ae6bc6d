#pragma once

#include "data/listcolumns.h"
#include "data/printing.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace data {
class Session;
}

// Where the prints of the ledger screens go, and what the ledger report
// prints.
namespace ledgers {

// The built-in ledger report, which the farmer's and the item's ledgers
// print through.
inline constexpr int LedgerReportNo = 10;

// What every row of a ledger print repeats beside its line.
struct LedgerSheet
{
    QString name;             // T16: the farmer's or the item's
    QString period;           // T17
    QStringList captions;     // T23 to T28, over the lines' columns; none on a slip
    QString opening;          // T8, after "Op. Bal. = "
    QString totalT4, totalT5; // T9 and T10: the totals of the lines' T4 and T5
    QString closing;          // T11
    bool letterhead = false;  // C1 to C9 from the company file; Null without
};

// Printing of target emptied and one row per line: the sheet, the line's
// cells and the cells every row adds (`more`). One transaction. Throws
// platform::DbError.
void ReplaceLedgerPrint(const platform::Database &target, const platform::Database &company,
                        const LedgerSheet &sheet, const QList<data::PrintRow> &lines,
                        const data::PrintRow &more = {});
// The same with each line's cells by its list's column table.
template <class Line>
void ReplaceLedgerPrint(const platform::Database &target, const platform::Database &company,
                        const LedgerSheet &sheet, const QList<data::LineColumn<Line>> &columns,
                        const QList<Line> &lines, const data::PrintRow &more = {})
{
    QList<data::PrintRow> cells;
    cells.reserve(lines.size());
    for (const Line &line : lines)
        cells << data::PrintCellsOf(columns, line);
    ReplaceLedgerPrint(target, company, sheet, cells, more);
}

enum class PrintRoad
{
    Viewer,  // the report viewer
    Printer, // the default printer, without a dialog
    // The report control when Options.OT19 is on (to the printer when OT4
    // is on, else its preview), otherwise the viewer.
    AsSet,
};

// A print of a ledger screen: a design file of the program folder
// ("Ledger.rpt") and a built-in report. With both, the file replaces the
// report when the program folder holds it; with the file alone, the file
// is used whether there or not (the viewer or the control says when it is
// missing); with the report alone, the report.
struct LedgerReport
{
    QString designFile{};
    int builtIn = 0;
};

// Has fill write its rows into Printing of the file the chosen design reads
// (Companies12.mdb for a design file, the company file for a built-in
// report), then sends them along the road; `of` names a print that goes to
// the printer (the farmer's code). Nothing is written or shown when the
// company list file cannot be opened (its box has been shown). Throws
// platform::DbError, and whatever fill throws (nothing is shown then).
void SendLedgerPrint(const data::Session &session, const LedgerReport &report, PrintRoad road,
                     const std::function<void(const platform::Database &target)> &fill,
                     const QString &of = {});

} // namespace ledgers
