// Text measured for the layout: line heights, elided and wrapped texts.
#include "fonts_p.h"
#include "layout_p.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace platform::report {

namespace {

// Integer division: 7200000 / 254 truncates to 28346, so kDpm below is 28.346 dots per millimetre
// and a width of 80 mm is measured as about 2268 dots.
constexpr int kDotsPerMeter = 720 * 10000 / 254; // 720 dpi
constexpr qreal kDpm = kDotsPerMeter / 1000.0;

} // namespace

Measurer::Measurer() : device(1, 1, QImage::Format_ARGB32)
{
    // Has to come before the first entry(), since the metrics kept there are built against this
    // device.
    device.setDotsPerMeterX(kDotsPerMeter);
    device.setDotsPerMeterY(kDotsPerMeter);
}

// Defined here, where QFontMetricsF is complete; the header only declares it, and the unique_ptr
// in Entry needs the full type to delete it.
Measurer::~Measurer() = default;

qreal Measurer::lineHeight(const TextStyle &style, const QString &text)
{
    return entry(style, text).metrics->lineSpacing() / kDpm;
}

QString Measurer::elide(const TextStyle &style, const QString &text, qreal widthMm)
{
    return entry(style, text).metrics->elidedText(text, Qt::ElideRight, widthMm * kDpm);
}

QStringList Measurer::wrap(const TextStyle &style, const QString &text, qreal widthMm)
{
    QStringList lines;
    // The reference points into `entries`, so nothing in the loop below may call entry() again: a
    // new entry could move the vector's elements.
    const QFont &font = entry(style, text).font;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, &device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthMm * kDpm);
        }
        layout.endLayout();
        if (layout.lineCount() == 0)
            lines << QString();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The blank a line breaks at still belongs to that line, so trailing blanks are cut;
            // leading ones stay.
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines << part;
        }
    }
    return lines;
}

// Finds or adds the cached metrics. The families are part of the key because makeFont() also takes
// the text, so one style may own several entries. The returned reference holds only until the next
// call.
Measurer::Entry &Measurer::entry(const TextStyle &style, const QString &text)
{
    const QFont font = makeFont(style, text);
    for (auto &e : entries) {
        if (e.style == style && e.families == font.families())
            return e;
    }
    Entry e;
    e.style = style;
    e.families = font.families();
    e.font = font;
    e.metrics = std::make_unique<QFontMetricsF>(e.font, &device);
    entries.push_back(std::move(e));
    return entries.back();
}

} // namespace platform::report
