#pragma once

#include "data/listcolumns.h"
#include "data/reports.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The stock register without its screen: every item's stock before a
// period, its purchases and sales in the period and its stock at the end,
// with their totals, and the register's print. Engine failures throw
// platform::DbError.
namespace stock {

// One item's row as the list shows it.
struct StockRegisterRow
{
    qint64 itemId = 0;
    QString name;
    QString opening, purchase, sale, closing;
};

// The list's columns (heading, width, alignment, a row's text and its print
// slot), and the totals under it in the same form: a row of the totals holds
// the four column totals.
using StockRegisterColumn = data::LineColumn<StockRegisterRow>;
const QList<StockRegisterColumn> &StockRegisterColumns();
const QList<StockRegisterColumn> &StockRegisterTotalColumns();

struct StockRegister
{
    QList<StockRegisterRow> rows;
    // The four column totals: the unrounded quantities added, rounded once.
    QString opening, purchase, sale, closing;
};

// Called after each item with the items done and their number.
using ItemsDone = std::function<void(int done, int total)>;

// Every item by name. Opening and closing come from the stock routines (a
// Null opening stock counts as 0; a routine that fails has shown its box and
// its figure reads 0.00); purchase and sale add the item's "Purchase" and
// "Sale" lines dated in the period (both days included) and read "0" when
// their sum is 0. Each shown figure is rounded to 2 decimals.
StockRegister BuildStockRegister(const platform::Database &db, const QDate &from, const QDate &to,
                                 const ItemsDone &done = {});

inline constexpr int StockRegisterReportNo = 618;
inline constexpr auto StockRegisterDesign = "StockRegister";

// The rows as the list shows them, with the totals.
struct StockRegisterPrint
{
    QDate from, to;
    StockRegister shown;
};

// Fills Printing with one row per item row, the totals repeated on each, and
// the company's letterhead; the old rows go; one transaction. The rows go to
// the company file for design 618, or to the company list when the program
// folder holds StockRegister.rpt. Returns the report to show; none when the
// company list did not open (its box was shown).
std::optional<data::ReportRequest> FillStockRegisterPrint(const platform::Database &company,
                                                          const StockRegisterPrint &print);

} // namespace stock
