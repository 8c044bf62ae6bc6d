#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The balance list without a screen: every account whose balance on a day
// is not zero, its side, the two totals; its two prints and the workbook of
// every account's current balance for the next financial year.
namespace ledgers {

// One listed account. balance is signed, positive for a debit.
struct BalanceRow
{
    qint64 id = 0;
    QString code, name, mobile; // empty for a Null
    double balance = 0;         // the exact balance's figure
};

struct BalanceList
{
    QList<BalanceRow> rows;
    // The figures of the exact sums of the balances; credit as a positive amount.
    double debit = 0, credit = 0;
};

// The accounts by code (an account without one first) whose balance on the
// day is not exactly zero, read in a few statements for all of them; an
// OPBal that is Null counts as 0. Throws platform::DbError; no list when the
// balance read failed (it has shown its box).
std::optional<BalanceList> ReadBalanceList(const platform::Database &db, const QDate &date);

// The list's cells as the screen shows them: "Account ID", "Code", "Name",
// "Mobile", "Dr. Balance", "Cr. Balance"; one balance cell empty.
QStringList BalanceCells(const BalanceRow &row);
// A total as shown: rounded once, "0.00".
QString TotalText(double total);

// The title the prints carry before the date.
inline constexpr auto BalanceReportTitle = "BALANCE REPORT AS ON ";
inline constexpr int BalanceReportNo = 13;
inline constexpr auto BalanceSlipDesign = "Balances.rpt";

// What the prints read: the list's cells as shown, the totals' texts and
// the report date.
struct BalancePrint
{
    QList<QStringList> cells; // BalanceCells of each row, in list order
    QString debitTotal, creditTotal;
    QDate date;
};

// The list print: Printing of the company file emptied and one row per
// list row, in one transaction. Throws platform::DbError.
void FillBalanceListPrint(const platform::Database &company, const BalancePrint &print);
// The slips: Printing of the company list file (list) emptied and one row
// per list row, the letterhead read from the company file. Throws
// platform::DbError.
void FillBalanceSlips(const platform::Database &list, const platform::Database &company,
                      const BalancePrint &print);

// Every account by name with its current balance (all dates, unrounded), in
// the farmer workbook's layout: all 22 headings, columns 1 to 12 filled,
// the account id in column 23, written whole at path or not at all. False,
// with nothing written, when the balance read failed (it has shown its box).
// Throws platform::DbError and platform::workbook::WorkbookError.
bool ExportFarmerBalances(const platform::Database &db, const QString &path);

} // namespace ledgers
