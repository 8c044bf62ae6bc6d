/*
 * Opens a workbook by the signature of its file and gives its cells either all at once, as a
 * Workbook of sheets, or row by row, as a SheetStream over the active sheet. A SheetBuilder takes
 * cells one by one, and its finish() sorts and merges what came out of order; the binary searches
 * for cells rely on that order. A stream pulls single cells from its source, keeps one read ahead
 * and groups them into rows. A file that cannot be used is reported by throwing WorkbookError.
 * Date serials are converted in the 1900 or the 1904 system.
 */
#include "platform/workbook/workbook.h"

#include "platform/workbook/builder_p.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace platform::workbook {

namespace {

// Sorts a row's cells by column and keeps of each column the cell written
// last: the last value written to a place wins.
template <class Cell, class ColumnOf>
void keepLastOfEachColumn(std::vector<Cell> &cells, ColumnOf columnOf)
{
    // A stable sort keeps the cells of one place in the order they came.
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const Cell &a, const Cell &b) { return columnOf(a) < columnOf(b); });
    std::vector<Cell> unique;
    unique.reserve(cells.size());
    for (auto &c : cells) {
        // Equal columns now stand side by side, so a later cell overwrites the one kept: columns
        // 2, 1, 2 with values a, b, c leave b in 1 and c in 2.
        if (!unique.empty() && columnOf(unique.back()) == columnOf(c))
            unique.back() = std::move(c);
        else
            unique.push_back(std::move(c));
    }
    cells = std::move(unique);
}

} // namespace

WorkbookError::WorkbookError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString WorkbookError::message() const
{
    return QString::fromStdString(what());
}

// Derives from WorkbookError, so a caller who treats cancelling apart must catch this type first.
WorkbookCancelled::WorkbookCancelled()
    : WorkbookError(QStringLiteral("The reading of the workbook was cancelled."))
{
}

// Two binary searches, which need the rows and the cells of each row in rising order without
// repeats, as SheetBuilder::finish() leaves them. A place without a cell gives a null value.
QVariant Sheet::cell(int row, int column) const
{
    const auto rowIt = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                        [](const Row &r, int n) { return r.number < n; });
    if (rowIt == m_rows.end() || rowIt->number != row)
        return {};
    const auto &cells = rowIt->cells;
    const auto cellIt = std::lower_bound(cells.begin(), cells.end(), column,
                                         [](const Cell &c, int n) { return c.column < n; });
    if (cellIt == cells.end() || cellIt->column != column)
        return {};
    return cellIt->value;
}

SheetBuilder::SheetBuilder(const QString &name)
{
    m_sheet.m_name = name;
}

// Adds to the last row, or opens a new one when the number differs, so one row can be there in
// several pieces: rows 1, 2, 1 make three. Going back to a lower row, or a column that does not
// rise, only clears m_inOrder; finish() does the sorting.
void SheetBuilder::set(int row, int column, const QVariant &value)
{
    auto &rows = m_sheet.m_rows;
    if (rows.empty() || rows.back().number != row) {
        if (!rows.empty() && rows.back().number > row)
            m_inOrder = false;
        rows.push_back({row, {}});
    }
    auto &cells = rows.back().cells;
    if (!cells.empty() && cells.back().column >= column)
        m_inOrder = false;
    cells.push_back({column, value});
}

Sheet SheetBuilder::finish()
{
    auto &rows = m_sheet.m_rows;
    if (!m_inOrder) {
        // Stable sorts keep the cells of one place in the order they came,
        // so the last one written wins below.
        std::stable_sort(rows.begin(), rows.end(), [](const Sheet::Row &a, const Sheet::Row &b) {
            return a.number < b.number;
        });
        std::vector<Sheet::Row> merged;
        for (auto &row : rows) {
            if (!merged.empty() && merged.back().number == row.number) {
                auto &into = merged.back().cells;
                into.insert(into.end(), std::make_move_iterator(row.cells.begin()),
                            std::make_move_iterator(row.cells.end()));
            } else {
                merged.push_back(std::move(row));
            }
        }
        for (auto &row : merged)
            keepLastOfEachColumn(row.cells, [](const Sheet::Cell &c) { return c.column; });
        rows = std::move(merged);
    }
    m_sheet.m_rowCount = rows.empty() ? 0 : rows.back().number;
    m_sheet.m_columnCount = 0;
    // Each row was created along with a cell, so back() exists, and in sorted order it is the
    // rightmost one.
    for (const auto &row : rows)
        m_sheet.m_columnCount = std::max(m_sheet.m_columnCount, row.cells.back().column);
    return std::move(m_sheet);
}

