#pragma once

#include "platform/db/database.h"
#include "screennames.h"

#include <QDate>

// Launchers of the ledger screens for one farmer or item and a period. The
// screens belong to upper layers and are reached through the table of screen
// openers; a screen that is not registered opens nothing. Errors show the
// data layer's error box and stop the launcher at that step.
//
// What the launchers expect of the registered screens:
// - FarmerLedgerScreen: the opener makes a new, loaded farmer ledger and
//   returns it, shown in the main window unless the argument "Hidden" is
//   true (a screen for one print, closed by the launcher). Children by
//   object name: txtAccountID, txtPartyCode, lblFarmerName, lblPrintName,
//   lblMobile (property "text"), dtpFromDate, dtpToDate (property "date");
//   invokable cmdOK_Click() and SendToPrinting(bool).
// - ItemLedgerScreen: the opener finds or makes the one shared item ledger,
//   loaded, and returns it. Children: cboItemName (a QComboBox), dtpFromDate,
//   dtpToDate, cmdOK; invokable loadLV().
namespace modVoucherModify {

inline constexpr auto FarmerLedgerScreen = screens::frmFarmerLedger;
inline constexpr auto ItemLedgerScreen = screens::frmItemLedger;

// A new farmer ledger on the account and period, listed.
void OpenFarmerLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                      const QDate &to);
// The same on a hidden ledger that prints straight to the printer and is
// closed again.
void PrintFarmerLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                       const QDate &to);
// The shared item ledger switched to the item (the first item of its list
// when no item has the id) and the period, shown and listed.
void OpenItemLedger(const platform::Database &db, qint64 itemId, const QDate &from,
                    const QDate &to);

} // namespace modVoucherModify
