/*
 * Pairs the names of the book and stock screens with their form classes, handing the same session
 * to each registration. The template argument sets which window type a name stands for, so the two
 * must be changed together.
 */
#include "bookscreens.h"

#include "itemledgerform.h"
#include "itemsbookform.h"
#include "salebookform.h"
#include "stockregisterform.h"

#include "data/screennames.h"
#include "ui/mainwindow.h"

namespace stock {

void RegisterBookScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmSaleRegister>(session, QLatin1String(screens::frmSaleRegister));
    mainwindow::RegisterScreen<frmPurchaseRegister>(session,
                                                    QLatin1String(screens::frmPurchaseRegister));
    mainwindow::RegisterScreen<frmItemsBook>(session, QLatin1String(screens::frmItemsBook));
    mainwindow::RegisterScreen<frmStockRegister>(session, QLatin1String(screens::frmStockRegister));
    mainwindow::RegisterScreen<frmItemLedger>(session, QLatin1String(screens::frmItemLedger));
}

} // namespace stock
