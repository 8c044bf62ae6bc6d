#pragma once

#include "platform/db/database.h"
#include "platform/db/filecopy.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The farmer workbook without a screen: every Account row written to an
// `.xlsx`, and such a workbook (or an `.xls` of the same layout) read back
// into Account. Column 1 to 22 carry a heading in row 1, column 23 the
// AccountID without one; each later row is one farmer.
//
// Both run on the connection they are given, which may be one the caller
// opened on a worker thread. Engine failures throw platform::DbError, and a
// file that cannot be read or written platform::workbook::WorkbookError.
namespace masters {

// The headings of columns 1 to 22, in order.
const QStringList &FarmerWorkbookHeadings();

// Writes every Account row, ordered by AccountName, to a new workbook at
// path (written whole or not at all). Progress in whole percent.
void ExportFarmerWorkbook(const platform::Database &db, const QString &path,
                          const platform::Progress &progress = {});

// What the operator's position may do with farmers: the "Add" and
// "Modify" rights of "Farmer Masters", as the farmer screen asks them.
struct FarmerRights
{
    bool add = false;
    bool modify = false;
};

// The longest text an import stores in a text column of Account; the
// photo path (a memo) is bounded only by the workbook's own cell limit.
constexpr int FarmerTextLimit = 255;

struct FarmerImport
{
    int stored = 0; // rows added or updated
    // Sheet rows (from 1) left out, by reason. A code that reads as no
    // number (or 0) would store a farmer the farmer screen refuses; a
    // column 23 that names one farmer while the code belongs to another
    // would overwrite that other farmer with the first one's data.
    std::vector<int> codeNotNumber;
    std::vector<int> codeOfOtherFarmer;
    // A text longer than FarmerTextLimit, and rows the rights refuse: a new
    // farmer without "Add", a stored one without "Modify".
    std::vector<int> textTooLong;
    std::vector<int> addRefused;
    std::vector<int> modifyRefused;
};

// Reads the active sheet of the workbook at path into Account: at most
// `passes` rows from row 2 on, ending at the first row whose column 1 is
// empty. The sheet is read as a stream, no further than the rows it
// imports. A row is matched to a stored farmer by AccountID (column 23) and
// code together, else by code alone, and updates it; an unmatched row adds
// a farmer with the largest AccountID plus 1. The code is stored as the
// number it was matched by; Batti is set to 0 on every row written; then
// the Nulls of Account get their defaults. All in one transaction: when
// anything fails or the reading is cancelled, Account is left as it was.
//
// Refused before anything is written: a file that is not a workbook, a
// workbook without a sheet, and a sheet whose row 1 does not carry the
// headings (WorkbookError with the operator's text). `cancelled` is asked
// as the reading goes on; once true, the import throws
// platform::workbook::WorkbookCancelled.
FarmerImport ImportFarmerWorkbook(const platform::Database &db, const QString &path, qint64 passes,
                                  const FarmerRights &rights,
                                  const platform::Progress &progress = {},
                                  const std::function<bool()> &cancelled = {});

// The number of rows to import typed by the operator: its number value
// with any fraction dropped (2.5 gives 2); 0 when it reads as no number or
// as less than 1.
qint64 ImportPasses(const QString &countText);

// The minutes the import is expected to take at 100 rows a second, to two
// decimals without trailing zeros (600 gives "0.1", 30 gives "0.01").
QString ImportEstimate(qint64 passes);

// The message after an import: the count stored, " of ", the count as it
// was typed, " records successfully fetched", then the rows left out and
// why.
QString ImportResultText(const FarmerImport &result, const QString &countText);

} // namespace masters
