#include "billingscreens.h"

#include "frmbill.h"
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
}

} // namespace billing
