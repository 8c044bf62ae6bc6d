#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The commission voucher without its screen: the farmers who sold milk in a
// period with their litres and the commission per litre on them, and the
// voucher that charges the ticked ones (one Voucher row of type
// "Commission", one Transaction2 line and one Tran debit per farmer, all
// under one VoucherID). Every write runs in one transaction. Engine failures
// throw platform::DbError.
namespace billing {

// One farmer of the commission list, as its cells read: every figure is the
// text shown, and what is stored is the number that text begins with.
struct CommissionLine
{
    QString id;   // AccountID
    QString code; // empty when the farmer has none
    QString name;
    QString mobile;
    QString litres;     // "0.00" after a fill, as stored after a load; empty for none
    QString commission; // likewise
    bool ticked = true;

    bool operator==(const CommissionLine &) const = default;
};

// The farmers with at least one milk purchase dated from..to (both
// included), ordered by code, each with the sum of those purchases' litres
// (both shifts, every milk type, billed or not) and the commission at the
// rate Options.ON3 per litre on the unrounded sum, both "0.00"; a farmer
// whose litres sum to 0 has both cells empty. All rows come ticked. One
// grouped query over the period, whatever the number of farmers.
QList<CommissionLine> FillFarmerList(const platform::Database &db, const QDate &from,
                                     const QDate &to);

// Options.ON3; Null or no number is 0.
double CommissionRate(const platform::Database &db);

// The two totals over the ticked rows, "0.00" each: litres and commission.
struct CommissionTotals
{
    QString litres;
    QString commission;
};
CommissionTotals ShowTotals(const QList<CommissionLine> &lines);

struct CommissionVoucher
{
    qint64 voucherId = 0; // 0: a new voucher
    QDate date;           // the entry date
    QDate from, to;       // the period
    QList<CommissionLine> lines;
};

// The Tran narration of a line: "Comm : " + the litres text + " Ltr (" +
// from "dd/MM" + " - " + to "dd/MM" + ")".
QString CommissionNarration(const QString &litres, const QDate &from, const QDate &to);

struct CommissionSaveResult
{
    enum class Status
    {
        Saved,
        NothingToCharge, // a new voucher whose total commission is 0: nothing written
        VoucherMissing,  // the voucher to update is no longer stored: nothing written
    };
    Status status = Status::Saved;
    qint64 voucherId = 0;
};

// Saves the ticked lines. A new voucher takes the next voucher id (shared by
// every entry type), and is refused when its total commission reads 0. An update
// deletes the voucher's Voucher, Transaction2 and Tran rows and writes them
// again under the same id (with no ticked row, the Voucher row alone); one
// whose commission voucher has gone (deleted from another window) is not
// brought back. One transaction.
CommissionSaveResult SaveCommission(const platform::Database &db, const CommissionVoucher &voucher);

// The stored commission voucher with its lines in the order they were
// written, the figures as stored (12.5, not 12.50), every line ticked; none
// for an id that holds no commission voucher.
std::optional<CommissionVoucher> LoadCommission(const platform::Database &db, qint64 voucherId);

// Deletes the voucher's rows and logs it in RawMaterial, in one transaction;
// false (nothing logged) when there was nothing to delete.
bool DeleteCommission(const platform::Database &db, qint64 voucherId);

} // namespace billing
