#pragma once

#include "data/balances.h"
#include "data/listcolumns.h"
#include "data/printing.h"
#include "platform/db/database.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>

// The farmer bill's report rows: one Printing row of Companies12.mdb per
// billed milk line, each carrying the bill's header, the farmer's other
// ledger movements of the period, his opening and closing balances and the
// letterhead. The bill run writes them for every bill it makes; the bill
// viewer writes them again for the one bill it shows.
namespace billing {

// One of the farmer's ledger rows of the period other than his bills, with
// every value in the text the bill prints.
struct LedgerMovement
{
    QString date;         // "dd-MM-yyyy"
    QString type;         // TranType as stored
    QString description;  // slip number, items sold, or the narration
    QString signedAmount; // "0.00", credits negated
    QString credit;       // "0.00" for a credit, else empty
    QString debit;        // "0.00" for a debit, else empty
    double stored = 0;    // the amount as stored, credits negated
};

// The farmer's Tran rows dated from..to (inclusive) other than those of the
// bill `billVoucherId` (0 for a bill not yet made), ordered by date, then
// VoucherID descending. An earlier bill dated in the period is one of them:
// the closing balance counts it, so opening + bill + these = closing. Throws
// platform::DbError.
QList<LedgerMovement> ReadOtherMovements(const platform::Database &db, qint64 accountId,
                                         const QDate &from, const QDate &to, qint64 billVoucherId);

// One billed milk line, every value in the text the bill viewer lists it
// in, and its rate and amount as stored.
struct BillLine
{
    qint64 milkVoucherId = 0;                // the billed milk entry (the line's ON1)
    QString date;                            // the milk entry's date, "dd-MM-yyyy"
    QDate day;                               // that date, for the order of the lines
    QString entryNo;                         // the milk entry's number; empty when none was kept
    QString shift;                           // "Morning" / "Evening"
    QString milkType;                        // "Buffalo" / "Cow"
    QString litres, fat, fatKg, clr, snf;    // plain number text
    QString rate, amount;                    // "0.00"
    double storedRate = 0, storedAmount = 0; // Null reads 0
};

// The columns of a bill's lines: what the viewer lists, and the print slot
// where both prints of a bill carry each. The first, hidden, holds the
// milk entry's VoucherID.
const QList<data::LineColumn<BillLine>> &BillLineColumns();

// The order of a bill's lines on the bill viewer and on both prints (the
// run's and the reprint): by the milk entry's date, Morning before Evening,
// Buffalo before Cow. Lines alike in all three keep their order.
void SortBillLines(QList<BillLine> &lines);

struct BillReport
{
    qint64 billVoucherId = 0;
    QDate billDate;
    QDate from, to;           // the period, for the balances
    QString fromText, toText; // the period as printed ("dd-MM-yyyy")
    QString billNo;           // plain text
    qint64 accountId = 0;
    QString partyCode, accountName;
    QList<data::PrintRow> lines; // the print cells of each line, in the bill's order
    QList<LedgerMovement> movements;
    // The bill's amount: the exact sum of its lines' stored amounts, whose
    // figure the print shows as the bill's total.
    numbers::ExactSum amount;
    // The bill's own credit to the farmer (its ledger posting). The closing
    // balance adds it when the bill is dated after the period, so the
    // farmer reads what he is owed after this bill.
    numbers::ExactSum credit;
};

// Empties Printing of Companies12.mdb. Throws platform::DbError.
void ClearBillReport();
// Appends the rows of one bill to Printing of Companies12.mdb, in the order
// of its lines; the farmer's print name, the balances and the letterhead are
// read from the company file at the call. A bill without lines writes
// nothing. Throws platform::DbError.
void AppendBillReportRows(const platform::Database &company, const BillReport &bill);

// AppendBillReportRows for the many bills of a run: the letterhead is read
// and the INSERT prepared once, when the writer is made, and the caller
// hands each bill's balances (AccountBalancesAround of its farmer and
// period) read with those of the other bills. The caller holds the write
// transaction on Companies12.mdb. Throws platform::DbError.
class BillReportWriter
{
public:
    explicit BillReportWriter(const platform::Database &company);

    void append(const BillReport &bill, const data::PeriodBalances &balances);

private:
    // The columns every line of the bill repeats.
    data::PrintRow billColumns(const BillReport &bill, const data::PeriodBalances &balances) const;

    platform::Database m_company;
    QVariantList m_letterhead;
    data::PrintWriter m_rows;
};

// The bill's design in the program folder; the program keeps a copy of its
// own for a folder without it.
inline constexpr auto FarmerBillDesignFile = "FarmerBill.rpt";

// The rows of Printing of Companies12.mdb laid out by FarmerBill.rpt (or the
// program's own copy). Throws platform::DbError.
platform::report::Document FarmerBillDocument();

// Runs FarmerBill.rpt of the program folder on those rows through the
// screen's own report control: to the default printer, or in a preview
// window of its own. The print queue names the job after the design and
// what it is of: a bill's number ("Farmer bill 7"), a run's period. Throws
// platform::DbError (a missing or broken design, a printer that fails).
void RunFarmerBillDesign(bool toPrinter, const QString &of);

// What the print of a bill run is of: its period, "dd-MM-yyyy To dd-MM-yyyy".
QString BillRunPrintName(const QDate &from, const QDate &to);

} // namespace billing
