#pragma once

#include "platform/db/database.h"

#include <QString>

namespace scale {

// Adds to a filled kept company the milk the centre sells on over its
// days: a few buyers each morning and evening, each sale a Voucher row, its
// Transaction1 line and the buyer's Tran debit as the milk sale screen
// writes them. Done once per kept folder: its marker records it, and later
// calls return at once. Returns false (with a message on stderr) when the
// writing fails.
bool ensureMilkSalesToppedUp(const QString &dir, const platform::Database &db);

} // namespace scale
