#pragma once

#include "milkentry.h"

#include "data/listrows.h"
#include "data/entrytypes.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The day's list of a collection screen without its widgets: the milk lines
// of one date, shift and entry type, the totals strip under the list and the
// milk-wise average panel, every figure already in the text its box shows.
namespace milk_purchase {

// The columns of a list row, in the order of the list's headings.
enum DayListColumn
{
    ColId,
    ColEntry,
    ColMilk,
    ColCode,
    ColName,
    ColQty,
    ColFat,
    ColFatKg,
    ColClr,
    ColSnf,
    ColRate,
    ColAmount,
    DayListColumnCount
};

// DayListColumnCount texts a row.
using DayListRow = data::DayRow;

// The strip under the list. The two averages are empty without litres.
// meanFat is the plain mean of the rows' FAT (not weighted by litres), the
// milk sale's figure: empty without rows.
struct DayListTotals
{
    QString totalQty, avgFat, totalFatKg, avgSnf, totalSnfKg, totalAmount;
    QString meanFat;
};

// One column of the average panel (BM or CM); all four empty when the milk
// type has no litres.
struct MilkAverages
{
    QString fat, clr, snf, litres;
};

struct DayList
{
    QList<DayListRow> rows; // newest entry number first
    DayListTotals totals;
    MilkAverages bm; // rows whose milk type is "Buffalo"
    MilkAverages cm; // every other row
};

// Reads the milk lines of the date, shift word and entry type, every farmer
// and milk type, posted or waiting for a bill, ordered by date, entry number
// and id (the last two descending). A stored Null shows as the empty text
// and counts 0 in the sums; no row stops the read. Figures: "0.00" rounds
// half away from zero; the kilogram totals, the averages and the panel are
// first rounded half to even to two decimals. An empty shift word lists
// nothing. Throws platform::DbError when the company file cannot answer.
DayList
ReadDayList(const platform::Database &db, const QDate &date, const QString &shift,
            const QString &transactionType = entrytypes::word(entrytypes::Type::MilkPurchase));

} // namespace milk_purchase
