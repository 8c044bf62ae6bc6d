/*
 * Answers the print system's three questions through CUPS and Qt: the state of the default
 * printer, the paper for a page, and the sending of a PDF as a job. The state and the job go
 * through the CUPS library, while the paper comes from Qt's printer information and is picked by
 * choosePaper(). No state is kept between calls, so a printer may change between the status and
 * the job, and submit() reports its own failure.
 */
#include "print.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <cstring>
#include <memory>

namespace platform::print {

namespace {

struct HttpClose
{
    void operator()(http_t *http) const { httpClose(http); }
};

class CupsPrintSystem final : public PrintSystem
{
public:
    PrinterStatus defaultPrinter() override
    {
        // The scheduler answers on its own address; without it no queue
        // can take a job, whatever the saved settings name.
        const std::unique_ptr<http_t, HttpClose> http(httpConnect2(
            cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr));
        if (!http)
            return {PrinterState::ServiceDown, {}};
        cups_dest_t *dests = nullptr;
        const int count = cupsGetDests2(http.get(), &dests);
        PrinterStatus status;
        // With no name given, CUPS looks up the default destination. Without one the status keeps
        // its initial NoPrinter.
        if (const cups_dest_t *dest = cupsGetDest(nullptr, nullptr, count, dests)) {
            status.name = QString::fromUtf8(dest->name);
            // Option values point into the `dests` list, so they are used before it is freed. A
            // value that is missing does not count against the printer: only a plain "false" or
            // the stopped state does.
            const char *accepting =
                cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
            const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
            if (accepting && std::strcmp(accepting, "false") == 0)
                status.state = PrinterState::NotAccepting;
            else if (state && std::atoi(state) == IPP_PSTATE_STOPPED)
                status.state = PrinterState::Paused;
            else
                status.state = PrinterState::Ready;
        }
        cupsFreeDests(count, dests);
        return status;
    }

    PaperChoice paperFor(const QString &printer, QSizeF pageSize) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        PrinterPapers papers;
        papers.sizes = info.supportedPageSizes();
        papers.defaultSize = info.defaultPageSize();
        // Margins can differ by paper size, so each size is set on a printer device of its own and
        // read back in mm. The function refers to the local `info` and must not outlive this call.
        papers.margins = [&info](const QPageSize &size) {
            QPrinter device(info, QPrinter::HighResolution);
            device.setPageSize(size);
            QPageLayout layout = device.pageLayout();
            layout.setUnits(QPageLayout::Millimeter);
            return layout.minimumMargins();
        };
        papers.customSizes = info.supportsCustomPageSizes();
        papers.maximumLength = info.maximumPhysicalPageSize().size(QPageSize::Millimeter).height();
        return choosePaper(papers, pageSize);
    }

    Job submit(const QString &printer, const QString &pdfPath, const QString &title,
               const QString &media) override
    {
        cups_option_t *options = nullptr;
        int count = 0;
        // Without a media name the job carries no option and the queue's default paper applies.
        if (!media.isEmpty())
            count = cupsAddOption("media", media.toUtf8().constData(), count, &options);
        const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(),
                                      pdfPath.toLocal8Bit().constData(), title.toUtf8().constData(),
                                      count, options);
        cupsFreeOptions(count, options);
        // CUPS gives job numbers above 0, and 0 for a job it did not take.
        if (id > 0)
            return {id, {}};
        return {0, QString::fromUtf8(cupsLastErrorString())};
    }
};

} // namespace

// The one instance is made on first use and stays owned here; callers must not delete it.
PrintSystem *cupsPrintSystem()
{
    static CupsPrintSystem system;
    return &system;
}

} // namespace platform::print
