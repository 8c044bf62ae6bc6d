#include "farmerworkbook.h"

#include "data/texthelpers.h"
#include "platform/db/transaction.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"
#include "rates/numbers.h"
#include "rates/runtimeerror.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace masters {

using platform::Database;
using platform::DbError;
using platform::Statement;
using platform::workbook::WorkbookError;

namespace {

// Account's columns in the workbook's order: 1 to 22, then the id in 23.
struct Column
{
    const char *heading;
    const char *name;
    bool number; // read as a number value on import, else stored as the cell is
};

constexpr Column Columns[] = {
    {"Farmer Name", "AccountName", false},
    {"Code", "PartyCode", true},
    {"Name In Regional Language", "PrintName", false},
    {"Opening Balance", "OPBal", true},
    {"Mobile", "Mobile", false},
    {"Photo Path", "OM1", false},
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
constexpr int IdColumn = HeadedColumns + 1;
constexpr int NameColumn = 1;
constexpr int CodeColumn = 2;

QString columnList(int from)
{
    QStringList names;
    for (int i = from; i < HeadedColumns; ++i)
        names << QString::fromLatin1(Columns[i].name);
    return names.join(QStringLiteral(", "));
}

void report(const platform::Progress &progress, qint64 done, qint64 total)
{
    if (progress && total > 0)
        progress(int(std::min<qint64>(100, done * 100 / total)));
}

// A cell as the spreadsheet turns it into text: numbers in their plain form
// (a mobile or bank number without an exponent while it fits 15 digits).
QString cellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double:
        return rates::plainNumber(cell.toDouble());
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return cell.toString();
    }
}

double numberValue(const QVariant &cell)
{
    return rates::valOf(cellText(cell));
}

// A text column takes the cell as it is; an empty cell stays Null until the
// repair at the end gives it the empty text.
QVariant textValue(const QVariant &cell)
{
    if (!cell.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return cellText(cell);
}

bool isEmptyCell(const QVariant &cell)
{
    return !cell.isValid() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty());
}

