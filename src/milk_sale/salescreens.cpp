#include "salescreens.h"

#include "frmmilksale.h"

#include "ui/entryopen.h"
#include "ui/mainwindow.h"
#include "ui/screennames.h"

namespace milk_sale {

void RegisterScreens(data::Session &session)
{
    // The ribbon shows the one shared window (only brought forward when it is
    // open); a stored sale opened from a register gets a new window each
    // time, which shows it. The hand-over is used once.
    mainwindow::RegisterScreen<frmMilkSale>(session, QLatin1String(screens::frmMilkSale),
                                            [](frmMilkSale *screen, const QVariantMap &args) {
                                                const QVariant id =
                                                    args.value(QStringLiteral("VoucherID"));
                                                if (!id.isValid())
                                                    return;
                                                screen->ShowStoredEntry(id.toLongLong());
                                                modVoucherModify::EntryMode() = 0;
                                            });
}

} // namespace milk_sale
