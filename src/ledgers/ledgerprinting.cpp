/*
 * Writes the rows of a ledger print into a database and sends the report on them to the viewer, a
 * preview or the printer. SendLedgerPrint first settles which report is used, as that decides the
 * database: the company file for a built-in report, the company list for a design file. It then
 * calls fill on that database before opening the report. ReplaceLedgerPrint builds such rows for a
 * ledger sheet.
 */
#include "ledgerprinting.h"

#include "data/dbmodule.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/report/report.h"
#include "ui/showreport.h"
#include "viewer/reportcontrol.h"

#include <iterator>

namespace ledgers {

namespace {

// With builtIn 0 there is nothing to fall back on, so the design is used even if its file is not
// found. Otherwise the design wins when its file exists.
bool usesDesignFile(const LedgerReport &report)
{
    return report.builtIn == 0 || !data::ReportFilePath(report.designFile).isEmpty();
}

// The built-in report on the company file's rows, straight to the printer.
void printBuiltIn(const platform::Database &company, int reportNo, const QString &of)
{
    // Reads the rows back from the company file, so fill must have run on it before.
    const data::ReportSnapshot rows = data::TakeReportSnapshot(company, {reportNo});
    const platform::report::Design design = platform::report::Design::builtIn(reportNo);
    platform::report::Document document = platform::report::layout(
        design, {rows.fields, rows.rows}, modReportControl::ProgramLayoutOptions());
    document.name = design.title() + u' ' + of;
    modReportControl::Print(document);
}

} // namespace

void ReplaceLedgerPrint(const platform::Database &target, const platform::Database &company,
                        const LedgerSheet &sheet, const QList<data::PrintRow> &lines,
                        const data::PrintRow &more)
{
    static const char *const captionColumns[] = {"T23", "T24", "T25", "T26", "T27", "T28"};
    data::PrintRow everyRow;
    everyRow.add("T16", sheet.name).add("T17", sheet.period);
    // Stops at the shorter of the two lists: three captions set T23 to T25, and a seventh would be
    // dropped.
    for (qsizetype i = 0; i < sheet.captions.size() && i < qsizetype(std::size(captionColumns));
         ++i)
        everyRow.add(captionColumns[i], sheet.captions.at(i));
    // Without a letterhead nine null values take its place, so those columns are still set in each
    // row.
    everyRow.add(more)
        .add("T8", QString(QStringLiteral("Op. Bal. = ") + sheet.opening))
        .add("T9", sheet.totalT4)
        .add("T10", sheet.totalT5)
        .add("T11", sheet.closing)
        .addLetterhead(sheet.letterhead ? data::LetterheadColumns(company) : QVariantList(9));
    // The sheet's values are repeated on each line, so a sheet without lines leaves no row to
    // carry its balances either.
    QList<data::PrintRow> rows;
    rows.reserve(lines.size());
    for (const data::PrintRow &line : lines)
        rows << data::PrintRow().add(line).add(everyRow);
    data::ReplacePrintRows(target, rows);
}

void SendLedgerPrint(const data::Session &session, const LedgerReport &report, PrintRoad road,
                     const std::function<void(const platform::Database &target)> &fill,
                     const QString &of)
{
    const platform::Database &company = session.company();
    if (!usesDesignFile(report)) {
        fill(company);
        if (road == PrintRoad::Printer)
            printBuiltIn(company, report.builtIn, of);
        else
            modVoucherModify::ShowReport(company, {report.builtIn});
        return;
    }
    // If the company list cannot be opened, nothing is filled or printed.
    if (!dbModule::OpenCompanyListDb())
        return;
    fill(dbModule::CompanyListDatabase());
    const modReportControl::DesignSource design = modReportControl::FolderDesign(report.designFile);
    // Without the direct printing option, AsSet falls through to the viewer at the end.
    if (road == PrintRoad::AsSet && session.options().printsDesignDirect()) {
        modReportControl::Run(design,
                              session.options().slipToPrinter()
                                  ? modReportControl::Destination::Printer
                                  : modReportControl::Destination::Preview,
                              {.title = report.designFile});
        return;
    }
    if (road == PrintRoad::Printer) {
        modReportControl::Run(design, modReportControl::Destination::Printer, {}, of);
        return;
    }
    modVoucherModify::ShowReport(company, data::ExternalReport(report.designFile));
}

} // namespace ledgers
