/*
 * Builds an `.xlsx` through libxlsxwriter and moves it into place at the end. The cell writers
 * measure their value, then hand a small call to Private::write, which checks the place, shifts it
 * to the library's count from 0 and passes the outcome to wrote(). That keeps either the error or
 * the column's widest value, which fitColumns() later turns into widths. The shared state is one
 * error text, and close() looks at it before anything is saved. The order is therefore addSheet(),
 * the writes, fitColumns(), close().
 */
#include "platform/workbook/workbookwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace platform::workbook {

namespace {

// Beside the target, so the final rename stays on one file system and
// replaces the earlier file in one step.
QString temporaryPathFor(const QString &path)
{
    const QFileInfo target(path);
    // The random part, padded to 16 hex digits, keeps two writers of the same target from sharing
    // a temporary file.
    return target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part")
            .arg(target.fileName())
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

// The length of the longest line in UTF-16 units, as a cell shows line breaks below each other:
// "ab\nabcd" gives 4. An empty text gives 0, which fitColumns() passes over.
int displayWidth(const QString &text)
{
    qsizetype widest = 0;
    for (const auto line : QStringView(text).split(u'\n'))
        widest = std::max(widest, line.size());
    return int(widest);
}

// Texts in the package write characters XML cannot carry as "_xHHHH_";
// libxlsxwriter does so for control characters but leaves a text that already
// reads like such an escape as it is, and the reader (ours or the
// spreadsheet's) would then turn "_x0041_" into "A". Escaping its underscore
// as "_x005F_" keeps the text.
QByteArray cellText(const QString &text)
{
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    // Few texts hold "_x", so the expression is run only for those. "_x0041_" becomes
    // "_x005F_x0041_", which reads back as "_x0041_".
    if (!text.contains(u"_x"))
        return text.toUtf8();
    return QString(text).replace(escapeLike, QStringLiteral("_x005F_\\1")).toUtf8();
}

} // namespace

struct WorkbookWriter::Private
{
    struct SheetState
    {
        // Owned by the workbook and gone once that is freed, so it must not be freed here or used
        // after close().
        lxw_worksheet *sheet;
        // Entry 0 stays unused. The vector grows only as far as the rightmost column written.
        std::vector<int> widest; // by column from 1, in characters
    };

    QString path;
    QString temporaryPath;
    // Null when the library could not make it, and again after close(); the destructor relies on
    // that to avoid freeing it twice.
    lxw_workbook *book = nullptr;
    // Both formats belong to the workbook and are freed with it.
    lxw_format *bold = nullptr;
    lxw_format *date = nullptr;
    std::vector<SheetState> sheets;
    QString error;
    bool closed = false;

    void fail(const QString &text)
    {
        // Only the first error is kept, since later ones often follow from it: after a refused
        // sheet name, writes to sheet -1 fail too, but the name is what gets reported.
        if (error.isEmpty())
            error = text;
    }

    SheetState *sheetAt(int index)
    {
        if (index < 0 || size_t(index) >= sheets.size()) {
            fail(QStringLiteral("The workbook has no sheet %1.").arg(index + 1));
            return nullptr;
        }
        return &sheets[size_t(index)];
    }

    // Checks the outcome of one cell write and keeps the width of its value.
    void wrote(SheetState &state, int row, int column, lxw_error rc, int width)
    {
        if (rc != LXW_NO_ERROR) {
            fail(QStringLiteral("Row %1, column %2 cannot be written: %3")
                     .arg(row)
                     .arg(column)
                     .arg(QString::fromUtf8(lxw_strerror(rc))));
            return;
        }
        // Reached only for a write the library accepted, so a refused column does not enlarge the
        // vector.
        if (size_t(column) >= state.widest.size())
            state.widest.resize(size_t(column) + 1, 0);
        state.widest[size_t(column)] = std::max(state.widest[size_t(column)], width);
    }

