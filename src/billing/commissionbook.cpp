/*
 * Reads the stored commission lines of a period as display rows, totals them and hands them to the
 * book's printout. ReadCommissionBook turns the filter into bound conditions and formats each
 * record once; the totals and the print then work from those rows without querying the lines
 * again. Each row carries its commission twice, as rounded text to show and as the stored number
 * to add up. One column table serves both the list and the print cells, so the two show the same
 * texts.
 */
#include "commissionbook.h"

#include "commission.h"

#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/likepattern.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/core/numbers.h"

namespace billing {

using platform::Database;
using platform::DbError;
using platform::RecordSet;

namespace {

// A stored value that does not begin with an ISO date is shown as it stands instead of as an empty
// cell.
QString listDate(const QVariant &stored)
{
    const QDate date = QDate::fromString(platform::textOf(stored).left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : platform::textOf(stored);
}

} // namespace

const QList<data::LineColumn<CommissionBookRow>> &CommissionBookColumns()
{
    using Row = CommissionBookRow;
    constexpr Qt::Alignment L = Qt::AlignLeft;
    constexpr Qt::Alignment R = Qt::AlignRight;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The last entry of a column is its print slot; VoucherID has none.
    static const QList<data::LineColumn<Row>> table = {
        {"VoucherID", 80, L, [](const Row &r) { return QString::number(r.voucherId); }},
        {"Date", 100, L, [](const Row &r) { return r.date; }, "t1"},
        {"Code", 80, L, [](const Row &r) { return r.code; }, "T2"},
        {"Farmer Name", 330, L, [](const Row &r) { return r.name; }, "T3"},
        {"Mobile", 130, L, [](const Row &r) { return r.mobile; }, "T4"},
        {"Ltrs", 110, R, [](const Row &r) { return r.litres; }, "N2"},
        {"Commission", 120, R, [](const Row &r) { return r.commission; }, "N3"},
    };
    return table;
}

QList<CommissionBookRow> ReadCommissionBook(const Database &db, const CommissionBookFilter &filter)
{
    data::RegisterLikePattern(db);
    // The three values stand in the order of the question marks. A filter of 1 to 30 June takes
    // dates before 1 July, so lines stored with a time on the 30th are included.
    data::FilteredRows kept{
        QStringLiteral("Transaction2"),
        QStringLiteral(" WHERE \"Date\" >= ? AND \"Date\" < ? AND TransactionType = ?"),
        {data::computed::isoDay(filter.from), data::computed::isoDayAfter(filter.to),
         entrytypes::word(entrytypes::Type::Commission)}};
    // The code pattern gets no wildcard, so a plain code finds that code
    // alone (5, not 50); the name and mobile are prefixes.
    kept.match("PartyCode", filter.code);
    // The name and mobile conditions are added to the same where clause and value list, so the
    // query below must take both from this one object.
    kept.matchStart("AccountName", filter.name);
    kept.matchStart("OT1", filter.mobile);
    const RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT VoucherID, \"Date\", PartyCode, AccountName, OT1, Qty, Subtotal "
                       "FROM ") +
            kept.table + kept.where + QStringLiteral(" ORDER BY \"Date\", VoucherID, PartyCode"),
        kept.values);
    QList<CommissionBookRow> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows())
        rows << CommissionBookRow{r.at(0).toLongLong(),
                                  listDate(r.at(1)),
                                  platform::textOf(r.at(2)),
                                  platform::textOf(r.at(3)),
                                  platform::textOf(r.at(4)),
                                  numbers::formatFixed(platform::numberOf(r.at(5)), 2),
                                  numbers::formatFixed(platform::numberOf(r.at(6)), 2),
                                  platform::numberOf(r.at(6))};
    return rows;
}

// The litres add the rounded texts and the commission the stored numbers, so the commission total
// can differ from the sum of its cells: two stored values of 1.004 list as "1.00" each but total
// 2.008, shown as "2.01".
CommissionBookTotals CommissionBookTotalsOf(const QList<CommissionBookRow> &rows)
{
    double litres = 0;
    for (const CommissionBookRow &row : rows)
        litres += numbers::valOf(row.litres);
    return {numbers::plainNumber(litres),
            numbers::ExactSum::sumOf(rows, &CommissionBookRow::storedCommission).text()};
}

QString CommissionBookHeading(const QDate &from, const QDate &to)
{
    return data::BookHeading(QStringLiteral("COMMISSION BOOK FROM "), from, to);
}

// An empty list returns before ReplaceBookPrint is reached, so whatever was prepared for printing
// earlier stays in place. The result tells the caller whether there are new rows to run the report
// on.
bool FillCommissionBookPrint(const Database &db, const QList<CommissionBookRow> &rows,
                             const QString &heading)
{
    if (rows.isEmpty())
        return false;
    QList<data::BookPrintRow> print;
    print.reserve(rows.size());
    for (const CommissionBookRow &row : rows)
        print << data::BookPrintRow{data::PrintCellsOf(CommissionBookColumns(), row),
                                    row.storedCommission};
    // The stored commissions go along with the cells, so the printed total comes from the same
    // unrounded numbers as the one on screen.
    data::ReplaceBookPrint(db, heading, print, data::LetterheadColumns(db));
    return true;
}

} // namespace billing
