#pragma once

#include "passbookmodel.h"

#include <QStringList>
#include <QVariantList>

// The pass book's prints, made from a read pass book only (no query on the
// milk entries): the pass book page, through the design file
// FarmerPassBook.rpt of the program folder with the ledger in Printing2, or
// the built-in design 411 without it; and the daily slip through
// DailySlip.rpt. The farmer, code, name and period printed are the pass
// book's own, those of the query that read it.
namespace passbook {

inline constexpr auto PassBookDesignFile = "FarmerPassBook.rpt";
inline constexpr auto DailySlipDesignFile = "DailySlip.rpt";
inline constexpr int BuiltInPassBookNo = 411;

enum class PassBookDesign
{
    BuiltIn,  // 411 over the company file's Printing
    External, // FarmerPassBook.rpt over Printing and Printing2 of Companies12.mdb
};
// External while FarmerPassBook.rpt is in the program folder.
PassBookDesign ChosenPassBookDesign();

// Rows of a scratch table, by column name.
struct PrintRows
{
    QStringList fields;
    QList<QVariantList> rows;
};

// What the pass book print writes, for the design given: one Printing row
// per purchase line, then per sale line; and the one Printing2 row of the
// ledger. languageName: the active language's name ("Punjabi" and "Hindi"
// put the print name into T11 or T12). Throws platform::DbError (the
// company and farmer rows are read).
PrintRows PassBookRows(const platform::Database &company, const PassBook &book,
                       PassBookDesign design, const QString &languageName);
PrintRows LedgerRow(const PassBook &book);
// One Printing row per shift with litres of each line, purchases first.
PrintRows DailySlipRows(const platform::Database &company, const PassBook &book);

// Writes the pass book's rows for the chosen design (one transaction per
// file; the file the other design reads is untouched) and tells whether it
// wrote any: without milk lines it writes nothing and returns false, so no
// caller prints an earlier report's rows. Throws platform::DbError.
bool SendToPrinting(const platform::Database &company, const PassBook &book, PassBookDesign design);
// Writes the daily slip's rows into Printing of Companies12.mdb (one
// transaction); false and nothing written without milk lines. Throws
// platform::DbError.
bool WriteDailySlip(const platform::Database &company, const PassBook &book);

// The bulk print's pass book of one farmer: reads it for the period, writes
// it for FarmerPassBook.rpt and prints the design on the printer, with no
// window. False, with nothing written or printed, when the farmer has no
// milk in the period. Throws platform::DbError: 53 without the design file
// (checked before anything is written), 482 when printing fails.
bool PrintPassBook(const platform::Database &company, const Farmer &farmer, const QDate &from,
                   const QDate &to);

} // namespace passbook
