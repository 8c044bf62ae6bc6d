#pragma once

#include "milkregister.h"

#include "platform/db/database.h"
#include "platform/db/filecopy.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The milk purchase workbook: the lines of the purchase register written
// to an `.xlsx` of 18 columns under a heading row, and such a workbook (or
// an `.xls` of the same layout) read back as new milk purchases. Workbook
// files that cannot be read or written throw
// platform::workbook::WorkbookError; engine failures platform::DbError.
namespace registers {

// The headings of the 18 columns, in order.
const QStringList &MilkWorkbookHeadings();

// Writes the lines, in their order, to a new workbook at path (written
// whole or not at all). The date is the text dd-MM-yyyy, the shift and milk
// type their letters as the list shows them, the figures numbers (a Null an
// empty cell).
void ExportMilkWorkbook(const QList<RegisterLine> &lines, const QString &path,
                        const platform::Progress &progress = {});

// A sheet row (from 1) that was not stored, and why.
struct ImportProblem
{
    int row = 0;
    QString reason;
};

struct MilkImport
{
    int read = 0;    // data rows found
    int stored = 0;  // entries stored
    int skipped = 0; // rows left out as stored already
    // Rows refused by the reading pass; when there are any, nothing is
    // stored at all, so the corrected sheet can be imported whole.
    QList<ImportProblem> refused;
    // Rows whose storing failed (each rolled back on its own).
    QList<ImportProblem> failed;
};

// The rows of a sheet that passed the reading pass, as they will be stored.
struct MilkSheetRows;

// A sheet read and checked, nothing stored yet.
struct MilkSheet
{
    int read = 0; // data rows found
    QList<ImportProblem> refused;
    // Rows whose entry is stored already: a stored milk purchase of the same
    // date, shift, number, farmer and litres, each stored entry matched by
    // one row at most (a sheet imported again after an import was cut off).
    int alreadyStored = 0;
    std::shared_ptr<const MilkSheetRows> rows;
};

// Reads the active sheet at path: data rows from row 2 up to the first row
// whose column 1 is empty. The reading pass checks every row before
// anything is written: a date (a text read day first, or a date cell), the
// numbers of columns 4 and 7 to 18 (an empty cell is 0; NaN and infinity
// are no number), a whole code above 0 and a name; a code stored under
// another name is a conflict, never a second farmer with that code. Then
// the rows already stored are counted, each by an index seek.
MilkSheet ReadMilkWorkbook(const platform::Database &db, const QString &path,
                           const platform::Progress &progress = {});

// Stores the rows of a sheet without refused rows, leaving out those stored
// already: each as a new milk purchase as it stands, its new farmer (a code
// not yet stored) with it; a farmer new to the file is added once. A row
// that fails is left out on its own. A sheet with refused rows stores
// nothing.
MilkImport StoreMilkSheet(const platform::Database &db, const MilkSheet &sheet,
                          const QDateTime &now, const platform::Progress &progress = {});

// Both in one go, with no question between: the rows stored already are
// left out.
MilkImport ImportMilkWorkbook(const platform::Database &db, const QString &path,
                              const QDateTime &now);

// The question before a sheet whose rows are partly stored already is
// imported: Yes leaves those rows out, No imports nothing.
QString AlreadyStoredQuestion(const MilkSheet &sheet);

// What the operator is told after an import.
QString ImportResultText(const MilkImport &result);

} // namespace registers
