#include "showreport.h"

#include "screens.h"

namespace modVoucherModify {

QWidget *ShowReport(const platform::Database &db, const data::ReportRequest &request,
                    const QString &, const QString &)
{
    if (!screens::hasOpener(QLatin1String(ui::ReportViewerScreen)))
        return nullptr;
    // Every print gets a window of its own.
    return screens::open(QLatin1String(ui::ReportViewerScreen),
                         {screens::Window::New, data::TakeReportSnapshot(db, request)});
}

} // namespace modVoucherModify