void checkHeadings(const platform::workbook::Sheet &sheet)
{
    for (int c = 0; c < HeadedColumns; ++c) {
        const QString expected = QString::fromLatin1(Columns[c].heading);
        if (cellText(sheet.cell(1, c + 1)).trimmed().compare(expected, Qt::CaseInsensitive) != 0)
            throw WorkbookError(
                QStringLiteral("The workbook is not a farmer list: row 1 of its sheet \"%1\" "
                               "should carry the headings of the address book's export, and "
                               "column %2 should be headed \"%3\".")
                    .arg(sheet.name())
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
    explicit Importer(const Database &db)
        : m_byIdAndCode(db, QStringLiteral("SELECT AccountID FROM Account "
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
    void importRow(const platform::workbook::Sheet &sheet, int row, FarmerImport &result)
    {
        const double code =
            rates::valOf(modVoucherModify::StripQuotes(cellText(sheet.cell(row, CodeColumn))));
        if (code == 0 || !std::isfinite(code)) {
            result.codeNotNumber.push_back(row);
            return;
        }
        const double id = numberValue(sheet.cell(row, IdColumn));
        QVariantList values{modVoucherModify::StripQuotes(cellText(sheet.cell(row, NameColumn)))};
        for (int c = 2; c < HeadedColumns; ++c) {
            const QVariant cell = sheet.cell(row, c + 1);
            values << (Columns[c].number ? QVariant(numberValue(cell)) : textValue(cell));
        }

        QVariant target;
        if (id != 0) {
            const auto found = m_byIdAndCode.query({code, id});
            if (!found.isEmpty())
                target = found.value(0);
        }
        if (!target.isValid()) {
            const auto holder = m_byCode.query({code});
            if (!holder.isEmpty()) {
                if (id != 0 && !m_idExists.query({id}).isEmpty()) {
                    result.codeOfOtherFarmer.push_back(row);
                    return;
                }
                target = holder.value(0);
            }
        }
        if (target.isValid()) {
            values << code << target;
            m_update.execute(values);
        } else {
            const qint64 newId = m_largestId.query().value(0).toLongLong() + 1;
            values.prepend(code);
            values.prepend(newId);
            m_insert.execute(values);
        }
        ++result.stored;
    }

private:
    static QString updateSql()
    {
        QString sql = QStringLiteral("UPDATE Account SET AccountName = ?");
        for (int c = 2; c < HeadedColumns; ++c)
            sql += QStringLiteral(", ") + QString::fromLatin1(Columns[c].name) +
                   QStringLiteral(" = ?");
        return sql + QStringLiteral(", PartyCode = ?, Batti = 0 WHERE AccountID = ?");
    }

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
    const platform::RecordSet rows =
        db.query(QStringLiteral("SELECT ") + columnList(0) +
                 QStringLiteral(", AccountID FROM Account ORDER BY AccountName, AccountID"));
    platform::workbook::WorkbookWriter writer(path);
    const int sheet = writer.addSheet();
    writer.writeHeaderRow(sheet, 1, FarmerWorkbookHeadings());
    const qint64 total = rows.recordCount();
    for (qint64 r = 0; r < total; ++r) {
        const QVariantList &values = rows.rows().at(r);
        for (int c = 0; c < IdColumn; ++c)
            writer.writeValue(sheet, int(r) + 2, c + 1, values.at(c));
        if (r % 100 == 0)
            report(progress, r, total);
    }
    writer.fitColumns(sheet);
    if (!writer.close())
        throw WorkbookError(writer.errorString());
    report(progress, 1, 1);
}

FarmerImport ImportFarmerWorkbook(const Database &db, const QString &path, qint64 passes,
                                  const platform::Progress &progress)
{
    const auto book = platform::workbook::Workbook::open(path);
    const auto &sheet = book.activeSheet();
    checkHeadings(sheet);

    // Rows past the sheet's last one are empty, so the reading ends there.
    const qint64 total = std::min<qint64>(passes, std::max(0, sheet.rowCount() - 1));
    FarmerImport result;
    platform::WriteTransaction transaction(db);
    Importer importer(db);
    for (qint64 i = 0; i < total; ++i) {
        const int row = int(i) + 2;
        if (isEmptyCell(sheet.cell(row, NameColumn)))
            break;
        try {
            importer.importRow(sheet, row, result);
        } catch (const rates::RuntimeError &error) {
            throw DbError(error.number(),
                          QStringLiteral("Row %1: %2").arg(row).arg(error.description()));
        } catch (const DbError &error) {
            throw DbError(error.number(),
                          QStringLiteral("Row %1: %2").arg(row).arg(error.description()));
        }
        if (i % 50 == 0)
            report(progress, i, total);
    }
    modVoucherModify::FixNulls(db, QStringLiteral("Account"));
    transaction.commit();
    report(progress, 1, 1);
    return result;
}

qint64 ImportPasses(const QString &countText)
{
    double n = 0;
    try {
        n = rates::valOf(countText);
    } catch (const rates::RuntimeError &) {
        n = 0;
    }
    if (!(n >= 1))
        return 0;
    // More rows than a sheet holds read to its end all the same.
    return qint64(std::floor(std::min(n, 1e12)));
}

QString ImportEstimate(qint64 passes)
{
    // Hundredths of a minute, halves rounded up: N / 100 / 60 * 100 = N / 60.
    const qint64 hundredths = (passes * 2 + 60) / 120;
    return rates::plainNumber(double(hundredths) / 100.0);
}

QString ImportResultText(const FarmerImport &result, const QString &countText)
{
    QString text = QString::number(result.stored) + QStringLiteral(" of ") + countText +
                   QStringLiteral(" records successfully fetched");
    if (!result.codeNotNumber.empty())
        text += QStringLiteral("\n\nRows left out, their code is not a number: ") +
                rowList(result.codeNotNumber);
    if (!result.codeOfOtherFarmer.empty())
        text += QStringLiteral("\n\nRows left out, column 23 names another farmer than the "
                               "one holding their code: ") +
                rowList(result.codeOfOtherFarmer);
    return text;
}

} // namespace masters
