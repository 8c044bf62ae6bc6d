#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Writing `.xlsx` workbooks (libxlsxwriter). Rows and columns count from 1,
// as the reader and the spreadsheet show them. Nothing reaches the disk until
// close(): the file is written under a temporary name in the target folder
// and renamed into place only when it is complete, so a failed export never
// leaves a half file where an earlier one was.
//
// A write that cannot be done (a bad place, a text over the cell limit, an
// unusable sheet name) is remembered, and close() then fails with its text;
// callers check once, at the end.
namespace platform::workbook {

class WorkbookWriter
{
public:
    explicit WorkbookWriter(const QString &path);
    // Discards the workbook and removes what it wrote if close() was not
    // called.
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Adds a sheet and gives its index, counted from 0. An empty name gives
    // the spreadsheet's default ("Sheet1", ...). Gives -1 for a name the
    // spreadsheet does not take (too long, a used name, one of []:*?/\).
    int addSheet(const QString &name = QString());
    // The sheet shown when the workbook opens; the first one unless set.
    void setActiveSheet(int sheet);

    void writeText(int sheet, int row, int column, const QString &text);
    void writeNumber(int sheet, int row, int column, double value);
    // A date cell: the date's serial number shown as a date (dd-mm-yyyy).
    void writeDate(int sheet, int row, int column, const QDate &date);
    void writeBool(int sheet, int row, int column, bool value);
    // By the value's type: text, a number, a date, a truth value; a null or
    // invalid value leaves the cell empty.
    void writeValue(int sheet, int row, int column, const QVariant &value);
    // Texts in bold from column 1 on.
    void writeHeaderRow(int sheet, int row, const QStringList &titles);

    // Width in characters of the default font, as the spreadsheet counts it.
    void setColumnWidth(int sheet, int column, double width);
    // Sets every column written so far as wide as its widest value.
    void fitColumns(int sheet);

    // Writes the file. False, with errorString() set, when it could not be
    // written or an earlier write failed; an earlier file at the path is then
    // left as it was.
    bool close();
    QString errorString() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::workbook
