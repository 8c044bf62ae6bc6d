#include "passbookscreens.h"

#include "frmfarmerpassbook.h"

#include "ui/mainwindow.h"
#include "ui/screennames.h"

namespace passbook {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmFarmerPassBook>(session,
                                                  QLatin1String(screens::frmFarmerPassBook));
}

} // namespace passbook
