#pragma once

#include "cashvoucher.h"

#include "platform/db/database.h"

// The slip of a stored payment or receipt: one row in Printing of
// Companies12.mdb read by the kind's design in the program folder
// (Payment.rpt, Receipt.rpt). Without its design a kind has no slip.
namespace cash {

// Is the kind's slip design in the program folder (any letter case)?
bool SlipDesignPresent(Kind kind);

// Empties Printing of Companies12.mdb and writes the voucher's slip row, as
// stored: the party's name, address lines, city, state, phone and print name
// (a Null stays Null), the date as "dd-MMM-yyyy" with English month names,
// the entry number, party code and amount as plain numbers, the amount in
// words and the notes, then the company's letterhead and trade. Returns the
// entry number written. Throws platform::DbError: 3021 when the voucher, its
// party or the company's row is missing.
QString WriteSlipRow(const platform::Database &company, Kind kind, qint64 voucherId);

// Writes the slip row, then sends a payment's slip straight to the default
// printer through the report control, as a job named after the slip and its
// entry number, and shows a receipt's slip in a new report viewer. Throws
// platform::DbError (a missing or broken design, a printer that did not
// take the slip).
void PrintSlip(const platform::Database &company, Kind kind, qint64 voucherId);

} // namespace cash
