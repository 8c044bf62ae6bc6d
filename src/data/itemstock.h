#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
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

// A line's effect on stock as SQL: its quantity (the expression qty) in,
// its quantity out (negated), or 0. Any other type (the farmer bill's milk
// lines, "Bill", share the table) leaves the stock alone. Each type's word
// is written by `word`: a bound mark, or a literal where nothing is bound.
QString StockMovedSql(const QString &typeColumn, const QString &qty,
                      const std::function<QString(const QVariant &word)> &word);

} // namespace data
