/*
 * Reads the milk lines of one kind and period from Transaction1 and turns them into totals, list
 * texts and print rows. ReadRegister builds one parameterised statement and maps its rows to
 * RegisterLine values; TotalsOf and LineTexts then work on those lines without the database. The
 * column tables join list and print: their order gives the order of a row's texts, and their slot
 * names say where FillRegisterPrint puts each text. DeleteEntries and MobilesOfEntries work from
 * voucher ids alone and look at the database afresh.
 */
#include "milkregister.h"

#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/likepattern.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/vouchers.h"
#include "milk_purchase/milkentry.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace registers {

// The values go by position in the field order of RegisterKind. Several neighbours are plain
// strings, so two of them swapped would still compile. The last value makes TotalsOf weight the
// averages by litres.
const RegisterKind PurchaseKind{entrytypes::of(entrytypes::Type::MilkPurchase).word,
                                data::rights::MilkPurchase,
                                "PurchaseRegister",
                                "MilkPurchaseRegister",
                                "Purchase Register From ",
                                "Milk Purchase Register From ",
                                "Milk Purchase Register",
                                true};
// Here the regional key and the design name are the same word, unlike for purchases. The closing
// false makes the average FAT a plain mean over the lines.
const RegisterKind SaleKind{entrytypes::of(entrytypes::Type::MilkSale).word,
                            data::rights::MilkSale,
                            "MilkSaleRegister",
                            "MilkSaleRegister",
                            "Sale Register From ",
                            "Milk Sale Register From ",
                            "Milk Sale Register",
                            false};

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

// An invalid date gives an empty text, as QDate::toString does.
QString dayText(const QDate &date)
{
    return date.toString(QLatin1String(DayFormat));
}

// The figures' columns in RegisterLine::Figure order.
constexpr auto FigureColumns = "Qty, FatPercentage, CLRPercentage, SNFPercentage, FatKG, SNFKg, "
                               "MilkRate, Subtotal, FatRate, SNFRate, FATAmt, SNFAmt";

// A stored value as the plain list shows it: a number without a fixed number
// of decimals, a Null as the empty cell.
QString stored(const QVariant &value)
{
    // Null is caught before the conversion so that its cell stays empty and can be told from a
    // stored 0.
    if (value.isNull())
        return {};
    return platform::textOf(value);
}

// Rounded half to even on the double, then written with its decimals.
QString rounded(const QVariant &value, int decimals)
{
    if (value.isNull())
        return {};
    // A tie goes to the even digit: 0.125 with two decimals becomes 0.12, not 0.13.
    return numbers::formatFixed(numbers::roundHalfEven(platform::numberOf(value), decimals),
                                decimals);
}

QString roundedSum(double sum)
{
    return numbers::formatFixed(numbers::roundHalfEven(sum, 2), 2);
}

} // namespace

namespace {

// The statement of the filter and its values. The (TransactionType, Date)
// index gives the period of one kind; the upper bound is the day after, so a
// date stored with a time still counts. A reversed period lists nothing.
std::pair<QString, QVariantList> registerQuery(const RegisterFilter &filter)
{
    // The three values stand in the order of the three question marks. Conditions added below must
    // keep text and values in step, because the statement binds by position.
    data::FilteredRows rows{
        QStringLiteral("Transaction1"),
        QStringLiteral(" WHERE TransactionType = ? AND \"Date\" >= ? AND \"Date\" < ?"),
        {QLatin1String(filter.kind->transactionType), data::computed::isoDay(filter.from),
         data::computed::isoDayAfter(filter.to)}};
    rows.match("milktype", filter.milkType);
    rows.match("Shift", filter.shift);
    rows.match("PartyCode", filter.code);
    rows.matchStart("AccountName", filter.name);
    // lineOf reads this column list by index, so the two change together. Shift DESC puts Morning
    // first only because "Morning" sorts after "Evening" as text. VoucherID comes last to give
    // lines with the same entry number a fixed order.
    return {QStringLiteral("SELECT VoucherID, \"Date\", VchNo, Shift, milktype, PartyCode, "
                           "AccountName, ") +
                QLatin1String(FigureColumns) + QStringLiteral(" FROM ") + rows.table + rows.where +
                QStringLiteral(" ORDER BY \"Date\", Shift DESC, VchNo, VoucherID"),
            rows.values};
}

// Takes one row in the column order of registerQuery. The entry number and the code stay variants,
// so a Null in them still shows as an empty cell.
RegisterLine lineOf(const QVariantList &r)
{
    RegisterLine line;
    line.voucherId = r.at(0).toLongLong();
    line.date = platform::dateOf(r.at(1));
    line.vchNo = r.at(2);
    line.shift = platform::textOf(r.at(3));
    line.milkType = platform::textOf(r.at(4));
    line.partyCode = r.at(5);
    line.name = platform::textOf(r.at(6));
    // The figures start at column 7 and follow the Figure enum: Qty is column 7, SnfAmt column 18.
    // A column added before them would shift every figure.
    for (int f = 0; f < RegisterLine::FigureCount; ++f)
        line.figures[f] = r.at(7 + f);
    return line;
}

} // namespace

