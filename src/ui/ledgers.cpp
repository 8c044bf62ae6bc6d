/*
 * Opens ledger screens by name and drives them through the LedgerScreen interface. The farmer
 * launchers read the account's heading first, then open the screen, check that it is a ledger and
 * have it list the period; printing follows on the same screen. Each launcher catches DbError
 * itself and shows it, so its caller is not told of the failure.
 */
#include "ledgers.h"

#include "data/computed.h"
#include "data/lookups.h"
#include "data/session.h"
#include "screens.h"

#include <QPointer>
#include <QWidget>

using platform::DbError;

namespace modVoucherModify {

namespace {

constexpr int NotSupported = 438; // the screen is not a ledger

// The ledger behind a registered screen; nullptr when none is registered.
ui::LedgerScreen *ledgerOf(QWidget *screen)
{
    // No screen and a wrong screen differ: nullptr makes the launcher end quietly, while a screen
    // of another type throws and brings up the error box.
    if (!screen)
        return nullptr;
    // LedgerScreen is not a QWidget, so this casts across to another base of the screen's class,
    // which only a run-time check can do.
    auto *ledger = dynamic_cast<ui::LedgerScreen *>(screen);
    if (!ledger)
        throw DbError(NotSupported,
                      QStringLiteral("The screen %1 is not a ledger.").arg(screen->objectName()));
    return ledger;
}

ui::LedgerAccount farmer(const platform::Database &db, qint64 accountId)
{
    const platform::RecordSet rs = data::LedgerHeadingRow(db, accountId);
    // No row: "no current record", before any screen is made.
    return {accountId, rs.text(u"PartyCode"), rs.text(u"AccountName"), rs.text(u"PrintName"),
            rs.text(u"Mobile")};
}

} // namespace

void OpenFarmerLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                      const QDate &to)
{
    try {
        const ui::LedgerAccount account = farmer(db, accountId);
        if (ui::LedgerScreen *ledger = ledgerOf(screens::open(
                QLatin1String(ui::FarmerLedgerScreen), {.subject = screens::LedgerRequest{}})))
            ledger->ShowLedger(account, from, to);
    } catch (const DbError &error) {
        data::computed::showError(error);
    }
}

void PrintFarmerLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                       const QDate &to)
{
    try {
        const ui::LedgerAccount account = farmer(db, accountId);
        // QPointer turns null if the screen is deleted while it lists or prints, which the test
        // before close() relies on.
        QPointer<QWidget> screen = screens::open(QLatin1String(ui::FarmerLedgerScreen),
                                                 {.subject = screens::LedgerRequest{true}});
        ui::LedgerScreen *ledger = ledgerOf(screen);
        if (!ledger)
            return;
        ledger->ShowLedger(account, from, to);
        // Needs ShowLedger first, since it prints what is listed.
        ledger->PrintLedger(true);
        if (screen) {
            screen->close();
            // close() by itself may only hide the window; deleteLater() frees it once control is
            // back in the event loop.
            screen->deleteLater();
        }
    } catch (const DbError &error) {
        data::computed::showError(error);
    }
}

// The database is not read here: an item goes by its id alone, and the texts of the LedgerAccount
// stay empty.
void OpenItemLedger(const platform::Database &, qint64 itemId, const QDate &from, const QDate &to)
{
    try {
        QWidget *screen = screens::open(QLatin1String(ui::ItemLedgerScreen),
                                        {.subject = screens::LedgerRequest{}});
        if (ui::LedgerScreen *ledger = ledgerOf(screen)) {
            // The screen cannot be null here, because ledgerOf returns nullptr for a null screen.
            screen->show();
            ledger->ShowLedger({.id = itemId}, from, to);
        }
    } catch (const DbError &error) {
        data::computed::showError(error);
    }
}

} // namespace modVoucherModify
