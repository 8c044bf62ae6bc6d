#pragma once

#include "data/session.h"
#include "platform/db/recordset.h"
#include "screennames.h"

#include <QString>

// Opening a stored entry, account or item in the screen that made it. The
// hand-over values are set before the screen is opened, so its load finds
// them; the screen is opened through the table of screen openers with the
// arguments below, and a screen that is not registered opens nothing.
namespace modVoucherModify {

// 0: a screen that loads starts a new entry; 1: it shows the entry handed over.
int &EntryMode();
// The Voucher row (all columns) of the entry to show.
platform::RecordSet &VoucherRecordset();
// The item the item screen shows when EntryMode is 1.
qint64 &ModifyItemId();

// Opener arguments: "VoucherID", "AccountID", "ItemID" (the ids), "Window"
// ("new": a fresh instance each time; "shared": the one instance, which
// shows the entry handed over), and per screen "lblHeader" (frmPurchase),
// "dtpDate" and "cboShift" (frmSale1; cboShift only for a known shift).
inline constexpr auto NewWindow = screens::NewWindow;
inline constexpr auto SharedWindow = screens::SharedWindow;

// Opens the entry in the screen of its TransactionType (exact case), after
// the View right where its type has one. An unknown id or type, or a
// refused right, opens nothing and shows nothing. Errors show the data
// layer's error box.
void ModifyVoucher(const data::Session &session, qint64 voucherId);
// Opens the account in a new farmer screen, which checks its own rights.
void ModifyAccount(const data::Session &session, qint64 accountId);
// Opens the item in the shared item screen.
void ModifyItem(const data::Session &session, qint64 itemId);

} // namespace modVoucherModify
