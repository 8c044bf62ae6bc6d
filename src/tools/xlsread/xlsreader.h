#pragma once

#include "platform/workbook/xlswire_p.h"

namespace platform::workbook {

// Reads every sheet of an `.xls` in this process. Throws WorkbookError with
// the operator's text when the file is not a readable workbook.
xlswire::Book readXls(const QString &path);

} // namespace platform::workbook
