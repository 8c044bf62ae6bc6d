/*
 * Writes the farmers of Account to a workbook and reads such a workbook back, with one column
 * table fixing the headings, the SQL and the cell positions for both directions. An import checks
 * the headings first, then opens a transaction and passes the streamed rows one by one to
 * Importer, which stores a row or notes its number under a reason in FarmerImport. The Nulls left
 * by empty cells are repaired before the commit, so an exception on the way leaves nothing stored.
 * ImportPasses, ImportEstimate and ImportResultText turn the operator's count and the outcome into
 * numbers and texts around that run.
 */
#include "farmerworkbook.h"

#include "data/texthelpers.h"
#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "platform/db/transaction.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace masters {

using platform::Database;
using platform::DbError;
using platform::Statement;
using platform::workbook::SheetRow;
using platform::workbook::SheetStream;
using platform::workbook::WorkbookError;

namespace {

// Account's columns in the workbook's order: 1 to 22, then the id in 23.
struct Column
{
    const char *heading;
    const char *name;
    bool number;       // read as a number value on import, else stored as the cell is
    bool memo = false; // a text not held to FarmerTextLimit
};

// Index c here is sheet column c + 1. The first two entries must stay the name and the code:
// NameColumn, CodeColumn and the loops starting at 2 rely on it.
constexpr Column Columns[] = {
    {"Farmer Name", "AccountName", false},
    {"Code", "PartyCode", true},
    {"Name In Regional Language", "PrintName", false},
    {"Opening Balance", "OPBal", true},
    {"Mobile", "Mobile", false},
    {"Photo Path", "OM1", false, true},
    {"BM Rate", "ON1", true},
    {"BM Rate Per", "OT1", false},
    {"CM Rate", "ON2", true},
    {"CM Rate Per", "OT2", false},
    {"BM CLR", "ON3", true},
    {"CM CLR", "ON4", true},
    {"Address", "Address", false},
    {"City / Village", "City", false},
    {"Age", "ON5", true},
    {"Gender", "OT5", false},
    {"Caste", "OT11", false},
    {"Bank", "OT12", false},
    {"Bank Account No.", "OT13", false},
    {"IFSC Code", "OT14", false},
    {"MICR Code", "OT15", false},
    {"ID Proof Card No.", "OT16", false},
};
constexpr int HeadedColumns = int(std::size(Columns));
// The id follows the 22 headed columns, in column 23, and checkHeadings does not look at it.
constexpr int IdColumn = HeadedColumns + 1;
constexpr int NameColumn = 1;
constexpr int CodeColumn = 2;

// Takes a start index so that the export can list all columns from 0 and the INSERT, which names
// the code and name itself, the rest from 2.
QString columnList(int from)
{
    QStringList names;
    for (int i = from; i < HeadedColumns; ++i)
        names << QString::fromLatin1(Columns[i].name);
    return names.join(QStringLiteral(", "));
}

void report(const platform::Progress &progress, qint64 done, qint64 total)
{
    // A total of 0 is skipped to avoid dividing by it, and the result is capped at 100.
    if (progress && total > 0)
        progress(int(std::min<qint64>(100, done * 100 / total)));
}

// A cell as the spreadsheet turns it into text: numbers in their plain form
// (a mobile or bank number without an exponent while it fits 15 digits).
QString cellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double:
        return numbers::plainNumber(cell.toDouble());
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return cell.toString();
    }
}

// Goes through the text so that a number cell and a text cell holding the same digits are read
// alike.
double numberValue(const QVariant &cell)
{
    return numbers::valOf(cellText(cell));
}

// A text column takes the cell as it is; an empty cell stays Null until the
// repair at the end gives it the empty text.
QVariant textValue(const QVariant &cell)
{
    if (!cell.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return cellText(cell);
}

// A cell holding 0 or a blank character is not empty, so it does not end the import.
bool isEmptyCell(const QVariant &cell)
{
    return !cell.isValid() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty());
}

