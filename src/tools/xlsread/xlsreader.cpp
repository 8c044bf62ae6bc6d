// The `.xls` reader (the binary format of the older spreadsheet versions), on
// libfreexl. It gives dates as text; they are turned back into serials so an
// `.xls` reads exactly like an `.xlsx`. It runs only inside xlsread: libfreexl
// can read past its memory on a damaged file.

#include "xlsreader.h"

#include "platform/workbook/builder_p.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

#include <algorithm>

namespace platform::workbook {

namespace {

// Chooses the operator's sentence for a libfreexl error code. Several codes share a sentence
// because they call for the same answer; codes not listed fall to the last one, which carries the
// number.
QString freexlErrorText(int code, const QString &path)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("The file %1 cannot be opened.").arg(path);
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("The workbook is too large to read.");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_INVALID_BOF:
        // An OLE file without a workbook stream: a Word document, or an
        // `.xlsx` saved with a password, which is packed the same way.
        return QStringLiteral("The file is not a workbook.");
    default:
        // libfreexl's error codes are negative, so the sign is turned for display: -12 is shown as
        // "error 12".
        return QStringLiteral("The workbook is damaged: it cannot be read (error %1).").arg(-code);
    }
}

// Owns one open libfreexl handle. A constructed object has its workbook open, and the destructor
// closes it when readXls ends, by return or by exception.
class FreexlHandle
{
public:
    explicit FreexlHandle(const QString &path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        // C++ runs no destructor for an object whose constructor throws, so a handle left by a
        // failed open has to be closed here by hand.
        if (rc != FREEXL_OK) {
            // A failed open still holds memory until it is closed.
            if (m_handle)
                freexl_close(m_handle);
            throw WorkbookError(freexlErrorText(rc, path));
        }
    }
    ~FreexlHandle() { freexl_close(m_handle); }
    // A copy would hold the same handle and close it a second time.
    FreexlHandle(const FreexlHandle &) = delete;
    FreexlHandle &operator=(const FreexlHandle &) = delete;

    const void *get() const { return m_handle; }

    // A query that fails answers FREEXL_UNKNOWN instead of throwing, so callers compare one value
    // and need no error path.
    unsigned info(unsigned short what) const
    {
        unsigned value = 0;
        if (freexl_get_info(m_handle, what, &value) != FREEXL_OK)
            return FREEXL_UNKNOWN;
        return value;
    }

private:
    const void *m_handle = nullptr;
};

// freexl writes dates as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
QVariant serialFromText(const char *text, bool date1904)
{
    const QString s = QString::fromLatin1(text);
    double dayPart = 0;
    QString timeText;
    // The hyphen at index 4 tells a date from a bare time. "2024-03-01 12:00:00" gives the day's
    // serial plus 43200000 / 86400000 = 0.5; "06:00:00" has eight characters, so dayPart stays 0
    // and the result is 0.25.
    if (s.size() >= 10 && s[4] == u'-') {
        const QDate date = QDate::fromString(s.left(10), Qt::ISODate);
        // A text that does not parse as a date is handed on as text, so the cell keeps its
        // content.
        if (!date.isValid())
            return s;
        dayPart = serialFromDate(date, date1904);
        timeText = s.mid(11);
    } else {
        timeText = s;
    }
    // For a ten-character date mid(11) is empty, and the day's serial is the whole value.
    if (timeText.isEmpty())
        return dayPart;
    const QTime time = QTime::fromString(timeText, Qt::ISODate);
    if (!time.isValid())
        return s;
    return dayPart + time.msecsSinceStartOfDay() / 86400000.0;
}

QVariant cellValue(const FreeXL_CellValue &cell, bool date1904)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        // Widened to double, so whole numbers and fractions reach the book as one type.
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return serialFromText(cell.value.text_value, date1904);
    default:
        // An invalid QVariant marks a cell with nothing to store; readSheet leaves it out.
        return {};
    }
}

xlswire::SheetCells readSheet(const FreexlHandle &xls, unsigned short index, bool date1904,
                              const XlsOptions &options)
{
    const char *name = nullptr;
    // The dimensions and cell calls below work on the library's active worksheet and take no sheet
    // index, so the selection has to come first.
    if (freexl_get_worksheet_name(xls.get(), index, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(xls.get(), index) != FREEXL_OK)
        throw WorkbookError(
            QStringLiteral("The workbook is damaged: its sheet %1 cannot be read.").arg(index + 1));
    xlswire::SheetCells sheet;
    sheet.name = QString::fromUtf8(name);
    unsigned rows = 0;
    unsigned short columns = 0;
    // A sheet without readable dimensions still comes back, named and empty, so the sheets after
    // it keep their positions in the book.
    if (freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK)
        return sheet;
    // The limit holds for a whole-book read as well as for the active sheet alone.
    rows = std::min(rows, options.lastRow);
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.get(), r, c, &cell) != FREEXL_OK)
                continue;
            const QVariant value = cellValue(cell, date1904);
            // Checked after the conversion, so a date kept as text is measured too. The size
            // counts UTF-16 units, and a text of exactly maxCellChars passes.
            if (value.typeId() == QMetaType::QString &&
                value.toString().size() > options.maxCellChars)
                throw WorkbookError(
                    QStringLiteral("The workbook is damaged: its sheet \"%1\" holds a text of "
                                   "more than %2 characters, more than a cell can hold.")
                        .arg(sheet.name)
                        .arg(options.maxCellChars));
            // libfreexl counts rows and columns from 0, the book from 1: its cell (0, 0) is stored
            // as row 1, column 1.
            if (value.isValid())
                sheet.cells.push_back({qint32(r) + 1, qint32(c) + 1, value});
        }
    }
    return sheet;
}

} // namespace

xlswire::Book readXls(const QString &path, const XlsOptions &options)
{
    const FreexlHandle xls(path);
    if (xls.info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
        throw WorkbookError(QStringLiteral(
            "The workbook is protected by a password. Save it without a password and try again."));
    const bool date1904 = xls.info(FREEXL_BIFF_DATEMODE) == FREEXL_BIFF_DATEMODE_1904;
    // The cap keeps the index within unsigned short, so the casts below cannot wrap.
    const unsigned count = std::min(xls.info(FREEXL_BIFF_SHEET_COUNT), 0xffffu);
    if (count == 0)
        throw WorkbookError(QStringLiteral("The workbook has no sheet."));
    const int saved = xlsSavedActiveSheet(path);
    // A saved index that is negative or past the last sheet falls back to the first: with 3
    // sheets, 2 is kept and 5 becomes 0.
    const unsigned active = saved >= 0 && unsigned(saved) < count ? unsigned(saved) : 0;

    xlswire::Book book;
    book.date1904 = date1904;
    if (options.activeSheetOnly) {
        book.sheets.push_back(
            readSheet(xls, static_cast<unsigned short>(active), date1904, options));
        // The index is a position in book.sheets, which here has one entry, whatever the sheet's
        // place in the file.
        book.activeSheet = 0;
        return book;
    }
    for (unsigned i = 0; i < count; ++i)
        book.sheets.push_back(readSheet(xls, static_cast<unsigned short>(i), date1904, options));
    book.activeSheet = qint32(active);
    return book;
}

} // namespace platform::workbook
