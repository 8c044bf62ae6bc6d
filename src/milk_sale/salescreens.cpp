#include "salescreens.h"

#include "frmmilksale.h"

#include "ui/mainwindow.h"
#include "ui/screennames.h"

namespace milk_sale {

void RegisterScreens(data::Session &session)
{
    // The ribbon shows the one shared window (only brought forward when it is
    // open); a stored sale opened from a register gets a new window each
    // time, which shows it.
    mainwindow::RegisterScreen<frmMilkSale, screens::EntryRequest>(
        session, QLatin1String(screens::frmMilkSale),
        [](frmMilkSale *screen, const screens::EntryRequest &entry) {
            screen->ShowStoredEntry(entry.voucherId);
        });
}

} // namespace milk_sale
