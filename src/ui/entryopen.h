#pragma once

#include "data/entrytypes.h"
#include "data/session.h"
#include "platform/db/recordset.h"
#include "requests.h"

// Opening a stored entry, account or item in the screen that made it. The
// screen is opened through the table of screen openers with a typed request
// (screens::EntryRequest, AccountRequest, ItemRequest); a screen that is not
// registered opens nothing. A shared window already open shows the entry
// asked for.
namespace modVoucherModify {

// Opens the entry in the screen of its TransactionType (exact case), after
// the View right where its type has one. An unknown id or type, or a
// refused right, opens nothing and shows nothing. Errors show the data
// layer's error box.
void ModifyVoucher(const data::Session &session, qint64 voucherId);
// Makes the screen the one that opens a stored entry of the type, in the
// window given; registered at start by the layer that has the screen, so
// that a kind of entry described by its own rows needs no row here.
void RegisterEntryScreen(entrytypes::Type type, const char *screen, screens::Window window);
// Opens the account in a new farmer screen, which checks its own rights.
void ModifyAccount(const data::Session &session, qint64 accountId);
// Opens the item in the shared item screen.
void ModifyItem(const data::Session &session, qint64 itemId);

} // namespace modVoucherModify
