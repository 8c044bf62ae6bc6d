#pragma once

#include "itementry.h"

#include "platform/db/database.h"

// The prints after an item entry is saved, from the stored rows, so that
// they always show the entry just saved: the sale slip of one entry
// (SaleSlip.rpt) and the purchase bill of the day's purchases of the
// entry's date and shift under the entry's party (Sales_Bill2.rpt), both
// designs of the program folder over Printing of Companies12.mdb.
namespace stock {

// Empties Printing and writes the slip row of the stored sale: the party's
// name, address lines, city, state, phone and print name, the date
// "dd-MMM-yyyy" with English month names, the shift's stored word and
// caption, the number, code, quantity and rate as plain numbers, the amount
// "0.00", the remarks and the item, then the company's letterhead and
// trade. Throws platform::DbError: 3021 when the entry, its party or the
// company's row is missing.
void WriteSaleSlipRow(const platform::Database &company, qint64 voucherId);

// Empties Printing and writes one bill row per purchase of the stored
// entry's date and shift, in the day list's order, each with the entry's
// party (its name, address and TIN left empty for account 1), date and
// number, its line's number, code, name and item, the day's totals and the
// total in words, the entry's remarks and the company's columns. Returns
// the rows written (0: nothing written). Throws platform::DbError as above.
int WritePurchaseBillRows(const platform::Database &company, qint64 voucherId);

// Writes the slip and shows it in a new report viewer.
void PrintSaleSlip(const platform::Database &company, qint64 voucherId);
// Writes the bill and, with OT19 exactly "Y", runs the design in the report
// control's own window; otherwise shows it in a new report viewer. Nothing
// is shown for an empty day.
void PrintBill(const platform::Database &company, qint64 voucherId, bool designDirect);

} // namespace stock
