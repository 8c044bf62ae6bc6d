#pragma once

#include "data/printing.h"
#include "data/reports.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The sale book and the purchase book without their screens: the item lines
// of one kind over a period, searched by shift, farmer code, name and item a
// page at a time, their deletion in bulk and their print. Typed texts reach
// SQL only as bound parameters. Engine failures throw platform::DbError.
namespace stock {

// What sets the two books apart; everything else they do alike.
struct BookProfile
{
    const char *lineType;      // Transaction.TransactionType listed
    const char *screenName;    // the registered screen
    const char *title;         // the heading
    const char *regionalLabel; // the heading in the regional script, and
    const char *regionalKey;   // its caption key in the language pack
    int regionalStep;          // points over the pack's size
    const char *printTitle;    // the print's heading, before the period
    const char *designFile;    // the external design that replaces 617; none: nullptr
    bool logsDeletion;         // a bulk delete logs each voucher in RawMaterial
    bool morningFirst;         // on one date the morning lines come first
};

extern const BookProfile SaleBook;
extern const BookProfile PurchaseBook;

// The period (both days included), the shift by its stored word (empty: any
// shift), and the three search boxes. The code is a pattern of its own ("1"
// is code 1 alone, "1*" also 10), name and item match from their start.
// Matching ignores case; the old engine's pattern characters ("*", "?",
// "#", "[...]") keep their meaning, SQL's "%" and "_" are plain characters.
// A line without a shift, code, name or item is never listed, not even with
// every box empty.
struct BookFilter
{
    const BookProfile *profile = &SaleBook;
    QDate from, to;
    QString shift, code, name, item;
};

// One item line as the list shows it, with the figures the totals add.
struct BookRow
{
    qint64 voucherId = 0;
    QString date; // "dd-MM-yyyy"
    QString shiftLetter, code, farmer, item, remarks;
    QString qty, rate, amount; // as stored, as stored, "0.00"
    double qtyValue = 0, amountValue = 0;
};

qint64 CountBook(const platform::Database &db, const BookFilter &filter);
// Ordered by date (morning before evening in the sale book), entry number
// and VoucherID; from offset on, at most limit rows.
QList<BookRow> BookPage(const platform::Database &db, const BookFilter &filter, qint64 offset,
                        qint64 limit);

// Deletes the vouchers of the book's kind among the ids, each with its
// header, item line and posting in a transaction of its own (logged when the
// book logs its deletions), and returns how many were really deleted: an id
// already gone, or one now holding an entry of another kind, is skipped and
// not counted. A failure throws; the vouchers deleted before it stay deleted.
qint64 DeleteBookEntries(const platform::Database &db, const BookProfile &profile,
                         const QList<qint64> &voucherIds);

using BookPrintRow = data::BookPrintRow;

inline constexpr int BookReportNo = 617;

// Fills Printing with the rows, in their order, under the book's print title
// and the period, with the company's letterhead and in N12 of every row the
// exact total of the stored amounts, the print's total; the old rows go; one
// transaction. The rows go to the company file for design 617, or to the
// company list's Printing when the book's external design is in the program
// folder. Returns the report to show; none when the company list did not
// open (its box was shown).
std::optional<data::ReportRequest> FillBookPrint(const platform::Database &company,
                                                 const BookProfile &profile,
                                                 const QList<BookPrintRow> &rows, const QDate &from,
                                                 const QDate &to);

// Rounded to two decimals (half to even) and shown "0.00".
QString TwoDecimals(double x);

// Where a print's rows go and the report that shows them: the company
// list's Printing and the design file (name + ".rpt") when the program
// folder holds it, else the company file's Printing and the built-in design.
struct PrintPlace
{
    platform::Database table;
    data::ReportRequest request;
};
// None when the company list did not open (its box was shown). designFile
// may be nullptr for a print without a design file of its own.
std::optional<PrintPlace> ChoosePrintPlace(const platform::Database &company,
                                           const char *designFile, int builtIn);

} // namespace stock
