#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

// One account's ledger for a period, as the statement screens list it: the
// balance brought forward, every Tran posting of the period (both days
// included) ordered by Date, then VoucherID, then DC, each with its
// particulars, its amount on its side and the running balance, and the
// totals. Widget-free: the pass book and the farmer ledger both read it.
//
// A row's amount is the stored one rounded half to even to two decimals;
// the running balances and the totals are exact sums of the stored amounts
// (numbers::ExactSum), each rounded once, so the last running balance and
// the closing are the account's balance on the last day as every other
// screen shows it. A balance is signed: above zero the account owes the
// centre (" Dr."), below zero the centre owes it (" Cr.").
namespace data {

// How the particulars of a posting are written. Either way an item sale
// lists its item lines back to back, "Feed (remarks) 2 x 450.00" (a sale
// without lines gives the empty text), and any other posting its own
// ShortNarration. A posting whose entry header (Voucher row) is gone is
// listed with its own ShortNarration too.
enum class LedgerParticulars
{
    // By the entry header's TransactionType (compared exactly): a milk
    // purchase or sale is "Slip No. " + its VchNo. The pass book's ledger.
    EntrySlip,
    // By the posting's TranType: a milk purchase or sale is "Slip No. 12
    // Ltr: 5.5 FAT: 6.2 SNF: 8.5" from its milk line, the numbers in their
    // plain form (a milk posting without a milk line shows its narration).
    // The farmer ledger.
    MilkFigures,
};

struct LedgerRow
{
    QDate date;            // the posting's day
    QString dateText;      // "dd-MM-yyyy"
    QString type;          // Tran.TranType as stored
    qint64 voucherId = 0;  // Tran.VoucherID
    QString voucherIdText; // the same as a plain number ("" for a Null)
    QString particulars;
    QChar side;          // 'D', 'C', or a null QChar for any other DC
    double amount = 0;   // rounded to two decimals; counted only on a side
    QString debit;       // "0.00" on a debit, else empty
    QString credit;      // "0.00" on a credit, else empty
    double balance = 0;  // the running balance after the row, signed, rounded
    QString balanceText; // its size "0.00" + " Dr." (zero or above) or " Cr."
};

struct LedgerWalk
{
    // False when the balance brought forward could not be read (its box has
    // been shown): then there are no rows and every text below is empty, so
    // no made-up balance is shown or printed.
    bool ok = false;
    double opening = 0;  // the signed balance before `from`, rounded
    QString openingText; // its size rounded, "0.00"
    QString openingSide; // "Dr." above zero, else "Cr." (no leading blank)
    QList<LedgerRow> rows;
    double totalDebit = 0;  // debits of the period plus a debit opening, rounded
    double totalCredit = 0; // credits of the period plus a credit opening, rounded
    QString totalDebitText; // "0.00"
    QString totalCreditText;
    double closing = 0; // the balance after the last row (the opening without rows)
    // The closing balance: size "0.00" and " Dr."/" Cr." by the last row's
    // balance; without rows the opening as shown with its side, and no side
    // at all when the opening shows as zero.
    QString closingText;
};

// The particulars of an item sale: its item lines in stored order, back to
// back, each "ItemName (remarks) Qty x Price" with the price "0.00"; the
// empty text without lines. Throws platform::DbError.
QString ItemSaleParticulars(const platform::Database &db, qint64 voucherId);

// Reads the ledger of the account for from..to (the caller has refused a
// reversed period). The opening is the account's balance before `from`
// (OPBal plus the postings before it; account 0 opens at 0). A query that
// fails throws platform::DbError; a failed opening balance shows its box
// and gives a walk that is not ok.
LedgerWalk WalkLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                      const QDate &to, LedgerParticulars particulars);

} // namespace data
