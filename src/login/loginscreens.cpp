#include "loginscreens.h"
#include "ui/screennames.h"

#include "frmchangedatabasepath.h"
#include "frmcompanymaster.h"
#include "frmlogin.h"
#include "frmposition.h"
#include "frmusers.h"

#include "ui/mainwindow.h"

namespace login {

void RegisterScreens()
{
    mainwindow::RegisterScreen<frmCompanyMaster>(QLatin1String(screens::frmCompanyMaster));
    mainwindow::RegisterScreen<frmLogin>(QLatin1String(screens::frmLogin));
    mainwindow::RegisterScreen<frmUsers>(QLatin1String(screens::frmUsers));
    mainwindow::RegisterScreen<frmPosition>(QLatin1String(screens::frmPosition));
    mainwindow::RegisterScreen<frmChangeDatabasePath>(
        QLatin1String(screens::frmChangeDatabasePath));
}

} // namespace login
