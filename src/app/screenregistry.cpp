#include "screenregistry.h"

#include "company/frmcreatecompany.h"
#include "data/frmvouchernumbering.h"
#include "data/mainwindow.h"
#include "login/loginscreens.h"
#include "settings/frmcompany.h"

void RegisterAllScreens()
{
    login::RegisterScreens();
    mainwindow::RegisterScreen<frmCompany>(QStringLiteral("frmCompany"));
    mainwindow::RegisterScreen<frmVoucherNumbering>(QStringLiteral("frmVoucherNumbering"));
    mainwindow::RegisterScreen<frmCreateCompany>(
        QStringLiteral("frmCreateCompany"), [](frmCreateCompany *screen, const QVariantMap &args) {
            if (args.value(QStringLiteral("modifyFields")).toBool())
                screen->ModifyFields();
        });
}
