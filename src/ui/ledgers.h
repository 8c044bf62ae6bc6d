#pragma once

#include "data/screennames.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

// Launchers of the ledger screens for one farmer or item and a period. The
// screens belong to upper layers and are reached through the table of screen
// openers; a screen that is not registered opens nothing. Errors show the
// data layer's error box and stop the launcher at that step.
namespace ui {

// The account a ledger is asked to show: a farmer with the texts its heading
// shows, or for the item ledger an item (its id alone).
struct LedgerAccount
{
    qint64 id = 0;
    QString code{}, name{}, printName{}, mobile{}; // empty for a Null
};

// What the launchers ask of a ledger screen. The farmer ledger's opener makes
// a new instance on each call and does not show it when the request
// (screens::LedgerRequest) asks for a hidden one; the item ledger's opener
// finds or makes the one shared window.
class LedgerScreen
{
public:
    virtual ~LedgerScreen() = default;

    // Takes the account and the period and lists the ledger. The item
    // ledger takes the first item of its list when no item has the id.
    virtual void ShowLedger(const LedgerAccount &account, const QDate &from, const QDate &to) = 0;
    // Prints the ledger listed; direct: to the default printer, no dialog.
    virtual void PrintLedger(bool direct) = 0;
};

inline constexpr auto FarmerLedgerScreen = screens::frmFarmerLedger;
inline constexpr auto ItemLedgerScreen = screens::frmItemLedger;

} // namespace ui

namespace modVoucherModify {

// A new farmer ledger on the account and period, listed.
void OpenFarmerLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                      const QDate &to);
// The same on a hidden ledger that prints straight to the printer and is
// closed again.
void PrintFarmerLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                       const QDate &to);
// The shared item ledger switched to the item and the period, shown and
// listed.
void OpenItemLedger(const platform::Database &db, qint64 itemId, const QDate &from,
                    const QDate &to);

} // namespace modVoucherModify
