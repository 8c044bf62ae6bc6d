#include "billingscreens.h"

#include "frmbill.h"
#include "frmcommissionentry.h"
#include "frmcommissionregister.h"
#include "frmfarmerbill.h"
#include "frmfarmerbillregister.h"

#include "ui/mainwindow.h"
#include "ui/screennames.h"

#include <QAbstractButton>

namespace billing {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmFarmerBill>(session, QLatin1String(screens::frmFarmerBill));
    // One viewer: a bill chosen while it is open replaces the one it shows;
    // opened without a bill it starts empty.
    mainwindow::RegisterScreen<frmBill, screens::EntryRequest>(
        session, QLatin1String(screens::frmBill),
        [](frmBill *screen, const screens::EntryRequest &entry) {
            screen->ShowBill(entry.voucherId);
        });
    mainwindow::RegisterScreen<frmFarmerBillRegister>(
        session, QLatin1String(screens::frmFarmerBillRegister));
    // A stored commission voucher opens in a window of its own, loaded
    // before it shows.
    mainwindow::RegisterScreen<frmCommissionEntry, screens::EntryRequest>(
        session, QLatin1String(screens::frmCommissionEntry),
        [](frmCommissionEntry *screen, const screens::EntryRequest &entry) {
            screen->ModifyFields(entry.voucherId);
        });
    mainwindow::RegisterScreen<frmCommissionRegister>(
        session, QLatin1String(screens::frmCommissionRegister));
}

} // namespace billing
