#include "billingscreens.h"

#include "frmbill.h"
#include "frmcommissionentry.h"
#include "frmcommissionregister.h"
#include "frmfarmerbill.h"
#include "frmfarmerbillregister.h"

#include "data/screennames.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>

namespace billing {

namespace {

// A screen that a stored entry opens: show takes the entry's VoucherID.
template <class Screen>
void RegisterEntryScreen(data::Session &session, const char *name, void (Screen::*show)(qint64))
{
    mainwindow::RegisterScreen<Screen, screens::EntryRequest>(
        session, QLatin1String(name), [show](Screen *screen, const screens::EntryRequest &entry) {
            (screen->*show)(entry.voucherId);
        });
}

} // namespace

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmFarmerBill>(session, QLatin1String(screens::frmFarmerBill));
    // One viewer: a bill chosen while it is open replaces the one it shows;
    // opened without a bill it starts empty.
    RegisterEntryScreen(session, screens::frmBill, &frmBill::ShowBill);
    mainwindow::RegisterScreen<frmFarmerBillRegister>(
        session, QLatin1String(screens::frmFarmerBillRegister));
    // A stored commission voucher opens in a window of its own, loaded
    // before it shows.
    RegisterEntryScreen(session, screens::frmCommissionEntry, &frmCommissionEntry::ModifyFields);
    mainwindow::RegisterScreen<frmCommissionRegister>(
        session, QLatin1String(screens::frmCommissionRegister));
}

} // namespace billing
