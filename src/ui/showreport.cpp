#include "showreport.h"

#include "screens.h"

namespace modVoucherModify {

QWidget *ShowReport(const platform::Database &db, const QString &, const QString &)
{
    if (!screens::hasOpener(QLatin1String(ReportViewerScreen)))
        return nullptr;
    // Every print gets a window of its own.
    QVariantMap args = TakeReportSnapshot(db).toArgs();
    args.insert(QLatin1String(screens::WindowArg), QLatin1String(screens::NewWindow));
    return screens::open(QLatin1String(ReportViewerScreen), args);
}

} // namespace modVoucherModify
