#pragma once

#include "platform/db/database.h"

#include <QString>

namespace scale {

// Adds to a filled kept company what the farmers' cash does over its days:
// every farmer paid every ten days and paying in once a month, each a
// Voucher row and its Tran posting as the payment and receipt screens
// write them. Done once per kept folder: its marker records it, and later
// calls return at once. Returns false (with a message on stderr) when the
// writing fails.
bool ensureCashToppedUp(const QString &dir, const platform::Database &db);

} // namespace scale
