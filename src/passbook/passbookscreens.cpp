/*
 * Enters the pass book form's class in the table of screen openers under its screen name.
 */
#include "passbookscreens.h"

#include "frmfarmerpassbook.h"

#include "data/screennames.h"
#include "ui/mainwindow.h"

namespace passbook {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmFarmerPassBook>(session,
                                                  QLatin1String(screens::frmFarmerPassBook));
}

} // namespace passbook