QList<RegisterLine> ReadRegister(const platform::Database &db, const RegisterFilter &filter)
{
    // Runs on the same connection ahead of the query, whose code and name conditions take pattern
    // characters.
    data::RegisterLikePattern(db);
    const auto [sql, values] = registerQuery(filter);
    const platform::RecordSet rs = db.query(sql, values);
    QList<RegisterLine> lines;
    lines.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows())
        lines << lineOf(r);
    return lines;
}

// Sums the values as stored, not the rounded texts of the list, and rounds only the results. Two
// lines of 1.234 kg FAT show 2.47, where adding their two-decimal texts would give 2.46.
RegisterTotals TotalsOf(const QList<RegisterLine> &lines, const RegisterKind &kind)
{
    double fatKg = 0, snfKg = 0, fat = 0;
    numbers::ExactSum litres, amount;
    for (const RegisterLine &line : lines) {
        litres.add(line.value(RegisterLine::Qty));
        amount.add(line.value(RegisterLine::Amount));
        fatKg += line.value(RegisterLine::FatKg);
        snfKg += line.value(RegisterLine::SnfKg);
        fat += line.value(RegisterLine::Fat);
    }
    const double qty = litres.stored();
    RegisterTotals totals;
    // With no line the litres box stays empty, while the kilogram totals are still written, as
    // 0.00.
    if (!lines.isEmpty())
        totals.totalQty = numbers::plainNumber(qty);
    totals.subtotal = amount.text();
    totals.totalFatKg = roundedSum(fatKg);
    totals.totalSnfKg = roundedSum(snfKg);
    if (kind.litreWeightedFat) {
        // Guards the division, since lines may add up to no litres. With 100 litres holding 4 kg
        // FAT and 300 litres holding 18 kg, the average is 22 / 400 * 100 = 5.50, where a plain
        // mean of 4 and 6 would give 5.00.
        if (qty != 0) {
            totals.avgFat = roundedSum(fatKg / qty * 100);
            totals.avgSnf = roundedSum(snfKg / qty * 100);
        }
    } else if (!lines.isEmpty()) {
        // Each line weighs the same whatever its litres, and a Null FAT counts as 0: lines of 4, 5
        // and Null give 3.00. avgSnf is left empty in this branch.
        totals.avgFat = roundedSum(fat / double(lines.size()));
    }
    return totals;
}

// The comparison is exact, so an empty shift also gives "E". The workbook export writes these
// letters and its import reads "E" as Evening and other texts as Morning, so a changed letter must
// still suit that reading.
QString ShiftLetter(const QString &shift)
{
    return shift == QLatin1String("Morning") ? QStringLiteral("M") : QStringLiteral("E");
}

// The workbook import tells the milk by the first letter, "C" for Cow and otherwise Buffalo, so
// "CM" and "BM" read back as the words they came from.
QString MilkLetters(const QString &milkType)
{
    if (milkType == QLatin1String("Buffalo"))
        return QStringLiteral("BM");
    if (milkType == QLatin1String("Cow"))
        return QStringLiteral("CM");
    return milkType;
}

