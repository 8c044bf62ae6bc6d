#pragma once

#include "platform/workbook/workbook.h"

#include <QVariantMap>

namespace workbooktest {

// Describes how the sheet's cells differ from the expected ones, keyed by
// place ("B2"); an invalid expected value means an empty cell. A cell must
// match in type as well as value. Empty when all match.
QString cellMismatches(const platform::workbook::Sheet &sheet, const QVariantMap &expected);

} // namespace workbooktest
