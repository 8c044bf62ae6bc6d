#pragma once

#include "platform/print/print.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace testsupport {

// A print system with one default printer in the state a test sets; the
// jobs it takes are kept with their PDF files. Installs itself on
// construction and puts the computer's print system back after.
class FakePrintSystem final : public platform::print::PrintSystem
{
public:
    struct Taken
    {
        QString printer;
        QString title;
        QString media;
        QByteArray pdf;
    };

    FakePrintSystem() { platform::print::setPrintSystem(this); }
    ~FakePrintSystem() override { platform::print::setPrintSystem(nullptr); }
    FakePrintSystem(const FakePrintSystem &) = delete;
    FakePrintSystem &operator=(const FakePrintSystem &) = delete;

    platform::print::PrinterStatus status{platform::print::PrinterState::Ready,
                                          QStringLiteral("PDF")};
    // Not empty: the printer's queue does not take a job, for this reason.
    QString jobRefusal;
    platform::print::PaperChoice paper{{{210, 297}, {0, 0, 210, 297}}, {}};
    QList<Taken> jobs;
    int submitted = 0;

    platform::print::PrinterStatus defaultPrinter() override { return status; }
    platform::print::PaperChoice paperFor(const QString &, QSizeF) override { return paper; }
    platform::print::Job submit(const QString &printer, const QString &pdfPath,
                                const QString &title, const QString &media) override
    {
        ++submitted;
        if (!jobRefusal.isEmpty())
            return {0, jobRefusal};
        QFile file(pdfPath);
        const QByteArray pdf = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        jobs.append({printer, title, media, pdf});
        return {int(jobs.size()), {}};
    }
};

} // namespace testsupport
