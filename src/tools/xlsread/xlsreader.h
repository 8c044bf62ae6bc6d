#pragma once

#include "platform/workbook/xlswire_p.h"

namespace platform::workbook {

// What to read of the file.
struct XlsOptions
{
    // Only the sheet shown when the file opens, and its rows up to lastRow.
    bool activeSheetOnly = false;
    unsigned lastRow = 1048576;
    // A longer text in a cell refuses the file, as the `.xlsx` reader does.
    int maxCellChars = 32767;
};

// Reads the sheets of an `.xls` in this process. Throws WorkbookError with
// the operator's text when the file is not a readable workbook.
xlswire::Book readXls(const QString &path, const XlsOptions &options = {});

} // namespace platform::workbook
