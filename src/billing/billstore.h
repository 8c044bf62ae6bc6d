#pragma once

#include "billrows.h"

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// A stored farmer bill as the bill viewer shows it, the moves between the
// stored bills, and the bill's delete. Widget-free; engine failures throw
// platform::DbError.
namespace billing {

// A bill's Voucher row: what heads the bill in the viewer and lists it in
// the bill book.
struct BillHeader
{
    qint64 voucherId = 0;
    QString transactionType;
    QDate date;
    QString vchNo; // plain number text
    QString partyCode;
    qint64 accountId = 0;
    QString accountName;
    QString mobile;
    QString fromText, toText; // the period as the bill stores it
    QString longNarration;
    double litres = 0, fatKg = 0, amount = 0; // the bill's totals as stored
};

// The Voucher columns a bill's header is read from, in the order
// BillHeaderOf takes them.
QString BillHeaderColumns();
BillHeader BillHeaderOf(const QVariantList &row);

struct StoredBill : BillHeader
{
    // Ordered by the milk entry's date (as a date), Morning before Evening,
    // Buffalo before Cow.
    QList<BillLine> lines;
    // What the bill's ledger posting credits the farmer.
    numbers::ExactSum credit;
};

// The three totals of the viewer: litres and fat kg as plain number text
// (empty without lines), each the sum of the list column's number values,
// and the amount as "0.00": the bill's amount, the exact sum of the lines'
// stored amounts rounded once, as the bill book and the prints show it.
struct BillTotals
{
    QString litres, fatKg, amount;
};

// The bill of that VoucherID; nothing when there is no such voucher or it is
// not a bill, so no other entry can be shown (and deleted) as a bill.
std::optional<StoredBill> ReadBill(const platform::Database &db, qint64 voucherId);
// The exact sum of the lines' stored amounts: the bill's amount.
numbers::ExactSum BillAmount(const QList<BillLine> &lines);
BillTotals TotalsOf(const QList<BillLine> &lines);

enum class BillMove
{
    First,
    Previous,
    Next,
    Last,
};

// The bill a navigation button shows. The bills stand in one order (bill
// date, bill number, VoucherID): First and Last are the ends of it, Previous
// and Next the neighbours of the shown bill. With no bill shown (shownId 0,
// or a bill deleted meanwhile) Previous takes the last bill and Next the
// first. Nothing when the move leads nowhere, the shown bill being already
// at that end.
std::optional<qint64> MoveAmongBills(const platform::Database &db, BillMove move, qint64 shownId);

// Deletes the bill in one transaction: its milk entries wait for a bill
// again (OT16 "N" on their Transaction1 and Voucher rows), the bill's
// Voucher row, lines and ledger posting go, and RawMaterial logs its
// VoucherID. False, with nothing changed, when no bill has that id.
bool DeleteBill(const platform::Database &db, qint64 voucherId);

// The report of a reprint: the shown bill's lines as the viewer lists them
// (the rate and amount to two decimals), its total the bill's amount
// (TotalsOf), and the ledger movements read when it was shown; the period
// for the balances is read from the stored texts.
BillReport ReprintReport(const StoredBill &bill, const QList<LedgerMovement> &movements);

} // namespace billing
