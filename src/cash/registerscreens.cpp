#include "registerscreens.h"

#include "cashentryform.h"
#include "frmcashregister.h"

#include "ui/mainwindow.h"
#include "ui/requests.h"
#include "ui/screennames.h"

namespace cash {

namespace {

// One shared window for new entries; an opener's request gives the heading
// and, in a window of its own, the stored voucher.
template <class Screen> void registerCashScreen(data::Session &session, const char *name)
{
    mainwindow::RegisterScreen<Screen, screens::EntryRequest>(
        session, QLatin1String(name), [](Screen *screen, const screens::EntryRequest &request) {
            screen->setHeading(request.heading);
            if (request.voucherId > 0)
                screen->ShowVoucher(request.voucherId);
        });
}

} // namespace

void RegisterScreens(data::Session &session)
{
    registerCashScreen<frmPayment>(session, screens::frmPayment);
    registerCashScreen<frmReceipt>(session, screens::frmReceipt);
    mainwindow::RegisterScreen<frmPaymentRegister>(session,
                                                   QLatin1String(screens::frmPaymentRegister));
    mainwindow::RegisterScreen<frmReceiptRegister>(session,
                                                   QLatin1String(screens::frmReceiptRegister));
}

} // namespace cash
