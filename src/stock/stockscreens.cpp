/*
 * Registers the stock screens with the main window, each under its screen name and with a function
 * that hands an opener's request to the window.
 */
#include "stockscreens.h"

#include "bookscreens.h"
#include "frmitems.h"
#include "itementryform.h"

#include "data/screennames.h"
#include "ui/mainwindow.h"
#include "ui/requests.h"

namespace stock {

namespace {

// Screen must offer showRequested, taking an EntryRequest.
template <class Screen> void registerEntryScreen(data::Session &session, const char *name)
{
    mainwindow::RegisterScreen<Screen, screens::EntryRequest>(
        session, QLatin1String(name), [](Screen *screen, const screens::EntryRequest &request) {
            screen->showRequested(request);
        });
}

} // namespace

void RegisterScreens(data::Session &session)
{
    registerEntryScreen<frmSale1>(session, screens::frmSale1);
    registerEntryScreen<frmPurchase>(session, screens::frmPurchase);
    mainwindow::RegisterScreen<frmItems, screens::ItemRequest>(
        session, QLatin1String(screens::frmItems),
        [](frmItems *screen, const screens::ItemRequest &request) {
            // A request with an item number of 0 or less names no item, so the screen is left as
            // it is.
            if (request.itemId > 0)
                screen->ShowItem(request.itemId);
        });
    RegisterBookScreens(session);
}

} // namespace stock
