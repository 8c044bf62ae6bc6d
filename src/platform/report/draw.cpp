#include "fonts_p.h"
#include "report.h"

#include <QFile>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>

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
// Where a sheet from `top` ends: at `end`, or higher, at the top of a text
// the cut would go through.
qreal sheetEnd(const Page &page, qreal top, qreal end)
{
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
    return end;
}

// The part of a page from `top` to `end`, moved up to the top of a sheet.
Page sheetBetween(const Page &page, qreal top, qreal end)
{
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
    return sheet;
}

QList<Page> sheetsOf(const Page &page, qreal pageHeight, qreal sheetHeight)
{
    if (pageHeight <= sheetHeight + 0.01)
        return {page};
    QList<Page> sheets;
    for (qreal top = 0; top < pageHeight - 0.5;) {
        const qreal end = sheetEnd(page, top, qMin(top + sheetHeight, pageHeight));
        sheets << sheetBetween(page, top, end);
        top = end;
    }
    return sheets;
}

// How texts go into the drawing. A PDF's text layer is made by Qt's writer
// from the glyphs drawn: it maps each glyph back to the one character the
// font's character map gives it. A text in an Indian script is shaped into
// vowel-sign variants, conjuncts and reph marks that no character maps to,
// so copying or searching such a PDF gives broken words ("पाट ल" for "पाटील").
// With SourceText such a text is drawn as outlines, and its characters are
// laid over it as unshaped, invisible glyphs, one per character, which read
// back as the text was written.
enum class TextLayer
{
    Glyphs,
    SourceText
};

// Devanagari to Sinhala: the scripts whose shaping changes glyphs.
bool isShapedScript(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x0900 && c.unicode() <= 0x0DFF; });
}

void fillOutlines(QPainter &painter, const QTextLayout &layout, QPointF origin)
{
    // Points snapped to 1/1200 inch, far finer than any print, write as
    // short whole numbers into a PDF at its usual resolution: a page of
    // names takes half the room unsnapped outlines take.
    const qreal dpi = painter.device() ? painter.device()->logicalDpiY() : 1200;
    const qreal grid = dpi / 1200.0;
    auto snapped = [grid](qreal v) { return std::round(v / grid) * grid; };
    painter.save();
    painter.setBrush(painter.pen().color());
    painter.setPen(Qt::NoPen);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // A glyph alone, so that glyphs overlapping each other (a vowel
            // sign over its consonant) never cancel out.
            QPainterPath outline = font.pathForGlyph(glyphs.at(i));
            outline.translate(origin + positions.at(i));
            for (int e = 0; e < outline.elementCount(); ++e) {
                const QPainterPath::Element point = outline.elementAt(e);
                outline.setElementPositionAt(e, snapped(point.x), snapped(point.y));
            }
            outline.setFillRule(Qt::WindingFill);
            painter.drawPath(outline);
        }
    }
    painter.restore();
}

// The own glyphs of a cluster's characters, spread over the width the
// cluster takes from `left` in the shaped line.
void spreadCluster(const QRawFont &font, const QString &cluster, qreal left, qreal width,
                   qreal baseline, QList<quint32> &glyphs, QList<QPointF> &positions)
{
    const QList<quint32> own = font.glyphIndexesForString(cluster);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(own);
    qreal total = 0;
    for (const QPointF &advance : advances)
        total += advance.x();
    qreal done = 0;
    for (qsizetype i = 0; i < own.size(); ++i) {
        const qreal share = total > 0 ? done / total : qreal(i) / qreal(own.size());
        done += advances.at(i).x();
        if (own.at(i) == 0) // not in this font: nothing would read back
            continue;
        glyphs << own.at(i);
        positions << QPointF(left + share * width, baseline);
    }
}

// Draws the glyphs gathered in one font, and starts the next run.
void drawAndClear(QPainter &painter, const QRawFont &font, QList<quint32> &glyphs,
                  QList<QPointF> &positions)
{
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(), run);
    }
    glyphs.clear();
    positions.clear();
}

// Each character's own glyph, unshaped, spread over the width its cluster
// takes in the shaped line, in the font that drew the cluster; drawn with a
// transparent pen, so only readers of the text layer see it.
void layInvisibleText(QPainter &painter, const QTextLayout &layout, QPointF origin)
{
    const QString text = layout.text();
    const QTextLine line = layout.lineAt(0);
    const qreal baseline = origin.y() + line.ascent();
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    auto flush = [&] { drawAndClear(painter, font, glyphs, positions); };
    painter.save();
    painter.setPen(Qt::transparent);
    for (int from = 0; from < text.size();) {
        int to = layout.nextCursorPosition(from);
        if (to <= from)
            to = from + 1;
        const QList<QGlyphRun> runs = layout.glyphRuns(from, to - from);
        const QRawFont clusterFont = runs.isEmpty() ? font : runs.first().rawFont();
        if (!clusterFont.isValid()) {
            from = to;
            continue;
        }
        if (clusterFont != font) {
            flush();
            font = clusterFont;
        }
        spreadCluster(font, text.mid(from, to - from), line.cursorToX(from) + origin.x(),
                      line.cursorToX(to) - line.cursorToX(from), baseline, glyphs, positions);
        from = to;
    }
    flush();
    painter.restore();
}

