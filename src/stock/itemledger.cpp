#include "itemledger.h"

#include "salebook.h"

#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace stock {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

// The plain figure of a total box after adding qty to what it shows.
QString addedTo(const QString &shown, double qty)
{
    return numbers::plainNumber(qty + numbers::valOf(shown));
}

} // namespace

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
        QVariantList{itemId, modVoucherModify::computed::isoDay(from),
                     modVoucherModify::computed::isoDayAfter(to)});
    QList<ItemLine> lines;
    lines.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows()) {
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
    double running = numbers::valOf(ledger.opening);
    ledger.rows.reserve(lines.size());
    for (const ItemLine &line : lines) {
        ItemLedgerRow row;
        row.date = line.date.toString(QLatin1String(DayFormat));
        row.type = line.type;
        row.voucherId = QString::number(line.voucherId);
        row.party = line.party;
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
    ledger.balance = TwoDecimals(numbers::valOf(ledger.totalIn) + numbers::valOf(ledger.opening) -
                                 numbers::valOf(ledger.totalOut));
    return ledger;
}

void FillItemLedgerPrint(const platform::Database &company, const ItemLedgerPrint &print)
{
    const ItemLedger &ledger = print.ledger;
    const QVariantList header = print.letterhead ? modVoucherModify::LetterheadColumns(company)
                                                 : QVariantList(9, QVariant());
    const QString period = QStringLiteral(" From ") +
                           print.from.toString(QLatin1String(DayFormat)) + QStringLiteral(" To ") +
                           print.to.toString(QLatin1String(DayFormat));

    platform::WriteTransaction tx(company);
    company.execute(QStringLiteral("DELETE FROM Printing"));
    platform::Statement insert = company.prepare(QStringLiteral(
        "INSERT INTO Printing (T16, T17, T23, T24, T25, T26, T27, T28, t1, T2, N1, T3, T4, T5, "
        "T7, T8, T9, T10, T11, C1, c2, c3, c4, c5, c6, c7, C8, C9) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const ItemLedgerRow &row : ledger.rows) {
        QVariantList values{print.itemName,
                            period,
                            QStringLiteral("Date"),
                            QStringLiteral("Type"),
                            QStringLiteral("Particulars"),
                            QStringLiteral("Purchase Qty"),
                            QStringLiteral("Sale Qty"),
                            QStringLiteral("Balance Qty"),
                            row.date,
                            row.type,
                            numbers::valOf(row.voucherId),
                            row.party,
                            row.purchaseQty,
                            row.saleQty,
                            row.balance,
                            QString(QStringLiteral("Op. Bal. = ") + ledger.opening),
                            ledger.totalIn,
                            ledger.totalOut,
                            ledger.balance};
        values += header;
        insert.execute(values);
    }
    tx.commit();
}

} // namespace stock
