#include "masterscreens.h"

#include "frmaccounts.h"
#include "ui/mainwindow.h"
#include "ui/screennames.h"

namespace masters {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmAccounts>(session, QLatin1String(screens::frmAccounts),
                                            [](frmAccounts *screen, const QVariantMap &args) {
                                                const QVariant id =
                                                    args.value(QStringLiteral("AccountID"));
                                                if (id.isValid())
                                                    screen->ModifyFields(id.toLongLong());
                                            });
}

} // namespace masters
