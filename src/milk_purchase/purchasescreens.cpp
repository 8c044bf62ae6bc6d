#include "purchasescreens.h"

#include "frmmilkpurchase.h"
#include "ui/mainwindow.h"
#include "ui/screennames.h"

#include <QAbstractButton>

namespace milk_purchase {

namespace {

// The stored entry asked for; without one the screen starts a new entry.
void showStoredEntry(CollectionForm *screen, const screens::EntryRequest &entry)
{
    screen->ShowStoredEntry(entry.voucherId);
}

} // namespace

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmMilkPurchase, screens::EntryRequest>(
        session, QLatin1String(screens::frmMilkPurchase), showStoredEntry);
    mainwindow::RegisterScreen<frmMilkPurchase2, screens::EntryRequest>(
        session, QLatin1String(screens::frmMilkPurchase2), showStoredEntry);
}

} // namespace milk_purchase
