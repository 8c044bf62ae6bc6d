#pragma once

#include "data/ledgerwalk.h"
#include "data/listcolumns.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The prints of a farmer's ledger as the ledger screen shows it: the texts
// of its rows, with the farmer, the period, the opening, the totals and the
// closing repeated on each.
namespace ledgers {

inline constexpr auto LedgerDesign = "Ledger.rpt";           // replaces the built-in design
inline constexpr auto LedgerSlipDesign = "FarmerLedger.rpt"; // the slip, no built-in design

// The ledger list's columns ("Date", "Type", "Voucher ID", "Name", "Debit",
// "Credit", "Balance") and the ledger print's cells of a line.
const QList<data::LineColumn<data::LedgerRow>> &LedgerColumns();

// The farmer a typed code heads the ledger with: his id (as the list reads
// it) and the texts of the heading.
struct LedgerFarmer
{
    QString accountIdText, name, printName, mobile;
};

// The first account by id whose PartyCode is the code text read as a
// number; none when no account has it. Throws platform::DbError (the closed
// error too when the company is not open).
std::optional<LedgerFarmer> FindLedgerFarmer(const platform::Database &company,
                                             const QString &codeText);

struct LedgerPrint
{
    QString code, name, printName; // of the farmer whose ledger is loaded
    QDate from, to;
    data::LedgerWalk walk;   // the ledger the screen lists, its rows in list order
    bool letterhead = false; // Options::printsCompanyName
};

// Printing of target emptied and one row per ledger line: the report's
// columns, or with slip the slip's (no print name, no column captions), the
// lines' cells by LedgerColumns. The letterhead is read from the company
// file. One transaction. Throws platform::DbError.
void FillLedgerPrint(const platform::Database &target, const platform::Database &company,
                     const LedgerPrint &print, bool slip);

} // namespace ledgers