// Draws the text where drawText() would, as outlines with the source text
// laid invisibly over them.
void drawWithSourceText(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    const QRectF bounds = painter.boundingRect(rect, flags, text);
    QTextLayout layout(text, painter.font(), painter.device());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    fillOutlines(painter, layout, bounds.topLeft());
    layInvisibleText(painter, layout, bounds.topLeft());
}

void drawPageAs(QPainter &painter, const Page &page, qreal dotsPerMm, TextLayer layer)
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
        const QRectF rect = scaled(text.rect, dotsPerMm);
        const int flags = text.alignment | Qt::TextSingleLine | Qt::TextDontClip;
        if (layer == TextLayer::SourceText && isShapedScript(text.text))
            drawWithSourceText(painter, rect, flags, text.text);
        else
            painter.drawText(rect, flags, text.text);
    }
    painter.restore();
}

} // namespace

void drawPage(QPainter &painter, const Page &page, qreal dotsPerMm)
{
    drawPageAs(painter, page, dotsPerMm, TextLayer::Glyphs);
}

namespace {

bool failedWith(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Opens the file, hands a painter on a PDF writer of the layout to `draw`,
// and closes the file; false with a message when any of it fails.
bool writePdfWith(const QString &path, const QPageLayout &layout, QString *error,
                  const std::function<bool(QPdfWriter &, QPainter &)> &draw)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failedWith(error, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Orvanta"));
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return failedWith(error, QStringLiteral("The PDF file cannot be started"));
        if (!draw(writer, painter))
            return failedWith(error, QStringLiteral("The PDF file refused a new page"));
        painter.end();
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failedWith(error, file.errorString());
    return true;
}

// Draws every page on sheets of paper whose printable part is `printable`
// (mm from the painter's origin), as placeOnPaper() says; `newSheet` starts
// each sheet after the first.
bool drawOnPaper(QPainter &painter, const Document &document, const QRectF &printable,
                 qreal dotsPerMm, TextLayer layer, const std::function<bool()> &newSheet)
{
    const Placement place = placeOnPaper(document.pageSize, printable);
    bool firstSheet = true;
    for (const Page &page : document.pages) {
        for (const Page &sheet : sheetsOf(page, document.pageSize.height(), place.sheetLength)) {
            if (!firstSheet && !newSheet())
                return false;
            firstSheet = false;
            painter.save();
            painter.setClipRect(scaled(printable, dotsPerMm));
            painter.translate(place.origin * dotsPerMm);
            painter.scale(place.scale, place.scale);
            drawPageAs(painter, sheet, dotsPerMm, layer);
            painter.restore();
        }
    }
    return true;
}

} // namespace

Placement placeOnPaper(QSizeF pageSize, const QRectF &printable)
{
    Placement place;
    place.origin = printable.topLeft();
    if (pageSize.width() > 0)
        place.scale = qMin<qreal>(1.0, printable.width() / pageSize.width());
    place.sheetLength = printable.height() / place.scale;
    return place;
}

bool writePdf(const Document &document, const QString &path, QString *error)
{
    if (document.isEmpty() || document.pageSize.isEmpty())
        return failedWith(error, QStringLiteral("The report has no pages"));
    return writePdfWith(
        path, pageLayoutFor(document.pageSize), error, [&](QPdfWriter &writer, QPainter &painter) {
            const qreal dotsPerMm = writer.resolution() / 25.4;
            for (qsizetype i = 0; i < document.pages.size(); ++i) {
                if (i > 0)
                    writer.newPage();
                drawPageAs(painter, document.pages.at(i), dotsPerMm, TextLayer::SourceText);
            }
            return true;
        });
}

bool writePdf(const Document &document, const QString &path, const Paper &paper, QString *error)
{
    if (document.isEmpty() || document.pageSize.isEmpty())
        return failedWith(error, QStringLiteral("The report has no pages"));
    if (paper.size.isEmpty() || paper.printable.isEmpty())
        return failedWith(error, QStringLiteral("The printer's paper has no size"));
    return writePdfWith(
        path, pageLayoutFor(paper.size), error, [&](QPdfWriter &writer, QPainter &painter) {
            return drawOnPaper(painter, document, paper.printable, writer.resolution() / 25.4,
                               TextLayer::SourceText, [&writer] { return writer.newPage(); });
        });
}

bool print(const Document &document, QPrinter &printer, QString *error)
{
    if (document.isEmpty() || document.pageSize.isEmpty())
        return failedWith(error, QStringLiteral("The report has no pages"));
    QPainter painter;
    if (!painter.begin(&printer))
        return failedWith(error, QStringLiteral("The printer cannot be opened"));
    // The painter's origin is the top left corner of the printable part.
    const qreal dotsPerMm = printer.resolution() / 25.4;
    const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF printable(0, 0, paint.width() / dotsPerMm, paint.height() / dotsPerMm);
    // Printed to a PDF file from the print dialog, the file is read too.
    const TextLayer layer =
        printer.outputFormat() == QPrinter::PdfFormat ? TextLayer::SourceText : TextLayer::Glyphs;
    const bool drawn = drawOnPaper(painter, document, printable, dotsPerMm, layer,
                                   [&printer] { return printer.newPage(); });
    painter.end();
    if (!drawn)
        return failedWith(error, QStringLiteral("The printer refused a new page"));
    if (printer.printerState() == QPrinter::Error)
        return failedWith(error, QStringLiteral("The printer reported an error"));
    return true;
}

} // namespace platform::report
