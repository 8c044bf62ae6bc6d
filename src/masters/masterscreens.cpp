/*
 * Ties the farmer screen's name to its class and to the handler that passes it a requested
 * account.
 */
#include "masterscreens.h"

#include "data/screennames.h"
#include "frmaccounts.h"
#include "ui/mainwindow.h"

namespace masters {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmAccounts, screens::AccountRequest>(
        session, QLatin1String(screens::frmAccounts),
        [](frmAccounts *screen, const screens::AccountRequest &account) {
            // The handler captures nothing, so it depends only on its two arguments.
            screen->ModifyFields(account.accountId);
        });
}

} // namespace masters
