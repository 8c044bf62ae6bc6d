#pragma once

#include "milkregister.h"

#include "platform/db/database.h"
#include "platform/db/filecopy.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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
    int read = 0;   // data rows found
    int stored = 0; // entries stored
    // Rows refused by the reading pass; when there are any, nothing is
    // stored at all, so the corrected sheet can be imported whole.
    QList<ImportProblem> refused;
    // Rows whose storing failed (each rolled back on its own).
    QList<ImportProblem> failed;
};

// Reads the active sheet at path: data rows from row 2 up to the first row
// whose column 1 is empty. The reading pass checks every row before
// anything is written: a date (a text read day first, or a date cell), the
// numbers of columns 4 and 7 to 18 (an empty cell is 0), a whole code above
// 0 and a name; a code stored under another name is a conflict, never a
// second farmer with that code. Then each row is stored as a new milk
// purchase as it stands, its new farmer (a code not yet stored) with it, in
// one transaction per row; a farmer new to the file is added once.
MilkImport ImportMilkWorkbook(const platform::Database &db, const QString &path,
                              const QDateTime &now, const platform::Progress &progress = {});

// What the operator is told after an import.
QString ImportResultText(const MilkImport &result);

} // namespace registers
