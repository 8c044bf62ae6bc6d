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

// Walks the cells of a finished sheet, row by row, for a stream over it.
class SheetRows
{
public:
    explicit SheetRows(const Sheet &sheet) : m_sheet(sheet) {}
    bool next(int &row, int &column, QVariant &value);
    // Whole percent of the rows walked.
    int percentWalked() const;

private:
    const Sheet &m_sheet;
    size_t m_row = 0;
    size_t m_cell = 0;
};

Workbook readXlsx(const QString &path, const ReadLimits &limits);
// The cells of the active sheet of an `.xlsx`, read as they are asked for,
// up to the row lastRow.
std::unique_ptr<SheetStream::Source> openXlsxActiveSheet(const QString &path,
                                                         const ReadLimits &limits, int lastRow);

// Reads an `.xls` through the xlsread program (xlsprocess.cpp): every sheet,
// or only the active one and its rows up to lastRow.
struct XlsScope
{
    bool activeSheetOnly = false;
    int lastRow = MaxSheetRows;
};
Workbook readXlsInHelper(const QString &path, const ReadLimits &limits, const XlsScope &scope = {});
// The sheet an `.xls` was showing when it was saved, from 0; 0 when unknown.
int xlsSavedActiveSheet(const QString &path);

} // namespace platform::workbook
