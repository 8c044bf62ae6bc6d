#pragma once

#include "platform/db/database.h"

#include <QString>

#include <functional>

namespace data {
class Session;
}

// Where the prints of the ledger screens go.
namespace ledgers {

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
