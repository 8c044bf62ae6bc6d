#pragma once

#include "platform/db/database.h"

#include <QString>

namespace scale {

// Adds to a filled kept company what the centre's item trade does over its
// days: twenty items, an item sale to every farmer every ten days and a
// weekly purchase of each item, each a Voucher header, its item line and
// its Tran posting as the item entry screens write them. Done once per kept
// folder: its marker records it, and later calls return at once. Returns
// false (with a message on stderr) when the writing fails.
bool ensureItemsToppedUp(const QString &dir, const platform::Database &db);

} // namespace scale