    // Runs one write on the sheet's cell, with the places counted from 1.
    template <typename Write> void write(int index, int row, int column, int width, Write &&call)
    {
        SheetState *state = sheetAt(index);
        if (!state || closed)
            return;
        // Checked before the casts below: the library's types are unsigned, and row 0 would wrap
        // to a huge row number.
        if (row < 1 || column < 1) {
            wrote(*state, row, column, LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, 0);
            return;
        }
        wrote(*state, row, column, call(state->sheet, lxw_row_t(row - 1), lxw_col_t(column - 1)),
              width);
    }
};

WorkbookWriter::WorkbookWriter(const QString &path) : d(std::make_unique<Private>())
{
    d->path = path;
    d->temporaryPath = temporaryPathFor(path);
    d->book = workbook_new(QFile::encodeName(d->temporaryPath).constData());
    if (!d->book) {
        d->fail(QStringLiteral("The workbook %1 cannot be made.").arg(path));
        return;
    }
    d->bold = workbook_add_format(d->book);
    format_set_bold(d->bold);
    d->date = workbook_add_format(d->book);
    format_set_num_format(d->date, "dd-mm-yyyy");
}

WorkbookWriter::~WorkbookWriter()
{
    if (d->book)
        lxw_workbook_free(d->book);
}

int WorkbookWriter::addSheet(const QString &name)
{
    // No new error is recorded here: either the constructor has already set one, or the workbook
    // is finished.
    if (!d->book || d->closed)
        return -1;
    const QByteArray utf8 = name.toUtf8();
    // An empty name skips the check and goes on as null, which makes the library choose the
    // default name.
    if (!name.isEmpty()) {
        const lxw_error rc = workbook_validate_sheet_name(d->book, utf8.constData());
        if (rc != LXW_NO_ERROR) {
            d->fail(QStringLiteral("The sheet name \"%1\" cannot be used: %2")
                        .arg(name, QString::fromUtf8(lxw_strerror(rc))));
            return -1;
        }
    }
    lxw_worksheet *sheet =
        workbook_add_worksheet(d->book, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet) {
        d->fail(QStringLiteral("The sheet \"%1\" cannot be added.").arg(name));
        return -1;
    }
    // Kept in step with the library's own order, so the index returned is also the sheet's
    // position in the workbook.
    d->sheets.push_back({sheet, {}});
    return int(d->sheets.size()) - 1;
}

void WorkbookWriter::setActiveSheet(int sheet)
{
    if (auto *state = d->sheetAt(sheet))
        worksheet_activate(state->sheet);
}

void WorkbookWriter::writeText(int sheet, int row, int column, const QString &text)
{
    const QByteArray utf8 = cellText(text);
    // The width comes from the text as given, not from its escaped form, which is longer than what
    // the cell shows.
    d->write(sheet, row, column, displayWidth(text),
             [&](lxw_worksheet *ws, lxw_row_t r, lxw_col_t c) {
                 return worksheet_write_string(ws, r, c, utf8.constData(), nullptr);
             });
}

void WorkbookWriter::writeNumber(int sheet, int row, int column, double value)
{
    // NaN and the infinities have no form in a number cell.
    if (!std::isfinite(value)) {
        d->fail(QStringLiteral("Row %1, column %2 cannot be written: %3 is not a number a "
                               "workbook can hold.")
                    .arg(row)
                    .arg(column)
                    .arg(value));
        return;
    }
    // Fifteen significant digits, about what a spreadsheet shows: 0.1 + 0.2 counts as "0.3", 3
    // characters.
    const int width = int(QString::number(value, 'g', 15).size());
    d->write(sheet, row, column, width, [&](lxw_worksheet *ws, lxw_row_t r, lxw_col_t c) {
        return worksheet_write_number(ws, r, c, value, nullptr);
    });
}

void WorkbookWriter::writeDate(int sheet, int row, int column, const QDate &date)
{
    // An invalid date leaves the cell empty and is not an error.
    if (!date.isValid())
        return;
    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0.0};
    // 10 is the length of "dd-mm-yyyy", the format set in the constructor.
    d->write(sheet, row, column, 10, [&](lxw_worksheet *ws, lxw_row_t r, lxw_col_t c) {
        return worksheet_write_datetime(ws, r, c, &when, d->date);
    });
}

