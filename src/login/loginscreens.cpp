#include "loginscreens.h"

#include "frmchangedatabasepath.h"
#include "frmcompanymaster.h"
#include "frmlogin.h"
#include "frmposition.h"
#include "frmusers.h"

#include "data/mainwindow.h"

namespace login {

void RegisterScreens()
{
    mainwindow::RegisterScreen<frmCompanyMaster>(QStringLiteral("frmCompanyMaster"));
    mainwindow::RegisterScreen<frmLogin>(QStringLiteral("frmLogin"));
    mainwindow::RegisterScreen<frmUsers>(QStringLiteral("frmUsers"));
    mainwindow::RegisterScreen<frmPosition>(QStringLiteral("frmPosition"));
    mainwindow::RegisterScreen<frmChangeDatabasePath>(QStringLiteral("frmChangeDatabasePath"));
}

} // namespace login
