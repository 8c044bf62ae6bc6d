#include "registerscreens.h"

#include "frmcashregister.h"

#include "ui/mainwindow.h"
#include "ui/screennames.h"

namespace cash {

void RegisterRegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmPaymentRegister>(session,
                                                   QLatin1String(screens::frmPaymentRegister));
    mainwindow::RegisterScreen<frmReceiptRegister>(session,
                                                   QLatin1String(screens::frmReceiptRegister));
}

} // namespace cash
