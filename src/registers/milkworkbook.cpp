#include "milkworkbook.h"

#include "data/entrytypes.h"
#include "data/texthelpers.h"
#include "masters/farmers.h"
#include "milk_purchase/milkentry.h"
#include "platform/core/numbers.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace registers {

namespace wb = platform::workbook;

namespace {

enum Column
{
    ColDate = 1,
    ColShift,
    ColMilk,
    ColNo,
    ColCode,
    ColName,
    ColQty, // 7 .. 18: the figures
    ColTotal = 18,
};

// The headings of columns 1 to 6, in the order above.
constexpr const char *LeadingHeadings[] = {"EntryDate", "Shift", "Milk Type",
                                           "No.",       "Code",  "Farmer Name"};

// The figures of columns 7 to 18: the heading of each, the line's figure it
// exports and the entry's box it is stored into.
struct FigureColumn
{
    const char *heading;
    RegisterLine::Figure figure;
    rates::Box box;
};
constexpr FigureColumn FigureColumns[] = {
    {"Qty (Ltrs)", RegisterLine::Qty, rates::Box::Qty},
    {"FAT %", RegisterLine::Fat, rates::Box::FatPercentage},
    {"CLR %", RegisterLine::Clr, rates::Box::CLRPercentage},
    {"SNF %", RegisterLine::Snf, rates::Box::SNFPercentage},
    {"Milk Rate", RegisterLine::Rate, rates::Box::MilkRate},
    {"FAT Rate", RegisterLine::FatRate, rates::Box::FatRate},
    {"SNF Rate", RegisterLine::SnfRate, rates::Box::SNFRate},
    {"FAT Kg", RegisterLine::FatKg, rates::Box::FATKg},
    {"SNF Kg", RegisterLine::SnfKg, rates::Box::SNFKg},
    {"FAT Amt", RegisterLine::FatAmt, rates::Box::FatAmt},
    {"SNF Amt", RegisterLine::SnfAmt, rates::Box::SNFAmt},
    {"Total Amt", RegisterLine::Amount, rates::Box::Subtotal},
};
static_assert(std::size(LeadingHeadings) == ColQty - 1 &&
              std::size(LeadingHeadings) + std::size(FigureColumns) == ColTotal);

// A row that passed the reading pass.
struct SheetEntry
{
    int row = 0;
    QDate date;
    QString shift, milkType;
    double no = 0, code = 0;
    QString name;
    double figures[std::size(FigureColumns)] = {};
    qint64 accountId = 0;       // 0: a farmer new to the file
    bool alreadyStored = false; // a stored entry matches it
};

// A figure as the entry stores it: the text the import puts in its box, read
// back as the entry reads it.
double storedNumber(double value)
{
    return numbers::valOf(numbers::plainNumber(value));
}

QString cellText(const QVariant &cell)
{
    if (cell.typeId() != QMetaType::Double)
        return cell.toString();
    // A number cell may hold what a file writer made of a failed sum.
    const double value = cell.toDouble();
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return numbers::plainNumber(value);
}

// A number cell: a number, a text that is a whole number, or nothing (0).
// NaN and infinity are no number of any entry.
std::optional<double> numberIn(const QVariant &cell)
{
    if (!cell.isValid())
        return 0.0;
    if (cell.typeId() == QMetaType::Double) {
        const double value = cell.toDouble();
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    if (cell.typeId() == QMetaType::Bool)
        return std::nullopt;
    const QString text = cell.toString().trimmed();
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDate> dateIn(const QVariant &cell, bool date1904)
{
    if (cell.typeId() == QMetaType::Double) {
        const QDate date = wb::dateFromSerial(cell.toDouble(), date1904);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    try {
        const QDate date = data::ParseDateText(cell.toString().trimmed());
        if (date.isValid())
            return date;
    } catch (const platform::DbError &) {
        // A part that is no number: no date either.
    }
    return std::nullopt;
}

struct Farmer
{
    qint64 id = 0; // 0: to be added by the import
    QString name;
};

// The stored farmers by code: the first of a code, as every code lookup
// takes it.
QHash<double, Farmer> storedFarmers(const platform::Database &db)
{
    QHash<double, Farmer> farmers;
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT AccountID, PartyCode, AccountName FROM Account WHERE "
                                "PartyCode IS NOT NULL ORDER BY AccountID"));
    for (const QVariantList &r : rs.rows()) {
        const double code = platform::numberOf(r.at(1));
        if (!farmers.contains(code))
            farmers.insert(code, {r.at(0).toLongLong(), platform::textOf(r.at(2))});
    }
    return farmers;
}

// The numbers of a row: its entry number, code and figures; the reason it
// is refused, or none.
std::optional<QString> readNumbers(const wb::SheetRow &row, SheetEntry &entry)
{
    const QStringList &headings = MilkWorkbookHeadings();
    const auto number = [&](int column, double &into) -> std::optional<QString> {
        const std::optional<double> value = numberIn(row.cell(column));
        if (!value)
            return QStringLiteral("%1 \"%2\" is no number")
                .arg(headings.at(column - 1), cellText(row.cell(column)));
        into = *value;
        return std::nullopt;
    };
    if (auto bad = number(ColNo, entry.no))
        return bad;
    if (auto bad = number(ColCode, entry.code))
        return bad;
    if (entry.code <= 0 || entry.code != std::floor(entry.code))
        return QStringLiteral("the code \"%1\" is no farmer code").arg(cellText(row.cell(ColCode)));
    for (int c = 0; c < int(std::size(FigureColumns)); ++c) {
        if (auto bad = number(ColQty + c, entry.figures[c]))
            return bad;
    }
    return std::nullopt;
}

// The row's farmer by its code: a code not stored yet is a farmer new to
// the file, taken by the rows after it too; a stored code under another name
// is refused.
std::optional<QString> matchFarmer(QHash<double, Farmer> &farmers, SheetEntry &entry)
{
    const auto known = farmers.constFind(entry.code);
    if (known == farmers.constEnd()) {
        farmers.insert(entry.code, {0, entry.name});
    } else if (known->name.compare(entry.name, Qt::CaseInsensitive) != 0) {
        return QStringLiteral("the code %1 belongs to %2, not to %3")
            .arg(numbers::plainNumber(entry.code), known->name, entry.name);
    } else {
        entry.accountId = known->id;
    }
    return std::nullopt;
}

// Checks one sheet row; the reason it is refused, or none.
std::optional<QString> readRow(const wb::SheetRow &row, bool date1904,
                               QHash<double, Farmer> &farmers, SheetEntry &entry)
{
    entry.row = row.number();
    const QVariant dateCell = row.cell(ColDate);
    const std::optional<QDate> date = dateIn(dateCell, date1904);
    if (!date)
        return QStringLiteral("\"%1\" is no date").arg(cellText(dateCell));
    entry.date = *date;
    const QString shift = cellText(row.cell(ColShift)).trimmed();
    entry.shift = shift.startsWith(u'E', Qt::CaseInsensitive) ? QStringLiteral("Evening")
                                                              : QStringLiteral("Morning");
    const QString milk = cellText(row.cell(ColMilk)).trimmed();
    entry.milkType = milk.startsWith(u'C', Qt::CaseInsensitive) ? QStringLiteral("Cow")
                                                                : QStringLiteral("Buffalo");
    if (auto bad = readNumbers(row, entry))
        return bad;
    entry.name = cellText(row.cell(ColName)).trimmed();
    if (entry.name.isEmpty())
        return QStringLiteral("the farmer's name is empty");
    return matchFarmer(farmers, entry);
}

// Stores one row, with its farmer when he is new; one transaction. Gives the
// farmer's id.
qint64 storeRow(const platform::Database &db, const SheetEntry &row, qint64 accountId,
                const QDateTime &now)
{
    platform::WriteTransaction tx(db);
    const QString code = numbers::plainNumber(row.code);
    if (accountId == 0) {
        masters::FarmerEntry farmer;
        farmer.partyCode = code;
        farmer.accountName = row.name;
        farmer.printName = row.name;
        farmer.opBal = QStringLiteral("0");
        const masters::SaveResult added = masters::SaveFarmer(db, farmer);
        if (!added.saved)
            throw platform::DbError(0, added.message);
        accountId = added.accountId;
    }
    milk_purchase::MilkEntry entry;
    entry.vchNo = numbers::plainNumber(row.no);
    entry.date = row.date;
    entry.shift = row.shift;
    entry.milkType = row.milkType;
    entry.boxes.shift = row.shift;
    entry.boxes.milkType = row.milkType;
    entry.accountId = accountId;
    entry.partyCode = code;
    entry.accountName = row.name;
    for (int c = 0; c < int(std::size(FigureColumns)); ++c)
        entry.boxes.setText(FigureColumns[c].box, numbers::plainNumber(row.figures[c]));
    const milk_purchase::SaveResult saved =
        milk_purchase::SaveEntry(db, entry, milk_purchase::SaveMode::Import, now);
    if (saved.status != milk_purchase::SaveResult::Status::Saved)
        throw platform::DbError(0, QStringLiteral("the entry was refused"));
    tx.commit();
    return accountId;
}

} // namespace

const QStringList &MilkWorkbookHeadings()
{
    static const QStringList headings = [] {
        QStringList all;
        for (const char *heading : LeadingHeadings)
            all << QLatin1String(heading);
        for (const FigureColumn &figure : FigureColumns)
            all << QLatin1String(figure.heading);
        return all;
    }();
    return headings;
}

void ExportMilkWorkbook(const QList<RegisterLine> &lines, const QString &path,
                        const platform::Progress &progress)
{
    wb::WorkbookWriter writer(path);
    const int sheet = writer.addSheet();
    writer.writeHeaderRow(sheet, 1, MilkWorkbookHeadings());
    int row = 2;
    for (const RegisterLine &line : lines) {
        // The date stays the text the list shows, whatever the computer's
        // date settings make of a date cell.
        writer.writeText(sheet, row, ColDate, line.date.toString(QStringLiteral("dd-MM-yyyy")));
        writer.writeText(sheet, row, ColShift, ShiftLetter(line.shift));
        writer.writeText(sheet, row, ColMilk, MilkLetters(line.milkType));
        writer.writeValue(sheet, row, ColNo, line.vchNo);
        writer.writeValue(sheet, row, ColCode, line.partyCode);
        writer.writeText(sheet, row, ColName, line.name);
        for (int c = 0; c < int(std::size(FigureColumns)); ++c)
            writer.writeValue(sheet, row, ColQty + c, line.figures[FigureColumns[c].figure]);
        if (progress && row % 500 == 0)
            progress(int(90LL * (row - 1) / lines.size()));
        ++row;
    }
    writer.fitColumns(sheet);
    if (!writer.close())
        throw wb::WorkbookError(writer.errorString());
    if (progress)
        progress(100);
}

struct MilkSheetRows
{
    QList<SheetEntry> entries;
    QHash<double, Farmer> farmers; // by code; id 0: new to the file
};

namespace {

// Marks the rows whose entry is stored already. Each stored entry answers
// for one row only, so a sheet that holds a pour twice, stored once, brings
// the second in. The farmer's rows of the day are found through the
// (AccountID, Date) index.
int markStoredRows(const platform::Database &db, QList<SheetEntry> &entries)
{
    platform::Statement count = db.prepare(QStringLiteral(
        "SELECT count(*) FROM Transaction1 WHERE AccountID = ? AND \"Date\" >= ? AND "
        "\"Date\" < ? AND Shift = ? AND VchNo = ? AND Qty = ? AND TransactionType = ?"));
    using Key = std::tuple<qint64, qint64, QString, double, double>;
    std::map<Key, qint64> unmatched; // stored entries of a key no row has taken yet
    int marked = 0;
    for (SheetEntry &entry : entries) {
        if (entry.accountId == 0)
            continue; // a farmer new to the file has nothing stored
        const double vchNo = storedNumber(entry.no);
        const double qty = storedNumber(entry.figures[0]);
        const Key key{entry.accountId, entry.date.toJulianDay(), entry.shift, vchNo, qty};
        auto left = unmatched.find(key);
        if (left == unmatched.end()) {
            const platform::RecordSet rs =
                count.query({entry.accountId, entry.date.toString(Qt::ISODate),
                             entry.date.addDays(1).toString(Qt::ISODate), entry.shift, vchNo, qty,
                             entrytypes::word(entrytypes::Type::MilkPurchase)});
            left = unmatched.emplace(key, rs.isEmpty() ? 0 : rs.rows().first().at(0).toLongLong())
                       .first;
        }
        if (left->second > 0) {
            --left->second;
            entry.alreadyStored = true;
            ++marked;
        }
    }
    return marked;
}

} // namespace

MilkSheet ReadMilkWorkbook(const platform::Database &db, const QString &path,
                           const platform::Progress &progress)
{
    MilkSheet sheet;
    auto rows = std::make_shared<MilkSheetRows>();
    rows->farmers = storedFarmers(db);
    wb::SheetStream stream = wb::SheetStream::openActive(path);
    const bool date1904 = stream.uses1904Dates();
    wb::SheetRow row;
    int expected = 2;
    while (stream.next(row)) {
        if (row.number() < expected)
            continue; // the heading row
        // The data end at the first row whose column 1 is empty.
        const QVariant first = row.cell(ColDate);
        if (row.number() != expected || !first.isValid() || cellText(first).trimmed().isEmpty())
            break;
        ++expected;
        ++sheet.read;
        SheetEntry entry;
        if (const std::optional<QString> refused = readRow(row, date1904, rows->farmers, entry))
            sheet.refused.append({entry.row, *refused});
        else
            rows->entries << entry;
        if (progress && sheet.read % 500 == 0)
            progress(std::min(90, stream.percentRead() * 90 / 100));
    }
    if (sheet.refused.isEmpty())
        sheet.alreadyStored = markStoredRows(db, rows->entries);
    sheet.rows = std::move(rows);
    if (progress)
        progress(100);
    return sheet;
}

namespace {

// Stores a batch of rows in one transaction. A batch in which a row fails is
// rolled back whole and stored again row by row, each row then in a
// transaction of its own, so that only the failing rows are left out.
void storeBatch(const platform::Database &db, const QList<SheetEntry> &batch,
                QHash<double, Farmer> &farmers, const QDateTime &now, MilkImport &result)
{
    const QHash<double, Farmer> before = farmers; // the ids a rollback takes back
    try {
        platform::WriteTransaction tx(db);
        for (const SheetEntry &entry : batch) {
            Farmer &farmer = farmers[entry.code];
            farmer.id = storeRow(db, entry, farmer.id, now);
        }
        tx.commit();
        result.stored += int(batch.size());
        return;
    } catch (const platform::DbError &) {
        farmers = before;
    }
    for (const SheetEntry &entry : batch) {
        Farmer &farmer = farmers[entry.code];
        try {
            farmer.id = storeRow(db, entry, farmer.id, now);
            ++result.stored;
        } catch (const platform::DbError &error) {
            result.failed.append({entry.row, error.description()});
        }
    }
}

} // namespace

MilkImport StoreMilkSheet(const platform::Database &db, const MilkSheet &sheet,
                          const QDateTime &now, const platform::Progress &progress)
{
    MilkImport result;
    result.read = sheet.read;
    result.refused = sheet.refused;
    if (!result.refused.isEmpty() || !sheet.rows)
        return result;
    QList<SheetEntry> entries;
    for (const SheetEntry &entry : sheet.rows->entries) {
        if (entry.alreadyStored)
            ++result.skipped;
        else
            entries << entry;
    }
    QHash<double, Farmer> farmers = sheet.rows->farmers;

    // The rows go in batches, each one transaction, which spares the file's
    // indexes a write of their pages for every row.
    constexpr qsizetype Batch = 250;
    for (qsizetype start = 0; start < entries.size(); start += Batch) {
        const qsizetype end = std::min(entries.size(), start + Batch);
        storeBatch(db, entries.mid(start, end - start), farmers, now, result);
        if (progress)
            progress(int(100 * end / entries.size()));
    }
    if (progress)
        progress(100);
    return result;
}

MilkImport ImportMilkWorkbook(const platform::Database &db, const QString &path,
                              const QDateTime &now)
{
    return StoreMilkSheet(db, ReadMilkWorkbook(db, path), now);
}

QString AlreadyStoredQuestion(const MilkSheet &sheet)
{
    return QStringLiteral("%1 of the %2 rows of this sheet are stored already (the same date, "
                          "shift, number, farmer and litres), as after an import that was cut "
                          "off.\r\rLeave those rows out and import the other %3?")
        .arg(sheet.alreadyStored)
        .arg(sheet.read)
        .arg(sheet.read - sheet.alreadyStored);
}

QString ImportResultText(const MilkImport &result)
{
    constexpr int Shown = 15;
    const auto list = [](const QList<ImportProblem> &problems) {
        QString text;
        for (qsizetype i = 0; i < problems.size() && i < Shown; ++i)
            text +=
                QStringLiteral("\rRow %1: %2").arg(problems.at(i).row).arg(problems.at(i).reason);
        if (problems.size() > Shown)
            text += QStringLiteral("\r... and %1 more rows").arg(problems.size() - Shown);
        return text;
    };
    if (!result.refused.isEmpty())
        return QStringLiteral("Nothing was imported: correct these rows of the sheet and import "
                              "it again.") +
               list(result.refused);
    QString text =
        QString::number(result.stored) + QStringLiteral(" Entries successfully imported");
    if (result.skipped > 0)
        text += QStringLiteral("\r%1 rows stored already were left out").arg(result.skipped);
    if (!result.failed.isEmpty())
        text += QStringLiteral("\rThese rows were not stored:") + list(result.failed);
    return text;
}

} // namespace registers
