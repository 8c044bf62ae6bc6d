#include "loginscreens.h"

#include "frmchangedatabasepath.h"
#include "frmcompanymaster.h"
#include "frmlogin.h"
#include "frmposition.h"
#include "frmusers.h"

#include "data/mainwindow.h"
#include "data/screens.h"

#include <QPointer>

namespace login {

namespace {

template <class Screen> void registerShared(const QString &name)
{
    screens::registerOpener(name, [](const QVariantMap &) -> QWidget * {
        static QPointer<QWidget> instance;
        if (!instance) {
            instance = new Screen;
            mainwindow::ShowChild(instance);
        } else {
            instance->show();
            instance->raise();
            instance->activateWindow();
        }
        return instance;
    });
}

} // namespace

void RegisterScreens()
{
    registerShared<frmCompanyMaster>(QStringLiteral("frmCompanyMaster"));
    registerShared<frmLogin>(QStringLiteral("frmLogin"));
    registerShared<frmUsers>(QStringLiteral("frmUsers"));
    registerShared<frmPosition>(QStringLiteral("frmPosition"));
    registerShared<frmChangeDatabasePath>(QStringLiteral("frmChangeDatabasePath"));
}

} // namespace login
