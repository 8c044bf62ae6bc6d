#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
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

// The largest sheet the spreadsheet programs make.
constexpr int MaxSheetRows = 1048576;
constexpr int MaxSheetColumns = 16384;

// A file that cannot be read as a workbook. The message is for the operator
// ("The file is not a workbook.").
class WorkbookError : public std::runtime_error
{
public:
    explicit WorkbookError(const QString &message);
    QString message() const;
};

// The reading was stopped by the operator (ReadLimits::cancelled).
class WorkbookCancelled : public WorkbookError
{
public:
    WorkbookCancelled();
};

// What the reader takes in at most. A small file can unpack to gigabytes (a
// zip bomb) or name the same text a million times; such a file is refused
// with a clear message as soon as it passes a limit, rather than read.
struct ReadLimits
{
    // What one zip part may unpack to, and all parts read together.
    qint64 maxPartBytes = 200LL * 1024 * 1024;
    qint64 maxTotalBytes = 512LL * 1024 * 1024;
    // The longest text of a cell: no spreadsheet program makes a longer one.
    int maxCellChars = 32767;
    // Asked again and again while the reading goes on (from the thread that
    // reads); once it answers true the reading stops with WorkbookCancelled.
    std::function<bool()> cancelled;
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
    friend class SheetRows;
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

// One row of a sheet as SheetStream gives it.
class SheetRow
{
public:
    int number() const { return m_number; } // from 1
    // The value in that column (from 1); invalid when the cell is empty.
    QVariant cell(int column) const;

private:
    friend class SheetStream;
    int m_number = 0;
    std::vector<std::pair<int, QVariant>> m_cells; // by column
};

// The active sheet of a workbook read row by row from the top, for files
// far larger than the rows wanted: only the active sheet is read, and only
// as far as the rows asked for, so the memory taken does not grow with the
// sheet. Opening reads the workbook's sheet list; the cells are read by
// next(). Both throw WorkbookError as Workbook::open does (the limits apply
// to what is read), and WorkbookCancelled when the reading is cancelled.
class SheetStream
{
public:
    // No row past lastRow is read.
    static SheetStream openActive(const QString &path, const ReadLimits &limits = {},
                                  int lastRow = MaxSheetRows);
    SheetStream(SheetStream &&) noexcept;
    SheetStream &operator=(SheetStream &&) noexcept;
    ~SheetStream();

    QString sheetName() const;
    bool uses1904Dates() const;

    // The next row that holds a value, in ascending order; false after the
    // last one (or past lastRow). Rows that hold nothing are not given.
    // A sheet whose rows are out of order is refused as damaged.
    bool next(SheetRow &row);

    // How much of the sheet has been read, in whole percent: an estimate
    // for a progress bar.
    int percentRead() const;

    // Where the cells come from: one source per file format.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual QString sheetName() const = 0;
        virtual bool uses1904Dates() const = 0;
        // The next cell that holds a value, in the order of the file.
        virtual bool nextCell(int &row, int &column, QVariant &value) = 0;
        virtual int percentRead() const = 0;
    };

private:
    SheetStream(std::unique_ptr<Source> source, const ReadLimits &limits, int lastRow);
    bool fetch();

    std::unique_ptr<Source> m_source;
    std::function<bool()> m_cancelled;
    int m_lastRow;
    int m_lastGiven = 0;
    bool m_havePending = false;
    bool m_atEnd = false;
    int m_pendingRow = 0;
    int m_pendingColumn = 0;
    QVariant m_pendingValue;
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
