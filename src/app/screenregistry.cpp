#include "screenregistry.h"
#include "ui/screennames.h"

#include "company/frmcreatecompany.h"
#include "login/loginscreens.h"
#include "masters/masterscreens.h"
#include "settings/frmcompany.h"
#include "settings/frmvouchernumbering.h"
#include "ui/mainwindow.h"

void RegisterAllScreens(data::Session &session)
{
    login::RegisterScreens(session);
    masters::RegisterScreens(session);
    mainwindow::RegisterScreen<frmCompany>(session, QLatin1String(screens::frmCompany));
    mainwindow::RegisterScreen<frmVoucherNumbering>(session,
                                                    QLatin1String(screens::frmVoucherNumbering));
    mainwindow::RegisterScreen<frmCreateCompany>(
        session, QLatin1String(screens::frmCreateCompany),
        [](frmCreateCompany *screen, const QVariantMap &args) {
            if (args.value(QStringLiteral("modifyFields")).toBool())
                screen->ModifyFields();
        });
}
