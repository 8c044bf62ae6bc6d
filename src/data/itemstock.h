#pragma once

#include "platform/db/database.h"

#include <QDate>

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