// `first` is the sheet's first row that holds a value, when there is one.
void checkHeadings(const QString &sheetName, const SheetRow *first)
{
    for (int c = 0; c < HeadedColumns; ++c) {
        const QString expected = QString::fromLatin1(Columns[c].heading);
        // A missing first row, or one further down than row 1, counts as empty cells, so the error
        // names column 1 instead of accepting a shifted sheet.
        const QVariant cell = first && first->number() == 1 ? first->cell(c + 1) : QVariant();
        // Case and surrounding blanks are forgiven, but the order of the columns is not.
        if (cellText(cell).trimmed().compare(expected, Qt::CaseInsensitive) != 0)
            throw WorkbookError(
                QStringLiteral("The workbook is not a farmer list: row 1 of its sheet \"%1\" "
                               "should carry the headings of the address book's export, and "
                               "column %2 should be headed \"%3\".")
                    .arg(sheetName)
                    .arg(c + 1)
                    .arg(expected));
    }
}

QString rowList(const std::vector<int> &rows)
{
    QStringList texts;
    for (const int row : rows)
        texts << QString::number(row);
    return texts.join(QStringLiteral(", "));
}

// The statements of one import, prepared once for all its rows.
class Importer
{
public:
    Importer(const Database &db, const FarmerRights &rights)
        : m_rights(rights),
          m_byIdAndCode(db, QStringLiteral("SELECT AccountID FROM Account "
                                           "WHERE PartyCode = ? AND AccountID = ?")),
          m_byCode(db, QStringLiteral("SELECT AccountID FROM Account WHERE PartyCode = ? "
                                      "ORDER BY AccountID LIMIT 1")),
          m_idExists(db, QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?")),
          m_largestId(db, QStringLiteral("SELECT MAX(AccountID) FROM Account")),
          m_insert(db, QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, ") +
                           columnList(2) + QStringLiteral(", Batti) VALUES (?, ?, ?") +
                           QStringLiteral(", ?").repeated(HeadedColumns - 2) +
                           QStringLiteral(", 0)")),
          m_update(db, updateSql())
    {
    }

    // Stores one sheet row, or tells why it was left out.
    void importRow(const SheetRow &sheetRow, FarmerImport &result)
    {
        const int row = sheetRow.number();
        const double code =
            numbers::valOf(modVoucherModify::StripQuotes(cellText(sheetRow.cell(CodeColumn))));
        // Checked before any lookup, since the code is what a row is matched by; infinities and
        // NaN are turned away along with 0.
        if (code == 0 || !std::isfinite(code)) {
            result.codeNotNumber.push_back(row);
            return;
        }
        const double id = numberValue(sheetRow.cell(IdColumn));
        // From here the list grows in the order both statements share: the name, then the columns
        // from index 2. The code is kept apart because INSERT and UPDATE want it in different
        // places.
        QVariantList values{modVoucherModify::StripQuotes(cellText(sheetRow.cell(NameColumn)))};
        bool tooLong = values.first().toString().size() > FarmerTextLimit;
        for (int c = 2; c < HeadedColumns; ++c) {
            const QVariant cell = sheetRow.cell(c + 1);
            values << (Columns[c].number ? QVariant(numberValue(cell)) : textValue(cell));
            // Exactly 255 characters still pass. The photo path is exempt as a memo, and numbers
            // have no text to measure.
            if (!Columns[c].number && !Columns[c].memo &&
                values.last().toString().size() > FarmerTextLimit)
                tooLong = true;
        }
        if (tooLong) {
            result.textTooLong.push_back(row);
            return;
        }

        QVariant target;
        // An id of 0 stands for an empty or unreadable column 23, and the row is then matched by
        // code alone.
        if (id != 0) {
            const auto found = m_byIdAndCode.query({code, id});
            if (!found.isEmpty())
                target = found.value(0);
        }
        if (!target.isValid()) {
            const auto holder = m_byCode.query({code});
            if (!holder.isEmpty()) {
                // The pair was not found, so an id that exists belongs to a farmer with another
                // code. With id 7 and code 12 in the row, farmer 7 holding code 5 and farmer 9
                // holding 12, the row is left out. If no farmer 7 exists, farmer 9 is updated.
                if (id != 0 && !m_idExists.query({id}).isEmpty()) {
                    result.codeOfOtherFarmer.push_back(row);
                    return;
                }
                target = holder.value(0);
            }
        }
        // Which right is needed is known only after the matching: modify for a farmer found, add
        // for a new one.
        if (target.isValid() ? !m_rights.modify : !m_rights.add) {
            (target.isValid() ? result.modifyRefused : result.addRefused).push_back(row);
            return;
        }
        if (target.isValid()) {
            // Completes the list for the UPDATE, whose last two placeholders are PartyCode and the
            // AccountID of the WHERE clause.
            values << code << target;
            m_update.execute(values);
        } else {
            // Read anew for each farmer added, so that it counts the rows this import has
            // inserted. In an empty table MAX is Null, which reads as 0 and gives id 1.
            const qint64 newId = m_largestId.query().value(0).toLongLong() + 1;
            // The code is put in front first and the id before it, which gives the INSERT's order
            // of id, code, name.
            values.prepend(code);
            values.prepend(newId);
            m_insert.execute(values);
        }
        ++result.stored;
    }

private:
    // Its SET list must follow the order in which importRow collects the values, as they are bound
    // by position.
    static QString updateSql()
    {
        QString sql = QStringLiteral("UPDATE Account SET AccountName = ?");
        for (int c = 2; c < HeadedColumns; ++c)
            sql += QStringLiteral(", ") + QString::fromLatin1(Columns[c].name) +
                   QStringLiteral(" = ?");
        return sql + QStringLiteral(", PartyCode = ?, Batti = 0 WHERE AccountID = ?");
    }

    FarmerRights m_rights;
    Statement m_byIdAndCode;
    Statement m_byCode;
    Statement m_idExists;
    Statement m_largestId;
    Statement m_insert;
    Statement m_update;
};

} // namespace

