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
    mainwindow::RegisterScreen<frmBill>(
        session, QLatin1String(screens::frmBill), [](frmBill *screen, const QVariantMap &args) {
            const QVariant id = args.value(QStringLiteral("VoucherID"));
            if (id.isValid())
                screen->ShowBill(id.toLongLong());
        });
    mainwindow::RegisterScreen<frmFarmerBillRegister>(
        session, QLatin1String(screens::frmFarmerBillRegister));
    // A stored commission voucher opens in a window of its own, loaded
    // before it shows.
    mainwindow::RegisterScreen<frmCommissionEntry>(
        session, QLatin1String(screens::frmCommissionEntry),
        [](frmCommissionEntry *screen, const QVariantMap &args) {
            const QVariant id = args.value(QStringLiteral("VoucherID"));
            if (id.isValid())
                screen->ModifyFields(id.toLongLong());
        });
    mainwindow::RegisterScreen<frmCommissionRegister>(
        session, QLatin1String(screens::frmCommissionRegister));
}

} // namespace billing
