#include "ledgerprinting.h"

#include "data/session.h"
#include "ui/showreport.h"
#include "viewer/reportcontrol.h"

namespace ledgers {

namespace {

bool optionIsY(const data::Session &session, const char *column)
{
    return session.options().stored(QString::fromLatin1(column)).toString() == QLatin1String("Y");
}

} // namespace

void ShowFolderDesign(const data::Session &session, const QString &designFile)
{
    if (optionIsY(session, "OT19")) {
        modReportControl::Run(modReportControl::FolderDesign(designFile),
                              optionIsY(session, "OT4") ? modReportControl::Destination::Printer
                                                        : modReportControl::Destination::Preview,
                              {.title = designFile});
        return;
    }
    modVoucherModify::ShowReport(session.company(), data::ExternalReport(designFile));
}

} // namespace ledgers
