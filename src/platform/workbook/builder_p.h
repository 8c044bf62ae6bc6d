#pragma once

#include "platform/workbook/workbook.h"

// Shared by the readers: they fill sheets cell by cell and hand the finished
// sheets to one Workbook.
namespace platform::workbook {

class SheetBuilder
{
public:
    explicit SheetBuilder(const QString &name);
    // Row and column from 1. A later value for the same cell replaces an
    // earlier one; cells may come in any order, though in order is quickest.
    void set(int row, int column, const QVariant &value);
    Sheet finish();

private:
    Sheet m_sheet;
    bool m_inOrder = true;
};

class WorkbookBuilder
{
public:
    static Workbook make(Workbook::Format format, std::vector<Sheet> sheets, int activeSheet,
                         bool date1904);
};

Workbook readXlsx(const QString &path, const ReadLimits &limits);
// Reads an `.xls` through the xlsread program (xlsprocess.cpp).
Workbook readXlsInHelper(const QString &path);
// The sheet an `.xls` was showing when it was saved, from 0; 0 when unknown.
int xlsSavedActiveSheet(const QString &path);

} // namespace platform::workbook