Workbook WorkbookBuilder::make(Workbook::Format format, std::vector<Sheet> sheets, int activeSheet,
                               bool date1904)
{
    if (sheets.empty())
        throw WorkbookError(QStringLiteral("The workbook has no sheet."));
    Workbook book;
    book.m_format = format;
    book.m_sheets = std::move(sheets);
    // Checked against the sheets just stored, so they must be in place first; an index outside
    // them falls back to the first sheet.
    book.m_activeSheet = activeSheet >= 0 && activeSheet < book.sheetCount() ? activeSheet : 0;
    book.m_date1904 = date1904;
    return book;
}

namespace {

enum class Container
{
    Unknown,
    Zip,
    Ole,
};

// The content decides, not the extension, so a renamed workbook is still recognised. A folder is
// reported as not existing, and an empty file is Unknown.
Container sniff(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throw WorkbookError(QStringLiteral("The file %1 does not exist.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(
            QStringLiteral("The file %1 cannot be opened: %2").arg(path, file.errorString()));
    const QByteArray head = file.read(8);
    // A zip starts with a local file header, or with the end record when it
    // holds nothing; an OLE compound file with its fixed signature.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return Container::Zip;
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return Container::Ole;
    return Container::Unknown;
}

} // namespace

Workbook Workbook::open(const QString &path, const ReadLimits &limits)
{
    switch (sniff(path)) {
    case Container::Zip:
        return readXlsx(path, limits);
    case Container::Ole:
        return readXlsInHelper(path, limits);
    case Container::Unknown:
        break;
    }
    throw WorkbookError(QStringLiteral("The file is not a workbook."));
}

bool SheetRows::next(int &row, int &column, QVariant &value)
{
    const auto &rows = m_sheet.m_rows;
    while (m_row < rows.size() && m_cell >= rows[m_row].cells.size()) {
        ++m_row;
        m_cell = 0;
    }
    if (m_row >= rows.size())
        return false;
    const auto &cell = rows[m_row].cells[m_cell++];
    row = rows[m_row].number;
    column = cell.column;
    value = cell.value;
    return true;
}

// Counts the rows left behind, not the current one: in the fourth of 8 rows it is 3 * 100 / 8 =
// 37. A sheet without rows counts as done.
int SheetRows::percentWalked() const
{
    const size_t rows = m_sheet.m_rows.size();
    return rows == 0 ? 100 : int(std::min<size_t>(100, m_row * 100 / rows));
}

namespace {

// The active sheet of an `.xls`: the reading program gives only that sheet,
// and only its rows up to the last one wanted.
class XlsSheetSource : public SheetStream::Source
{
public:
    XlsSheetSource(const QString &path, const ReadLimits &limits, int lastRow)
        : m_book(readXlsInHelper(path, limits, XlsScope{true, lastRow})),
          m_rows(m_book.activeSheet())
    {
    }
    QString sheetName() const override { return m_book.activeSheet().name(); }
    bool uses1904Dates() const override { return m_book.uses1904Dates(); }
    bool nextCell(int &row, int &column, QVariant &value) override
    {
        return m_rows.next(row, column, value);
    }
    int percentRead() const override { return m_rows.percentWalked(); }

private:
    // Declared before m_rows, which refers to a sheet inside it. The source must therefore not be
    // copied or moved; a stream that moves hands on only the pointer to it.
    Workbook m_book;
    SheetRows m_rows;
};

} // namespace

QVariant SheetRow::cell(int column) const
{
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                                     [](const auto &c, int n) { return c.first < n; });
    return it != m_cells.end() && it->first == column ? it->second : QVariant();
}

SheetStream SheetStream::openActive(const QString &path, const ReadLimits &limits, int lastRow)
{
    switch (sniff(path)) {
    case Container::Zip:
        return SheetStream(openXlsxActiveSheet(path, limits, lastRow), limits, lastRow);
    case Container::Ole:
        return SheetStream(std::make_unique<XlsSheetSource>(path, limits, lastRow), limits,
                           lastRow);
    case Container::Unknown:
        break;
    }
    throw WorkbookError(QStringLiteral("The file is not a workbook."));
}

SheetStream::SheetStream(std::unique_ptr<Source> source, const ReadLimits &limits, int lastRow)
    : m_source(std::move(source)), m_cancelled(limits.cancelled), m_lastRow(lastRow)
{
}

