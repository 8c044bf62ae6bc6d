#pragma once

#include "platform/report/report.h"

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <functional>

// Printing on the computer's default printer through its print system. The
// print system is asked before a job whether the printer takes jobs, and the
// job goes to it as a PDF file of the printer's own paper, named after the
// document, so that a print that is not taken is always told.
namespace platform::print {

enum class PrinterState
{
    Ready,
    Paused, // stopped: jobs would wait in the queue
    NotAccepting,
    NoPrinter,
    ServiceDown,
};

struct PrinterStatus
{
    PrinterState state = PrinterState::NoPrinter;
    QString name; // the default printer's queue name; empty without one
};

// The printer's paper for a page: the sheet, and the name to ask for it by
// (empty: the printer's own default paper).
struct PaperChoice
{
    report::Paper paper;
    QString media;
};

// The paper a printer offers, as its print system describes it.
struct PrinterPapers
{
    QList<QPageSize> sizes; // its named sizes
    QPageSize defaultSize;
    // The least margins it prints to on a sheet of the size, in mm.
    std::function<QMarginsF(const QPageSize &)> margins;
    bool customSizes = false; // it takes a paper size of our choosing
    qreal maximumLength = 0;  // mm; 0: no limit known
};

// The paper for a page of the size (mm, as the page lies): the printer's
// paper of that size when it has one; else, on a roll (a printer taking
// sizes of our choosing whose default paper is narrower than an office sheet
// and no wider than the page), the roll's width cut at the page's length as
// placed on it, so no blank roll follows the slip; else its default paper,
// turned as the page is turned.
PaperChoice choosePaper(const PrinterPapers &papers, QSizeF pageSize);

struct Job
{
    int id = 0;    // the print system's job number; 0: the job was not taken
    QString error; // why not, in the print system's words
};

// What a print needs of the print system; tests put in their own.
class PrintSystem
{
public:
    virtual ~PrintSystem();
    virtual PrinterStatus defaultPrinter() = 0;
    // The paper of the printer for a page of the size, as choosePaper()
    // chooses it.
    virtual PaperChoice paperFor(const QString &printer, QSizeF pageSize) = 0;
    virtual Job submit(const QString &printer, const QString &pdfPath, const QString &title,
                       const QString &media) = 0;
};

// The computer's print system, or the one a test put in.
PrintSystem &printSystem();
// nullptr puts the computer's print system back.
void setPrintSystem(PrintSystem *system);

// Prints the document on the default printer as a job named after it. A
// printer that is paused or does not take jobs gets nothing. Returns false
// with a message for the clerk, naming the printer, when the document did
// not reach the printer's queue.
bool printOnDefaultPrinter(const report::Document &document, QString *error);

} // namespace platform::print
