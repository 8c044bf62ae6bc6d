#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

// Reading spreadsheet workbooks: `.xlsx` (our own reader on libzip and
// QXmlStreamReader) and the older `.xls` (libfreexl, run in the program
// xlsread of the program folder, since it can read past its memory on a
// damaged file). Both give the same
// model: a workbook of named sheets, one of them active, each a sparse grid of
// cells counted from 1 as the spreadsheet shows them. A cell holds a QString,
// a double or a bool, or nothing (an invalid QVariant) when it is empty.
// Dates are not told apart from numbers: a date cell holds its serial number,
// which toDate() turns into a QDate by the workbook's date system.
namespace platform::workbook {

// A file that cannot be read as a workbook. The message is for the operator
// ("The file is not a workbook.").
class WorkbookError : public std::runtime_error
{
public:
    explicit WorkbookError(const QString &message);
    QString message() const;
};

// What the reader takes in at most. A zip part that unpacks to more than
// maxPartBytes is refused rather than read, so a small file that unpacks to
// gigabytes (a zip bomb) fails quickly with a clear message.
struct ReadLimits
{
    qint64 maxPartBytes = 200LL * 1024 * 1024;
};

// How `.xls` files are read: the xlsread program, given a time and a size of
// output before it counts as stuck on a damaged file.
struct XlsReader
{
    QString program; // empty: xlsread beside the running executable
    int timeoutMs = 60 * 1000;
    qint64 maxOutputBytes = 512LL * 1024 * 1024;
};
// For the tests, whose executables are not in the program folder, and for
// the time-out; a default XlsReader restores the normal one.
void setXlsReader(const XlsReader &reader);
XlsReader xlsReader();

class Sheet
{
public:
    QString name() const { return m_name; }
    // The last row and the last column that hold a value; 0 for an empty sheet.
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    // The value at row and column (from 1); invalid when the cell is empty or
    // lies outside the sheet.
    QVariant cell(int row, int column) const;

private:
    friend class SheetBuilder;
    struct Cell
    {
        int column;
        QVariant value;
    };
    struct Row
    {
        int number;
        std::vector<Cell> cells; // by column
    };

    QString m_name;
    std::vector<Row> m_rows; // by row number
    int m_rowCount = 0;
    int m_columnCount = 0;
};

class Workbook
{
public:
    enum class Format
    {
        Xlsx,
        Xls,
    };

    // Reads the whole workbook at `path`. The format is told by the file's
    // content (a zip or an OLE compound file), not by its extension. Throws
    // WorkbookError when the file cannot be read, is not a workbook, is
    // damaged, has no sheet or is over the limits.
    static Workbook open(const QString &path, const ReadLimits &limits = {});

    Format format() const { return m_format; }
    int sheetCount() const { return int(m_sheets.size()); }
    // Sheets are counted from 0 in the workbook's order; throws WorkbookError
    // for an index that is not there.
    const Sheet &sheet(int index) const;
    // The sheet of that name (letter case ignored, as the spreadsheet does),
    // or nullptr.
    const Sheet *sheet(const QString &name) const;
    // The sheet that is shown when the workbook opens.
    int activeSheetIndex() const { return m_activeSheet; }
    const Sheet &activeSheet() const { return sheet(m_activeSheet); }

    // True when the workbook counts dates from 1904 rather than 1900.
    bool uses1904Dates() const { return m_date1904; }
    QDate toDate(double serial) const;

private:
    friend class WorkbookBuilder;
    Format m_format = Format::Xlsx;
    std::vector<Sheet> m_sheets;
    int m_activeSheet = 0;
    bool m_date1904 = false;
};

// The calendar day of a spreadsheet date serial; any time of day (the
// fraction) is dropped. In the 1900 system serial 1 is 1 January 1900 and
// serial 60 is the 29 February 1900 the spreadsheet counts but the calendar
// does not have; in the 1904 system serial 0 is 1 January 1904. Gives an
// invalid QDate for serials that name no day (60 of 1900, below the first
// day, past 31 December 9999, not finite).
QDate dateFromSerial(double serial, bool date1904 = false);
// The serial of a calendar day; the reverse of dateFromSerial.
double serialFromDate(const QDate &date, bool date1904 = false);

} // namespace platform::workbook