void WorkbookWriter::writeBool(int sheet, int row, int column, bool value)
{
    // 5 is the length of "FALSE", the longer of the two texts shown.
    d->write(sheet, row, column, 5, [&](lxw_worksheet *ws, lxw_row_t r, lxw_col_t c) {
        return worksheet_write_boolean(ws, r, c, value ? 1 : 0, nullptr);
    });
}

void WorkbookWriter::writeValue(int sheet, int row, int column, const QVariant &value)
{
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Bool:
        writeBool(sheet, row, column, value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // Whole numbers pass through a double as well, so beyond 2^53 they may be rounded:
        // 9007199254740993 is stored as 9007199254740992.
        writeNumber(sheet, row, column, value.toDouble());
        return;
    case QMetaType::QDate:
        writeDate(sheet, row, column, value.toDate());
        return;
    // Other types go in as their text; a QDateTime, for one, becomes a text and not a date cell.
    default:
        writeText(sheet, row, column, value.toString());
        return;
    }
}

void WorkbookWriter::writeHeaderRow(int sheet, int row, const QStringList &titles)
{
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QByteArray utf8 = cellText(titles[i]);
        d->write(sheet, row, int(i) + 1, displayWidth(titles[i]),
                 [&](lxw_worksheet *ws, lxw_row_t r, lxw_col_t c) {
                     return worksheet_write_string(ws, r, c, utf8.constData(), d->bold);
                 });
    }
}

void WorkbookWriter::setColumnWidth(int sheet, int column, double width)
{
    auto *state = d->sheetAt(sheet);
    if (!state)
        return;
    const lxw_error rc = column < 1 ? LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE
                                    : worksheet_set_column(state->sheet, lxw_col_t(column - 1),
                                                           lxw_col_t(column - 1), width, nullptr);
    if (rc != LXW_NO_ERROR)
        d->fail(QStringLiteral("The width of column %1 cannot be set: %2")
                    .arg(column)
                    .arg(QString::fromUtf8(lxw_strerror(rc))));
}

// Call it after the writes, as later values are not counted. It replaces widths set before on the
// columns it fits; a setColumnWidth() after it wins.
void WorkbookWriter::fitColumns(int sheet)
{
    auto *state = d->sheetAt(sheet);
    if (!state)
        return;
    // The characters plus a little room for the cell's margins; the
    // spreadsheet's own widest column is 255.
    for (size_t column = 1; column < state->widest.size(); ++column) {
        // Ten characters give 10 * 1.1 + 1 = 12; from 231 characters on the limit of 255 applies.
        // Columns with nothing in them keep their width.
        if (state->widest[column] > 0)
            setColumnWidth(sheet, int(column), std::min(state->widest[column] * 1.1 + 1.0, 255.0));
    }
}

bool WorkbookWriter::close()
{
    if (d->closed)
        return d->error.isEmpty();
    // Set before the work, so a failed close() is final and a second call answers from the stored
    // error instead of trying again.
    d->closed = true;
    if (!d->book)
        return false;
    // Freeing without workbook_close() drops the content unsaved, so the target is not touched.
    if (!d->error.isEmpty()) {
        lxw_workbook_free(d->book);
        d->book = nullptr;
        return false;
    }
    const lxw_error rc = workbook_close(d->book); // frees the workbook whatever the outcome
    d->book = nullptr;
    if (rc != LXW_NO_ERROR) {
        // What the library managed to write may be incomplete.
        QFile::remove(d->temporaryPath);
        d->fail(QStringLiteral("The workbook %1 cannot be written: %2")
                    .arg(d->path, QString::fromUtf8(lxw_strerror(rc))));
        return false;
    }
    std::error_code ec;
    // With an error code the call reports a failure instead of throwing. An earlier file at the
    // path is replaced only here, after the new one is complete.
    std::filesystem::rename(QFile::encodeName(d->temporaryPath).toStdString(),
                            QFile::encodeName(d->path).toStdString(), ec);
    if (ec) {
        QFile::remove(d->temporaryPath);
        d->fail(QStringLiteral("The workbook %1 cannot be written: %2")
                    .arg(d->path, QString::fromLocal8Bit(ec.message())));
        return false;
    }
    return true;
}

QString WorkbookWriter::errorString() const
{
    return d->error;
}

} // namespace platform::workbook
