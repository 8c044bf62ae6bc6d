#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The farmer summary without a screen: per account the opening balance, the
// milk of the period with its averages, the period's milk amount, advance
// and commission, and the closing balance; the totals; the rows of its three
// prints.
namespace ledgers {

enum class SummaryMilk
{
    Purchase, // "Milk Purchase" lines
    Sale,     // "Milk Sale" lines
};

// Which closing balances are kept, by the figure shown.
struct SummaryFilter
{
    bool debit = true, credit = true, zero = true;
};

struct SummaryRow
{
    qint64 id = 0;
    QString code, name, mobile;
    double opening = 0, closing = 0; // figures of the exact balances
    bool hasMilk = false;            // any milk line of the kind in the period
    double litres = 0, avgFat = 0, avgFatRate = 0, avgSnf = 0;
    double credits = 0, debits = 0, commission = 0; // figures of the exact sums
    // Address, City, ON5, OT5, OT11, OT12, OT13, OT14, OT15, OT16 as text.
    QStringList farmer;
};

// The money totals are the figures of the exact sums of the rows' money.
struct SummaryTotals
{
    double opening = 0, litres = 0, credits = 0, debits = 0, commission = 0, closing = 0;
};

struct Summary
{
    QDate from, to; // the period the rows belong to
    QList<SummaryRow> rows;
    SummaryTotals totals;
};

// Every account by code whose closing balance on `to` passes the filter,
// each figure read for all accounts in a few statements. Throws
// platform::DbError; no summary when a balance read failed (its box shown).
std::optional<Summary> ReadSummary(const platform::Database &db, const QDate &from, const QDate &to,
                                   SummaryMilk milk, const SummaryFilter &filter);

// The list's columns: "Code", "ID" (hidden), "Name", "Mobile", "Op. Bal.",
// "Milk Ltr.", "A.Fat%", "Avg Fat @" (hidden), "Avg Snf %", "Milk Amt.",
// "Advance", "Commission", "Balance Amt", then ten hidden farmer columns.
enum SummaryColumn
{
    CodeColumn,
    IdColumn,
    NameColumn,
    MobileColumn,
    OpeningColumn,
    LitresColumn,
    FatColumn,
    FatRateColumn,
    SnfColumn,
    MilkAmountColumn,
    AdvanceColumn,
    CommissionColumn,
    ClosingColumn,
    FirstFarmerColumn,
    SummaryColumnCount = FirstFarmerColumn + 10,
};
const QStringList &SummaryHeadings();
QStringList SummaryCells(const SummaryRow &row);
// txtV1, txtV5, txtV2, txtV3, txtV6, txtV4 as shown.
struct SummaryTotalTexts
{
    QString opening, litres, milkAmount, advance, commission, closing;
};
SummaryTotalTexts SummaryTotalsText(const SummaryTotals &totals);

// The three prints: built-in 610 (or FarmerSummary.rpt over the company list
// file), 621 and 622.
inline constexpr int SummarySlipReportNo = 610;
inline constexpr int SummaryDetailsReportNo = 621;
inline constexpr int SummaryReportNo = 622;
inline constexpr auto SummaryDesign = "FarmerSummary.rpt";

struct SummaryPrint
{
    QList<QStringList> cells; // SummaryCells of each row, in list order
    SummaryTotalTexts totals;
    QDate from, to; // the period of the rows
};

// Printing of target emptied and one row per list row, the letterhead read
// from the company file, in one transaction. Throws platform::DbError.
void FillSummaryPrint(const platform::Database &target, const platform::Database &company,
                      const SummaryPrint &print);

} // namespace ledgers
