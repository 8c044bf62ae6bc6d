#pragma once

#include "schema.h"

#include "platform/db/database.h"

#include <QDate>
#include <QHash>
#include <QList>

// Each item's stock moved by month, kept by the engine beside the item lines
// (ItemMonthStock): a stock before a day then reads the item's months before
// that day's month and that month's lines only, not the item's whole
// history. Triggers keep the sums on every insert, update and delete of
// Transaction in the same transaction, whichever program writes it;
// checkKeptStock computes them afresh to prove it.
namespace schema {

// Each item's net quantity in and out by month, in ten-thousandths, for the
// lines that move stock; lines without a date are kept under an empty blob,
// which sorts after every month.
Table itemMonthStock();
const QList<Trigger> &itemStockTriggers();

// The kept sums computed afresh from the lines and compared: true when they
// agree; otherwise (and on a file of lines whose sums start empty) they are
// replaced by the computed ones, in one transaction, and it gives false. A
// file without the table is left alone (true). Reads every item line once.
// Throws platform::DbError.
bool checkKeptStock(const platform::Database &db);

} // namespace schema

namespace data {

// Every item's stock before a period and on its last day, with its
// "Purchase" and "Sale" quantities dated in the period (both days included);
// by ItemID. The stock before the period's month comes from the kept sums,
// the rest from the lines of that month on. Engine failures throw
// platform::DbError and show no box.
struct ItemPeriodStock
{
    double before = 0;
    double purchase = 0;
    double sale = 0;
    double after = 0;
};
QHash<qint64, ItemPeriodStock> ItemStocksOfPeriod(const platform::Database &db, const QDate &from,
                                                  const QDate &to);

} // namespace data
