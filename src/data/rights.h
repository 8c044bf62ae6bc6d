#pragma once

#include <QString>

namespace modVoucherModify {

// The logged-in user's position ("SUPER USER" for a super user; empty before
// any login). Set by the login.
QString &CurrentUserPosition();

// May a position do an action ("Add", "Modify", "Delete", "View", "Print")
// on an entry? Reads the rights rows of the open company afresh every time.
// "Y" when no row is stored for the position and entry (every action, any
// word); with a row: "N" only when the action's column holds exactly "N",
// else "Y"; a row and an action word that is none of the five: "".
// Position and entry match without regard to case; the action word with it.
// Throws platform::DbError when the company file cannot answer.
QString UserRight(const QString &position, const QString &entry, const QString &action);

} // namespace modVoucherModify
