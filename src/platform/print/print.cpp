/*
 * Prints a report as a single job and turns each failure into a sentence for the clerk. The
 * printer's state is asked first, then its paper is chosen, the report is written to a temporary
 * PDF on that paper, and the file is submitted. These steps go through the PrintSystem interface,
 * which is CUPS unless another one has been set. The choice of paper needs only a description of
 * the printer's sizes, so it can run without a printer.
 */
#include "print.h"

#include <QDir>
#include <QPageLayout>
#include <QTemporaryFile>

namespace platform::print {

PrintSystem *cupsPrintSystem(); // cups.cpp

namespace {

// Returns the pointer by reference so that setPrintSystem() can assign it. Null stands for the
// CUPS system.
PrintSystem *&installed()
{
    static PrintSystem *system = nullptr;
    return system;
}

QString documentName(const report::Document &document)
{
    return document.name.isEmpty() ? QStringLiteral("the report") : document.name;
}

QString notTaken(const QString &printer, const report::Document &document, const QString &why)
{
    // The three texts are filled in at one go, so a "%2" inside a printer's name is not taken for
    // a placeholder.
    return QStringLiteral("The printer %1 did not take %2: %3")
        .arg(printer, documentName(document), why);
}

// The clerk's words for a printer that cannot print now; empty when it can.
QString refusal(const PrinterStatus &status, const report::Document &document)
{
    // A new state needs a case here: the empty text at the end would let the print go ahead.
    switch (status.state) {
    case PrinterState::Ready:
        return {};
    case PrinterState::Paused:
        return notTaken(status.name, document,
                        QStringLiteral("it is paused. Resume the printer, then print again."));
    case PrinterState::NotAccepting:
        return notTaken(status.name, document, QStringLiteral("it is not accepting jobs."));
    case PrinterState::NoPrinter:
        return QStringLiteral("No printer is set up on this computer.");
    case PrinterState::ServiceDown:
        return QStringLiteral("The print service of this computer is not running: %1 was not "
                              "printed.")
            .arg(documentName(document));
    }
    return {};
}

// Sizes closer than this are the same paper.
constexpr qreal SamePaperMm = 1.0;

QSizeF portrait(QSizeF size)
{
    return size.width() > size.height() ? size.transposed() : size;
}

// Both sides must differ by less than 1 mm: 210.5 x 297 is A4, 211 x 297 is not. The sides are
// compared in order, so the caller turns the page upright first.
bool samePaper(QSizeF a, QSizeF b)
{
    return qAbs(a.width() - b.width()) < SamePaperMm && qAbs(a.height() - b.height()) < SamePaperMm;
}

report::Paper paperOf(const QPageLayout &layout)
{
    return {layout.fullRect(QPageLayout::Millimeter).size(),
            layout.paintRect(QPageLayout::Millimeter)};
}

// Always returns false, so that a caller can record the message and leave in one statement;
// `error` may be null.
bool failed(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

PaperChoice choosePaper(const PrinterPapers &papers, QSizeF pageSize)
{
    const auto marginsOf = [&papers](const QPageSize &size) {
        return papers.margins ? papers.margins(size) : QMarginsF();
    };
    // Turns the sheet, not the page: a page wider than it is high gets landscape, a square one
    // portrait.
    const auto turned = [&](const QPageSize &size) {
        const bool landscape = pageSize.width() > pageSize.height();
        return paperOf(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   marginsOf(size), QPageLayout::Millimeter));
    };
    // The first size that fits wins. A page of 297 x 210 is compared as 210 x 297, matches A4 and
    // gets it in landscape.
    for (const QPageSize &size : papers.sizes) {
        if (samePaper(size.size(QPageSize::Millimeter), portrait(pageSize)))
            return {turned(size), size.key()};
    }
    if (!papers.defaultSize.isValid()) // nothing known of the paper: the page as it is
        return {{pageSize, QRectF(QPointF(), pageSize)}, {}};
    // A roll: its default paper is narrower than any office sheet and no
    // wider than the page, and it cuts at the length asked for.
    const QSizeF roll = papers.defaultSize.size(QPageSize::Millimeter);
    // An A5 sheet is 148 mm wide; paper narrower than that may be a roll.
    const qreal narrowestSheet = QPageSize(QPageSize::A5).size(QPageSize::Millimeter).width();
    if (papers.customSizes && roll.width() < narrowestSheet &&
        roll.width() <= pageSize.width() + SamePaperMm / 2) {
        const QMarginsF margins = marginsOf(papers.defaultSize);
        const qreal printableWidth = roll.width() - margins.left() - margins.right();
        // The page is shrunk to the printable width but never enlarged. On an 80 mm roll with 4 mm
        // at each side, an 80 x 200 page is scaled by 72 / 80 = 0.9 to a length of 180, and top
        // and bottom margins of 3 mm make the cut 186.
        const qreal scale = qMin<qreal>(1.0, printableWidth / pageSize.width());
        qreal length = pageSize.height() * scale + margins.top() + margins.bottom();
        if (papers.maximumLength > 0)
            length = qMin(length, papers.maximumLength);
        // An exact match keeps Qt from replacing the cut with a standard size close to it.
        const QPageSize cut(QSizeF(roll.width(), length), QPageSize::Millimeter, QString(),
                            QPageSize::ExactMatch);
        return {paperOf(QPageLayout(cut, QPageLayout::Portrait, margins, QPageLayout::Millimeter)),
                cut.key()};
    }
    return {turned(papers.defaultSize), {}};
}

PrintSystem::~PrintSystem() = default;

PrintSystem &printSystem()
{
    return installed() ? *installed() : *cupsPrintSystem();
}

void setPrintSystem(PrintSystem *system)
{
    installed() = system;
}

bool printOnDefaultPrinter(const report::Document &document, QString *error)
{
    // A size with a side of 0 also ends here, before choosePaper() divides by the width.
    if (document.isEmpty() || document.pageSize.isEmpty())
        return failed(error, QStringLiteral("The report has no pages"));
    PrintSystem &system = printSystem();
    const PrinterStatus status = system.defaultPrinter();
    if (const QString refused = refusal(status, document); !refused.isEmpty())
        return failed(error, refused);

    const PaperChoice choice = system.paperFor(status.name, document.pageSize);
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("orvanta-print-XXXXXX.pdf")));
    if (!file.open())
        return failed(error, notTaken(status.name, document, file.errorString()));
    // Opening made the file and its unique name. Closing leaves it on disk for writePdf() to fill
    // by name.
    file.close();
    QString written;
    if (!report::writePdf(document, file.fileName(), choice.paper, &written))
        return failed(error, notTaken(status.name, document, written));
    const QString title = document.name.isEmpty() ? QStringLiteral("Report") : document.name;
    // The temporary file is deleted when this function returns, so submit() must be done with it
    // by then.
    const Job job = system.submit(status.name, file.fileName(), title, choice.media);
    if (job.id <= 0)
        return failed(error, notTaken(status.name, document,
                                      job.error.isEmpty() ? QStringLiteral("no reason was given.")
                                                          : job.error));
    return true;
}

} // namespace platform::print
