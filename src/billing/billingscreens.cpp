#include "billingscreens.h"

#include "frmcommissionentry.h"
#include "frmcommissionregister.h"

#include "ui/mainwindow.h"
#include "ui/screennames.h"

namespace billing {

void RegisterScreens(data::Session &session)
{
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
