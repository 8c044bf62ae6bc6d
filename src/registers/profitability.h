#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

// The profitability report without its screen: the milk bought and sold over
// a period by milk type and shift, the period's statistics, the receivables
// and payables with the cash of the period, and the trading totals. Every
// figure is the text its list shows: rounded half to even to two decimals
// and written "0.00". Engine failures
// throw platform::DbError.
namespace registers {

using ReportRows = QList<QStringList>;

// The period's milk lines summed in one read: litres and value of each milk
// type and shift (Buffalo Morning, Buffalo Evening, Cow Morning, Cow
// Evening), bought [0] and sold [1]; the farmers who sold [0] and bought [1]
// milk; the purchases' average FAT, FAT kilograms and average rate (Null
// without a purchase), and the amounts of all lines of each kind (Null
// without a line).
struct MilkPeriod
{
    static constexpr const char *Types[2] = {"Buffalo", "Cow"};
    static constexpr const char *Shifts[2] = {"Morning", "Evening"};
    double litres[2][4] = {};
    double value[2][4] = {};
    qint64 parties[2] = {};
    QVariant averageFat, fatKg, averageRate;
    QVariant amount[2];
};
MilkPeriod ReadMilkPeriod(const platform::Database &db, const QDate &from, const QDate &to);

// "Milk Type", "Shift", "Prch Ltrs.", "Prch Value.", "Sale Ltrs.",
// "Sale Value", "Profit / Loss": for Buffalo then Cow, the Morning and
// Evening rows, a rule, the type's total and a closing rule. A line of
// another milk type or shift is in no row.
ReportRows FillMilkProfit(const MilkPeriod &milk);
// ("Particulars", "Value") rows of the three lists beside it.
ReportRows FillMilkStatistics(const MilkPeriod &milk);
// The balances need every account's; a failure of that read shows the data
// layer's box once and leaves the four balance values empty.
ReportRows FillBalances(const platform::Database &db, const QDate &from, const QDate &to);
ReportRows FillSalesAndPurchases(const platform::Database &db, const MilkPeriod &milk,
                                 const QDate &from, const QDate &to);

// The three lists of the milk lines (milk table, statistics, trading
// totals) from one read of the period.
struct MilkLists
{
    ReportRows milk, statistics, trading;
};
MilkLists ReadMilkLists(const platform::Database &db, const QDate &from, const QDate &to);

// The four lists as shown, for the print.
struct ProfitabilityLists
{
    ReportRows milk, statistics, balances, trading;
};

inline constexpr auto ProfitabilityDesign = "Profitability.rpt";

// Fills Printing of `target` (the company list's) with one row per milk row,
// each carrying the three side lists as texts of lines ending in a carriage
// return, the heading with the period and the company's letterhead read from
// `company`; the old rows go; one transaction.
void FillProfitabilityPrint(const platform::Database &target, const platform::Database &company,
                            const ProfitabilityLists &lists, const QDate &from, const QDate &to);

} // namespace registers
