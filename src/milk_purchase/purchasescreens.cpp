#include "purchasescreens.h"

#include "frmmilkpurchase.h"
#include "ui/entryopen.h"
#include "ui/mainwindow.h"
#include "ui/screennames.h"

#include <QAbstractButton>

namespace milk_purchase {

namespace {

// The stored entry handed over by the opener; the hand-over is used once,
// so the next screen opened for a new entry starts empty.
void showHandedEntry(CollectionForm *screen, const QVariantMap &args)
{
    const QVariant id = args.value(QStringLiteral("VoucherID"));
    if (!id.isValid())
        return;
    screen->ShowStoredEntry(id.toLongLong());
    modVoucherModify::EntryMode() = 0;
}

} // namespace

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmMilkPurchase>(
        session, QLatin1String(screens::frmMilkPurchase),
        [](frmMilkPurchase *screen, const QVariantMap &args) { showHandedEntry(screen, args); });
    mainwindow::RegisterScreen<frmMilkPurchase2>(
        session, QLatin1String(screens::frmMilkPurchase2),
        [](frmMilkPurchase2 *screen, const QVariantMap &args) { showHandedEntry(screen, args); });
}

} // namespace milk_purchase
