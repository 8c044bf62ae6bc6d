/*
 * Turns one item's stored lines of a period into a stock ledger and hands it to the ledger report.
 * ItemLines reads the lines, BuildItemLedger works out the running stock without touching the
 * database, and FillItemLedgerPrint passes on finished texts. The list and the print share one
 * column table.
 */
#include "itemledger.h"

#include "salebook.h"

#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/session.h"
#include "ledgers/ledgerprinting.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"

namespace stock {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

// The plain figure of a total box after adding qty to what it shows.
QString addedTo(const QString &shown, double qty)
{
    // Totals are kept as text between lines: 2.5 added to a shown "5" gives "7.5". A total that no
    // line adds to stays empty.
    return numbers::plainNumber(qty + numbers::valOf(shown));
}

} // namespace

// The end is exclusive at the day after, so lines of the last day count even if stored with a
// time: a period to the 31st reads everything before the 1st. The test for account 0 sits in the
// join, not in WHERE, where it would drop those lines.
QList<ItemLine> ItemLines(const platform::Database &db, qint64 itemId, const QDate &from,
                          const QDate &to)
{
    // A line whose party is no longer stored is listed with an empty name
    // rather than ending the ledger there with its totals unwritten.
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT t.Date, t.TransactionType, t.VoucherID, a.AccountName, t.Qty "
                       "FROM \"Transaction\" t LEFT JOIN Account a "
                       "ON a.AccountID = t.AccountID AND t.AccountID <> 0 "
                       "WHERE t.ItemID = ? AND t.Date >= ? AND t.Date < ? "
                       "ORDER BY t.Date, t.VchNo, t.VoucherID"),
        QVariantList{itemId, data::computed::isoDay(from), data::computed::isoDayAfter(to)});
    QList<ItemLine> lines;
    lines.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows()) {
        // The positions follow the SELECT list. Ten characters are the ISO date without any time
        // behind it.
        lines.append({QDate::fromString(r.at(0).toString().left(10), Qt::ISODate),
                      r.at(1).toString(), r.at(2).toLongLong(), r.at(3).toString(),
                      r.at(4).toDouble()});
    }
    return lines;
}

ItemLedger BuildItemLedger(std::optional<double> opening, const QList<ItemLine> &lines)
{
    ItemLedger ledger;
    ledger.opening = TwoDecimals(opening.value_or(0));
    // Starts from the rounded text, so the balances agree with the opening shown: 10.006 shows and
    // counts as 10.01.
    double running = numbers::valOf(ledger.opening);
    ledger.rows.reserve(lines.size());
    for (const ItemLine &line : lines) {
        ItemLedgerRow row;
        row.date = line.date.toString(QLatin1String(DayFormat));
        row.type = line.type;
        row.voucherId = QString::number(line.voucherId);
        row.party = line.party;
        // The running figure takes the unrounded quantity; only the text is rounded. From 0, three
        // purchases of 1.004 show balances of 1.00, 2.01 and 3.01. A line of another type passes
        // both branches and keeps its quantities and balance empty.
        if (entrytypes::is(line.type, entrytypes::Type::Purchase)) {
            row.purchaseQty = TwoDecimals(line.qty);
            ledger.totalIn = addedTo(ledger.totalIn, line.qty);
            running += line.qty;
            row.balance = TwoDecimals(running);
        } else if (entrytypes::is(line.type, entrytypes::Type::Sale)) {
            row.saleQty = TwoDecimals(line.qty);
            ledger.totalOut = addedTo(ledger.totalOut, line.qty);
            running -= line.qty;
            row.balance = TwoDecimals(running);
        }
        ledger.rows << row;
    }
    // Worked out from the shown totals, not from the running figure: opening 10.00, in 5 and out 3
    // close at 12.00.
    ledger.balance = TwoDecimals(numbers::valOf(ledger.totalIn) + numbers::valOf(ledger.opening) -
                                 numbers::valOf(ledger.totalOut));
    return ledger;
}

const QList<data::LineColumn<ItemLedgerRow>> &ItemLedgerColumns()
{
    using Row = ItemLedgerRow;
    constexpr Qt::Alignment L = Qt::AlignLeft;
    constexpr Qt::Alignment R = Qt::AlignRight;
    // Built once and kept, so the returned reference stays valid. The last text of a column is its
    // slot; the ledger screen finds the name column by "T3".
    static const QList<data::LineColumn<Row>> table = {
        {"Date", 90, L, [](const Row &r) { return r.date; }, "t1"},
        {"Type", 90, L, [](const Row &r) { return r.type; }, "T2"},
        {"Voucher ID", 80, L, [](const Row &r) { return r.voucherId; }, "N1"},
        {"Name", 260, L, [](const Row &r) { return r.party; }, "T3"},
        {"Purchase Qty", 100, R, [](const Row &r) { return r.purchaseQty; }, "T4"},
        {"Sale Qty", 100, R, [](const Row &r) { return r.saleQty; }, "T5"},
        {"Balance Qty", 100, R, [](const Row &r) { return r.balance; }, "T7"},
    };
    return table;
}

void FillItemLedgerPrint(const platform::Database &target, const platform::Database &company,
                         const ItemLedgerPrint &print)
{
    const ItemLedger &ledger = print.ledger;
    // The members are filled by position and the four figures are all texts, so swapping two would
    // still compile. They are taken as given, not recalculated. The headings leave out Voucher ID,
    // and the party's name stands under Particulars.
    const ledgers::LedgerSheet sheet{
        print.itemName,
        QStringLiteral(" From ") + print.from.toString(QLatin1String(DayFormat)) +
            QStringLiteral(" To ") + print.to.toString(QLatin1String(DayFormat)),
        {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Particulars"),
         QStringLiteral("Purchase Qty"), QStringLiteral("Sale Qty"), QStringLiteral("Balance Qty")},
        ledger.opening,
        ledger.totalIn,
        ledger.totalOut,
        ledger.balance,
        print.letterhead};
    ledgers::ReplaceLedgerPrint(target, company, sheet, ItemLedgerColumns(), ledger.rows);
}

} // namespace stock