namespace {

using F = RegisterLine::Figure;
constexpr Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment C = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;

// The figure is a template argument, so each column of the tables below gets a plain function of
// the line with nothing captured.
template <F f> QString storedFigure(const RegisterLine &line)
{
    return stored(line.figures[f]);
}

template <F f, int decimals> QString roundedFigure(const RegisterLine &line)
{
    return rounded(line.figures[f], decimals);
}

QString voucherText(const RegisterLine &line)
{
    return QString::number(line.voucherId);
}
QString dateText(const RegisterLine &line)
{
    return dayText(line.date);
}
QString entryText(const RegisterLine &line)
{
    return stored(line.vchNo);
}
QString shiftText(const RegisterLine &line)
{
    return ShiftLetter(line.shift);
}
QString milkText(const RegisterLine &line)
{
    return MilkLetters(line.milkType);
}
QString codeText(const RegisterLine &line)
{
    return stored(line.partyCode);
}
QString nameText(const RegisterLine &line)
{
    return line.name;
}

// The plain list shows the values as stored; the id column there is only as
// wide as its check box.
const QList<RegisterColumn> &plainColumns()
{
    // Built on the first call and kept, so the reference handed out stays valid. The number slots
    // start at N2 because FillRegisterPrint puts the running number in N1; it also fills T16 and
    // T21 to T24, which a new column must not take.
    static const QList<RegisterColumn> columns = {
        {"VoucherID", 26, L, voucherText},
        {"Date", 86, C, dateText, "t1"},
        {"Entry", 53, L, entryText, "T2"},
        {"Shift", 53, L, shiftText, "T3"},
        {"Milk", 53, L, milkText, "T4"},
        {"Code", 53, C, codeText, "T5"},
        {"Name", 106, L, nameText, "T6"},
        {"Qty", 60, R, storedFigure<F::Qty>, "N2"},
        {"Fat %", 60, R, storedFigure<F::Fat>, "N3"},
        {"CLR %", 60, R, storedFigure<F::Clr>, "N4"},
        {"SNF %", 60, R, storedFigure<F::Snf>, "N5"},
        {"FAT Kg", 66, R, storedFigure<F::FatKg>, "N6"},
        {"SNF Kg", 66, R, storedFigure<F::SnfKg>, "N7"},
        {"Rate", 93, R, storedFigure<F::Rate>, "N8"},
        {"Net Amt.", 100, R, storedFigure<F::Amount>, "N9"},
    };
    return columns;
}

// The detailed list rounds every value to its decimals, kilograms three.
const QList<RegisterColumn> &detailedColumns()
{
    // The same slot can hold another figure than in the plain table: N4 is CLR % there and Fat Kg
    // here. Rows must therefore be printed with the design their texts were made in.
    static const QList<RegisterColumn> columns = {
        {"VoucherID", 0, L, voucherText},
        {"Date", 73, C, dateText, "t1"},
        {"Entry", 43, L, entryText, "T2"},
        {"Shift", 46, L, shiftText, "T3"},
        {"Milk", 43, L, milkText, "T4"},
        {"Code", 46, C, codeText, "T5"},
        {"Name", 100, L, nameText, "T6"},
        {"Qty", 53, R, roundedFigure<F::Qty, 2>, "N2"},
        {"Fat %", 53, R, roundedFigure<F::Fat, 2>, "N3"},
        {"Fat Kg", 60, L, roundedFigure<F::FatKg, 3>, "N4"},
        {"CLR %", 53, R, roundedFigure<F::Clr, 2>, "N5"},
        {"SNF %", 53, R, roundedFigure<F::Snf, 2>, "N6"},
        {"SNF Kg", 60, R, roundedFigure<F::SnfKg, 3>, "N7"},
        {"Rate", 66, R, roundedFigure<F::Rate, 2>, "N8"},
        {"Fat Amt.", 73, R, roundedFigure<F::FatAmt, 2>, "N9"},
        {"SNF Amt.", 73, R, roundedFigure<F::SnfAmt, 2>, "N10"},
        {"Net Amt.", 80, R, roundedFigure<F::Amount, 2>, "N11"},
    };
    return columns;
}

} // namespace

