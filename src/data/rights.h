#pragma once

#include "platform/db/database.h"

#include <QString>

namespace modVoucherModify {

// May a position do an action ("Add", "Modify", "Delete", "View", "Print")
// on an entry? Reads the rights rows of the company file db afresh every time.
// "Y" when no row is stored for the position and entry (every action, any
// word); with a row: "N" only when the action's column holds exactly "N",
// else "Y"; a row and an action word that is none of the five: "".
// Position and entry match without regard to case; the action word with it.
// Throws platform::DbError when the company file cannot answer.
QString UserRight(const platform::Database &db, const QString &position, const QString &entry,
                  const QString &action);

} // namespace modVoucherModify
