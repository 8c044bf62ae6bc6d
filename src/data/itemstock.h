#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QHash>

#include <optional>

// Stock is never stored: Items.OpStock (Null counts as 0) + the inward
// quantities - the outward quantities of the item's Transaction lines. It
// may be negative. On a failure (no Items row, the file not open) the data
// layer's error box is shown and there is no value. Nothing is written.
namespace modVoucherModify {

// Lines dated before the day.
std::optional<double> ItemStockBefore(const platform::Database &db, qint64 itemId,
                                      const QDate &date);
// Lines dated on or before the day.
std::optional<double> ItemStockOn(const platform::Database &db, qint64 itemId, const QDate &date);

} // namespace modVoucherModify

namespace data {

// Every item's stock before a period and on its last day, with its
// "Purchase" and "Sale" quantities dated in the period (both days included),
// from one read of the lines; by ItemID. Engine failures throw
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