const QStringList &FarmerWorkbookHeadings()
{
    // Built once on the first call, which C++ guards between threads, and kept for the whole run,
    // so the returned reference stays valid.
    static const QStringList headings = [] {
        QStringList list;
        for (const auto &c : Columns)
            list << QString::fromLatin1(c.heading);
        return list;
    }();
    return headings;
}

void ExportFarmerWorkbook(const Database &db, const QString &path,
                          const platform::Progress &progress)
{
    // AccountID is selected last, so value index 22 lands in column 23; it also gives farmers of
    // the same name a fixed order.
    const platform::RecordSet rows =
        db.query(QStringLiteral("SELECT ") + columnList(0) +
                 QStringLiteral(", AccountID FROM Account ORDER BY AccountName, AccountID"));
    platform::workbook::WorkbookWriter writer(path);
    const int sheet = writer.addSheet();
    writer.writeHeaderRow(sheet, 1, FarmerWorkbookHeadings());
    const qint64 total = rows.recordCount();
    for (qint64 r = 0; r < total; ++r) {
        const QVariantList &values = rows.rows().at(r);
        // Runs to IdColumn, not HeadedColumns, to include the id. Row 1 is taken by the headings,
        // so record 0 goes to row 2.
        for (int c = 0; c < IdColumn; ++c)
            writer.writeValue(sheet, int(r) + 2, c + 1, values.at(c));
        if (r % 100 == 0)
            report(progress, r, total);
    }
    writer.fitColumns(sheet);
    // The outcome of the writing is asked here; without this check a failed file would be reported
    // as complete.
    if (!writer.close())
        throw WorkbookError(writer.errorString());
    report(progress, 1, 1);
}