SheetStream::SheetStream(SheetStream &&) noexcept = default;
SheetStream &SheetStream::operator=(SheetStream &&) noexcept = default;
SheetStream::~SheetStream() = default;

QString SheetStream::sheetName() const
{
    return m_source->sheetName();
}

bool SheetStream::uses1904Dates() const
{
    return m_source->uses1904Dates();
}

int SheetStream::percentRead() const
{
    return m_atEnd ? 100 : m_source->percentRead();
}

// Reads one cell ahead. Once the source has ended, it is not asked again.
bool SheetStream::fetch()
{
    m_havePending = !m_atEnd && m_source->nextCell(m_pendingRow, m_pendingColumn, m_pendingValue);
    if (!m_havePending)
        m_atEnd = true;
    return m_havePending;
}

// Gathers cells until one of another row turns up, which stays pending as the start of the next
// call: cells in rows 2, 2, 3 give row 2 first, with the cell of row 3 held back. When it returns
// false, the row is left empty with number 0.
bool SheetStream::next(SheetRow &row)
{
    if (m_cancelled && m_cancelled())
        throw WorkbookCancelled();
    row.m_number = 0;
    row.m_cells.clear();
    if (!m_havePending && !fetch())
        return false;
    // Rows must come in order: a row seen again, or one above the last,
    // would have to be merged with rows already given.
    if (m_pendingRow <= m_lastGiven)
        throw WorkbookError(QStringLiteral("The workbook is damaged: the rows of its sheet "
                                           "\"%1\" are out of order.")
                                .arg(sheetName()));
    // Ends the stream for good although the source may have more: rows must rise, so no wanted one
    // can follow.
    if (m_pendingRow > m_lastRow) {
        m_atEnd = true;
        m_havePending = false;
        return false;
    }
    row.m_number = m_pendingRow;
    bool inOrder = true;
    // fetch() must stand first in the condition, as it brings the row number compared after it;
    // when the cells run out it stops the loop.
    do {
        if (!row.m_cells.empty() && row.m_cells.back().first >= m_pendingColumn)
            inOrder = false;
        row.m_cells.emplace_back(m_pendingColumn, std::move(m_pendingValue));
    } while (fetch() && m_pendingRow == row.m_number);
    if (!inOrder)
        keepLastOfEachColumn(row.m_cells, [](const auto &c) { return c.first; });
    m_lastGiven = row.m_number;
    return true;
}

const Sheet &Workbook::sheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        throw WorkbookError(QStringLiteral("The workbook has no sheet %1.").arg(index + 1));
    return m_sheets[size_t(index)];
}

const Sheet *Workbook::sheet(const QString &name) const
{
    for (const auto &s : m_sheets) {
        if (s.name().compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

QDate Workbook::toDate(double serial) const
{
    return dateFromSerial(serial, m_date1904);
}

namespace {
// The day before serial 1 in each system, counting the 29 February 1900 the
// 1900 system has in error: serials from 61 on are days after this one.
const QDate base1900(1899, 12, 30);
const QDate base1904(1904, 1, 1);
const QDate lastDay(9999, 12, 31);
} // namespace

// The fraction, a time of day, is dropped: 45000.75 gives 15 March 2023 in the 1900 system. A
// serial that names no day gives a null date: one that is infinite or not a number, one outside
// the system's range up to the year 9999, and 60 in the 1900 system, the 29 February 1900 that
// never was.
QDate dateFromSerial(double serial, bool date1904)
{
    if (!std::isfinite(serial))
        return {};
    const double whole = std::floor(serial);
    if (date1904) {
        // The range is checked on the double, since converting one too large for qint64 would be
        // undefined.
        if (whole < 0 || whole > double(base1904.daysTo(lastDay)))
            return {};
        return base1904.addDays(qint64(whole));
    }
    if (whole < 1 || whole == 60 || whole > double(base1900.daysTo(lastDay)))
        return {};
    // Before the missing leap day the serials run one behind the calendar.
    return base1900.addDays(qint64(whole) + (whole < 60 ? 1 : 0));
}

// The reverse of dateFromSerial(), with the same break: 28 February 1900 is 60 days after the base
// and gives 59, while 1 March 1900 is 61 days after it and gives 61.
double serialFromDate(const QDate &date, bool date1904)
{
    if (date1904)
        return double(base1904.daysTo(date));
    const qint64 days = base1900.daysTo(date);
    return double(date < QDate(1900, 3, 1) ? days - 1 : days);
}

} // namespace platform::workbook
