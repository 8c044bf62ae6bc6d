#include "fonts_p.h"
#include "report.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace platform::report {

namespace {

QRectF scaled(const QRectF &rect, qreal k)
{
    return {rect.x() * k, rect.y() * k, rect.width() * k, rect.height() * k};
}

QPageLayout pageLayoutFor(QSizeF sizeMm)
{
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    const QPageSize pageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

// Cuts a page longer than the sheet into sheet-long parts, moving each cut
// up to the top of a text it would go through, so no line of text is split
// across two sheets. Lines and boxes go on every part they touch.
QList<Page> sheetsOf(const Page &page, qreal pageHeight, qreal sheetHeight)
{
    if (pageHeight <= sheetHeight + 0.01)
        return {page};
    QList<Page> sheets;
    for (qreal top = 0; top < pageHeight - 0.5;) {
        qreal end = qMin(top + sheetHeight, pageHeight);
        for (bool moved = true; moved;) {
            moved = false;
            for (const PlacedText &text : page.texts) {
                if (text.rect.top() > top + 0.01 && text.rect.top() < end - 0.01 &&
                    text.rect.bottom() > end + 0.01) {
                    end = text.rect.top();
                    moved = true;
                }
            }
        }
        const QPointF shift(0, -top);
        auto starts = [&](qreal y) { return y >= top - 0.01 && y < end - 0.01; };
        Page sheet;
        for (PlacedText text : page.texts) {
            if (starts(text.rect.top())) {
                text.rect.translate(shift);
                sheet.texts << text;
            }
        }
        for (PlacedPicture picture : page.pictures) {
            if (starts(picture.rect.top())) {
                picture.rect.translate(shift);
                sheet.pictures << picture;
            }
        }
        for (PlacedLine line : page.lines) {
            if (qMax(line.line.y1(), line.line.y2()) >= top &&
                qMin(line.line.y1(), line.line.y2()) <= end) {
                line.line.translate(shift);
                sheet.lines << line;
            }
        }
        for (PlacedBox box : page.boxes) {
            if (box.rect.bottom() >= top && box.rect.top() <= end) {
                box.rect.translate(shift);
                sheet.boxes << box;
            }
        }
        sheets << sheet;
        top = end;
    }
    return sheets;
}

} // namespace

void drawPage(QPainter &painter, const Page &page, qreal dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const PlacedLine &line : page.lines) {
        painter.setPen(QPen(Qt::black, line.width * dotsPerMm, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(line.line.p1() * dotsPerMm, line.line.p2() * dotsPerMm));
    }
    for (const PlacedBox &box : page.boxes) {
        painter.setPen(QPen(Qt::black, box.width * dotsPerMm));
        painter.drawRect(scaled(box.rect, dotsPerMm));
    }
    for (const PlacedPicture &picture : page.pictures)
        painter.drawImage(scaled(picture.rect, dotsPerMm), picture.image);

    painter.setPen(Qt::black);
    // The font is sized for the device, so a point on paper is the point the
    // layout measured whatever the device's own resolution.
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    for (const PlacedText &text : page.texts) {
        if (text.text.isEmpty())
            continue;
        QFont font = makeFont(text.style, text.text);
        font.setPointSizeF(text.style.pointSize * kMmPerPoint * dotsPerMm * 72.0 / deviceDpi);
        painter.setFont(font);
        painter.drawText(scaled(text.rect, dotsPerMm),
                         text.alignment | Qt::TextSingleLine | Qt::TextDontClip, text.text);
    }
    painter.restore();
}

bool writePdf(const Document &document, const QString &path, QString *error)
{
    auto failed = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (document.isEmpty() || document.pageSize.isEmpty())
        return failed(QStringLiteral("The report has no pages"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Orvanta"));
        writer.setPageLayout(pageLayoutFor(document.pageSize));
        QPainter painter;
        if (!painter.begin(&writer))
            return failed(QStringLiteral("The PDF file cannot be started"));
        const qreal dotsPerMm = writer.resolution() / 25.4;
        for (qsizetype i = 0; i < document.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            drawPage(painter, document.pages.at(i), dotsPerMm);
        }
        painter.end();
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    return true;
}

bool print(const Document &document, QPrinter &printer, QString *error)
{
    auto failed = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (document.isEmpty() || document.pageSize.isEmpty())
        return failed(QStringLiteral("The report has no pages"));
    QPainter painter;
    if (!painter.begin(&printer))
        return failed(QStringLiteral("The printer cannot be opened"));

    // The paper the printer has decides: a page wider than the printable
    // width (an 80 mm slip on a 58 mm roll) is scaled down to fit, a
    // narrower one (a slip on A4) keeps its size, centred; a page longer
    // than the sheet (a long roll on A4) goes on as many sheets as it needs.
    const qreal dotsPerMm = printer.resolution() / 25.4;
    const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal pageWidth = document.pageSize.width() * dotsPerMm;
    const qreal scale = qMin<qreal>(1.0, paint.width() / pageWidth);
    const qreal left = (paint.width() - pageWidth * scale) / 2;
    const qreal sheetHeightMm = paint.height() / dotsPerMm / scale;
    bool firstSheet = true;
    for (const Page &page : document.pages) {
        for (const Page &sheet : sheetsOf(page, document.pageSize.height(), sheetHeightMm)) {
            if (!firstSheet && !printer.newPage()) {
                painter.end();
                return failed(QStringLiteral("The printer refused a new page"));
            }
            firstSheet = false;
            painter.save();
            painter.setClipRect(QRectF(0, 0, paint.width(), paint.height()));
            painter.translate(left, 0);
            painter.scale(scale, scale);
            drawPage(painter, sheet, dotsPerMm);
            painter.restore();
        }
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error)
        return failed(QStringLiteral("The printer reported an error"));
    return true;
}

} // namespace platform::report
