#include "billingscreens.h"

#include "frmfarmerbill.h"

#include "ui/mainwindow.h"
#include "ui/screennames.h"

namespace billing {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmFarmerBill>(session, QLatin1String(screens::frmFarmerBill));
}

} // namespace billing
