#include "ledgerscreens.h"

#include "frmfarmersummary.h"
#include "frmoutstandingrecievable.h"

#include "ui/mainwindow.h"
#include "ui/screennames.h"

namespace ledgers {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmOutstandingRecievable>(
        session, QLatin1String(screens::frmOutstandingRecievable));
    mainwindow::RegisterScreen<frmFarmerSummary>(session, QLatin1String(screens::frmFarmerSummary));
}

} // namespace ledgers
