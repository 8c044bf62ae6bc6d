#include "showreport.h"

#include "screens.h"

namespace modVoucherModify {

QWidget *ShowReport(const platform::Database &db, const QString &, const QString &)
{
    if (!screens::hasOpener(QLatin1String(ReportViewerScreen)))
        return nullptr;
    return screens::open(QLatin1String(ReportViewerScreen), TakeReportSnapshot(db).toArgs());
}

} // namespace modVoucherModify