FarmerImport ImportFarmerWorkbook(const Database &db, const QString &path, qint64 passes,
                                  const FarmerRights &rights, const platform::Progress &progress,
                                  const std::function<bool()> &cancelled)
{
    platform::workbook::ReadLimits limits;
    limits.cancelled = cancelled;
    // Row 1 holds the headings; the rows past the count asked are not read.
    constexpr qint64 SheetRows = 1048576;
    // One row more than asked, for the headings. The minimum is taken in 64 bits because passes
    // can reach 1e12, which does not fit an int.
    SheetStream sheet =
        SheetStream::openActive(path, limits, int(std::min<qint64>(passes + 1, SheetRows)));
    SheetRow row;
    // Done before the transaction opens, so a wrong sheet is refused without touching the
    // database.
    checkHeadings(sheet.sheetName(), sheet.next(row) ? &row : nullptr);

    FarmerImport result;
    platform::WriteTransaction transaction(db);
    Importer importer(db, rights);
    bool haveRow = sheet.next(row);
    for (qint64 i = 0; i < passes && haveRow; ++i) {
        // A row that is not there is empty: the reading ends at it.
        const qint64 number = i + 2;
        // The stream may step over rows without values, so a jump in the number means a gap: after
        // row 5, a next row 7 ends the import as an empty row 6 would.
        if (row.number() != number || isEmptyCell(row.cell(NameColumn)))
            break;
        // Adds the sheet row to the engine's message and keeps its number. The exception leaves
        // before the commit, which drops the earlier rows too.
        try {
            importer.importRow(row, result);
        } catch (const platform::NumberedError &error) {
            throw DbError(error.number(),
                          QStringLiteral("Row %1: %2").arg(number).arg(error.description()));
        }
        if (i % 50 == 0 && progress)
            progress(std::max(int(i * 100 / passes), sheet.percentRead()));
        haveRow = sheet.next(row);
    }
    // Runs inside the transaction and after the last row, so the Nulls from textValue are gone
    // when the import becomes visible.
    modVoucherModify::FixNulls(db, QStringLiteral("Account"));
    transaction.commit();
    report(progress, 1, 1);
    return result;
}

qint64 ImportPasses(const QString &countText)
{
    double n = 0;
    try {
        n = numbers::valOf(countText);
    } catch (const platform::RuntimeError &) {
        n = 0;
    }
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(n >= 1))
        return 0;
    // More rows than a sheet holds read to its end all the same.
    return qint64(std::floor(std::min(n, 1e12)));
}

QString ImportEstimate(qint64 passes)
{
    // Hundredths of a minute, halves rounded up: N / 100 / 60 * 100 = N / 60.
    const qint64 hundredths = (passes * 2 + 60) / 120;
    return numbers::plainNumber(double(hundredths) / 100.0);
}

// The list of reasons refers to the vectors in result without copying them. The typed count is
// repeated as it is, so "10 of 50" may simply mean that the sheet ended early.
QString ImportResultText(const FarmerImport &result, const QString &countText)
{
    // Each reason a row was left out, in this order, with the rows it held.
    const std::pair<const std::vector<int> &, QString> leftOut[] = {
        {result.codeNotNumber, QStringLiteral("Rows left out, their code is not a number: ")},
        {result.codeOfOtherFarmer,
         QStringLiteral("Rows left out, column 23 names another farmer than the one holding "
                        "their code: ")},
        {result.textTooLong, QStringLiteral("Rows left out, a text is longer than %1 characters: ")
                                 .arg(FarmerTextLimit)},
        {result.addRefused, QStringLiteral("Rows left out, your position may not add farmers: ")},
        {result.modifyRefused,
         QStringLiteral("Rows left out, your position may not change stored farmers: ")},
    };
    QString text = QString::number(result.stored) + QStringLiteral(" of ") + countText +
                   QStringLiteral(" records successfully fetched");
    // Reasons without rows add nothing, so a complete import shows the first sentence alone.
    for (const auto &[rows, heading] : leftOut)
        if (!rows.empty())
            text += QStringLiteral("\n\n") + heading + rowList(rows);
    return text;
}

} // namespace masters
