/*
 * Pairs five window classes with their screen names and hands the session to each registration.
 */
#include "registerscreens.h"

#include "frmmilkregister.h"
#include "frmprofitability.h"

#include "data/screennames.h"
#include "ui/mainwindow.h"

namespace registers {

void RegisterScreens(data::Session &session)
{
    // The template argument and the name constant must stay a pair: with two of them crossed the
    // code still compiles, but a name would be registered for the wrong window.
    mainwindow::RegisterScreen<frmMilkPurchaseRegister>(
        session, QLatin1String(screens::frmMilkPurchaseRegister));
    mainwindow::RegisterScreen<frmMilkSaleRegister>(session,
                                                    QLatin1String(screens::frmMilkSaleRegister));
    mainwindow::RegisterScreen<frmMilkPurchaseRegisterDetailed>(
        session, QLatin1String(screens::frmMilkPurchaseRegisterDetailed));
    mainwindow::RegisterScreen<frmMilkSaleRegisterDetailed>(
        session, QLatin1String(screens::frmMilkSaleRegisterDetailed));
    mainwindow::RegisterScreen<frmProfitability>(session, QLatin1String(screens::frmProfitability));
}

} // namespace registers
