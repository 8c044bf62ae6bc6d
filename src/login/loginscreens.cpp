/*
 * Pairs five widget classes with their names from data/screennames.h and passes each pair, with
 * the one session, to the main window's registration template; a further login screen needs its
 * own call here before it can be opened by name.
 */
#include "loginscreens.h"
#include "data/screennames.h"

#include "frmchangedatabasepath.h"
#include "frmcompanymaster.h"
#include "frmlogin.h"
#include "frmposition.h"
#include "frmusers.h"

#include "ui/mainwindow.h"

namespace login {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmCompanyMaster>(session, QLatin1String(screens::frmCompanyMaster));
    mainwindow::RegisterScreen<frmLogin>(session, QLatin1String(screens::frmLogin));
    mainwindow::RegisterScreen<frmUsers>(session, QLatin1String(screens::frmUsers));
    mainwindow::RegisterScreen<frmPosition>(session, QLatin1String(screens::frmPosition));
    mainwindow::RegisterScreen<frmChangeDatabasePath>(
        session, QLatin1String(screens::frmChangeDatabasePath));
}

} // namespace login