const QList<RegisterColumn> &Columns(Design design)
{
    return design == Design::Plain ? plainColumns() : detailedColumns();
}

QStringList LineTexts(const RegisterLine &line, Design design)
{
    return data::Texts(Columns(design), line);
}

// Each row must hold the texts LineTexts gives for the same design, since the cells are matched to
// the columns of that design.
void FillRegisterPrint(const platform::Database &target, const platform::Database &company,
                       const RegisterKind &kind, Design design, const QList<QStringList> &rows,
                       const RegisterTotals &totals, const QDate &from, const QDate &to)
{
    const bool plain = design == Design::Plain;
    const QString heading = QLatin1String(plain ? kind.printTitle : kind.detailTitle) +
                            dayText(from) + QStringLiteral(" To ") + dayText(to);
    // Read once, as it is the same on every row, and before the target is touched: if this read
    // throws, the old print rows are still there.
    const QVariantList letterhead = data::LetterheadColumns(company);
    QList<data::PrintRow> print;
    qint64 number = 0;
    for (const QStringList &row : rows) {
        // Heading, totals and letterhead are repeated on every row, so an empty list leaves no row
        // to carry them. The average SNF and the SNF kilograms are not among the printed totals.
        print << data::PrintRow()
                     .add("T16", heading)
                     .add("N1", ++number)
                     .add(data::PrintCellsOf(Columns(design), row))
                     .add("T21", totals.totalQty)
                     .add("T22", totals.subtotal)
                     .add("T23", totals.avgFat)
                     .add("T24", totals.totalFatKg)
                     .addLetterhead(letterhead);
    }
    data::ReplacePrintRows(target, print);
}

BulkDeleteResult DeleteEntries(const platform::Database &db, const RegisterKind &kind,
                               const QList<qint64> &voucherIds)
{
    BulkDeleteResult result;
    // The callback runs for an id and reports whether its entry went; a bill number in the answer
    // counts it as held. For three entries of the kind with one on a bill, the result is 2 deleted
    // and 1 held.
    result.deleted = vouchers::DeleteEachOfType(
        db, QLatin1String(kind.transactionType), voucherIds, [&](qint64 id) {
            const milk_purchase::DeleteResult deleted = milk_purchase::DeleteEntry(db, id);
            if (!deleted.billNo.isEmpty())
                ++result.held;
            return deleted.deleted;
        });
    return result;
}

QString DeletedText(const BulkDeleteResult &result)
{
    // The held part appears only when there is something to tell, as in "2 Entries Deleted, 1 held
    // by a bill".
    if (result.held > 0)
        return QString::number(result.deleted) + QStringLiteral(" Entries Deleted, ") +
               QString::number(result.held) + QStringLiteral(" held by a bill");
    return vouchers::EntriesDeletedText(result.deleted);
}

QList<EntryMobile> MobilesOfEntries(const platform::Database &db, const QList<qint64> &voucherIds)
{
    // Prepared once and run again for each id. The inner join gives no row when either the entry
    // or its account is missing, so both cases end in the same empty mobile.
    platform::Statement mobile = db.prepare(
        QStringLiteral("SELECT a.Mobile FROM Transaction1 t JOIN Account a ON a.AccountID = "
                       "t.AccountID WHERE t.VoucherID = ?"));
    QList<EntryMobile> mobiles;
    mobiles.reserve(voucherIds.size());
    for (qint64 id : voucherIds) {
        const platform::RecordSet rs = mobile.query({id});
        // An item is added even when nothing was found, so the result keeps the length and order
        // of the ids, and an id given twice appears twice.
        mobiles.append({id, rs.isEmpty() ? QString() : platform::textOf(rs.rows().first().at(0))});
    }
    return mobiles;
}

} // namespace registers
