#include "showreport.h"

#include "screens.h"

namespace modVoucherModify {

QWidget *ShowReport(const platform::Database &db, const ReportRequest &request, const QString &,
                    const QString &)
{
    if (!screens::hasOpener(QLatin1String(ReportViewerScreen)))
        return nullptr;
    // Every print gets a window of its own.
    return screens::open(QLatin1String(ReportViewerScreen),
                         {screens::Window::New, TakeReportSnapshot(db, request)});
}

} // namespace modVoucherModify
