#pragma once

#include "data/listcolumns.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The item ledger without its screen: one item's lines of a period with the
// running stock, and its print through the ledger report. Engine failures
// throw platform::DbError.
namespace stock {

// One item line as stored, its party's name beside it.
struct ItemLine
{
    QDate date;
    QString type;
    qint64 voucherId = 0;
    QString party;  // empty for AccountID 0 or a party no longer stored
    double qty = 0; // a Null quantity counts as 0
};

// The item's lines dated in the period (both days included), by date,
// entry number and VoucherID; every type of line.
QList<ItemLine> ItemLines(const platform::Database &db, qint64 itemId, const QDate &from,
                          const QDate &to);

// One row of the ledger as the list shows it.
struct ItemLedgerRow
{
    QString date, type, voucherId, party;
    QString purchaseQty, saleQty, balance; // empty for a line that moves no stock
};

// The ledger as its boxes show it: the opening as "0.00", the totals in and
// out in plain figures (empty without such lines), the closing "0.00".
struct ItemLedger
{
    QString opening;
    QList<ItemLedgerRow> rows;
    QString totalIn, totalOut, balance;
};

// The running stock starts at the opening as shown (rounded to 2
// decimals; no opening shows 0.00) and only lines of exactly "Purchase"
// (in) and "Sale" (out) move it; other lines are listed without
// quantities. Each shown quantity and balance is rounded to 2 decimals.
ItemLedger BuildItemLedger(std::optional<double> opening, const QList<ItemLine> &lines);

// What the print takes: the texts the screen shows at the time.
struct ItemLedgerPrint
{
    QString itemName;
    QDate from, to;
    ItemLedger ledger;
    bool letterhead = false; // the company's columns are filled
};

// The ledger list's columns ("Date", "Type", "Voucher ID", "Name",
// "Purchase Qty", "Sale Qty", "Balance Qty") and the ledger print's cells of
// a row.
const QList<data::LineColumn<ItemLedgerRow>> &ItemLedgerColumns();

// Fills Printing of target with one row per ledger row for the ledger
// report (ledgers::LedgerReportNo), its headings in T23 to T28 and the
// letterhead read from the company file; the old rows go; one transaction.
void FillItemLedgerPrint(const platform::Database &target, const platform::Database &company,
                         const ItemLedgerPrint &print);

} // namespace stock
