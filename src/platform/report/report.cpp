/*
 * Carries a design error's message through std::runtime_error and writes a finished document out
 * as plain text. The dump starts with the page size and page count, then goes through the pages in
 * order, and within each page through texts, lines, boxes and pictures. Small helpers round
 * positions to a tenth of a millimetre and escape strings, so every placed item takes exactly one
 * line.
 */
#include "report.h"

namespace platform::report {

DesignError::DesignError(const QString &message) : std::runtime_error(message.toStdString()) {}

// Both conversions go through UTF-8, so the message comes back with its non-Latin letters intact.
QString DesignError::message() const
{
    return QString::fromStdString(what());
}

namespace {

// Rounds to tenths as an integer first: 12.34 becomes 123, then "12.3".
QString mm(qreal value)
{
    // + 0.0 turns -0.0 into 0.0, so a dump never shows "-0.0".
    return QString::number(qRound64(value * 10) / 10.0 + 0.0, 'f', 1);
}

QString point(QPointF p)
{
    return mm(p.x()) + QLatin1Char(',') + mm(p.y());
}

QString size(QSizeF s)
{
    return mm(s.width()) + QLatin1Char('x') + mm(s.height());
}

QString quoted(const QString &text)
{
    QString out = text;
    // Backslashes go first; done later, this would double the ones added for quotes and line
    // breaks.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString styleOf(const PlacedText &text)
{
    QString out;
    if (text.alignment & Qt::AlignRight)
        out += QLatin1String(" right");
    else if (text.alignment & Qt::AlignHCenter)
        out += QLatin1String(" center");
    if (text.style.bold)
        out += QLatin1String(" bold");
    if (text.style.italic)
        out += QLatin1String(" italic");
    // 9 is the default of TextStyle. Like left alignment and an empty family, it is left out, so
    // only departures from the default show.
    if (text.style.pointSize != 9)
        out += QLatin1Char(' ') + QString::number(text.style.pointSize) + QLatin1String("pt");
    if (!text.style.family.isEmpty())
        out += QLatin1Char(' ') + quoted(text.style.family);
    return out;
}

} // namespace

QString Document::dump() const
{
    QString out = QStringLiteral("size %1 pages %2\n").arg(size(pageSize)).arg(pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const Page &page = pages.at(i);
        const QString p = QLatin1Char('p') + QString::number(i + 1) + QLatin1Char(' ');
        for (const PlacedText &text : page.texts)
            out += p + QLatin1String("text ") + point(text.rect.topLeft()) + QLatin1Char(' ') +
                   size(text.rect.size()) + QLatin1Char(' ') + quoted(text.text) + styleOf(text) +
                   QLatin1Char('\n');
        // Pen widths skip mm() and its rounding: 0.25 stays 0.25 here, while a position of 0.25
        // would read 0.3.
        for (const PlacedLine &line : page.lines)
            out += p + QLatin1String("line ") + point(line.line.p1()) + QLatin1Char(' ') +
                   point(line.line.p2()) + QLatin1String(" w") + QString::number(line.width) +
                   QLatin1Char('\n');
        for (const PlacedBox &box : page.boxes)
            out += p + QLatin1String("box ") + point(box.rect.topLeft()) + QLatin1Char(' ') +
                   size(box.rect.size()) + QLatin1String(" w") + QString::number(box.width) +
                   QLatin1Char('\n');
        // Only the frame and the pixel size are written, so two different images of equal size
        // dump alike.
        for (const PlacedPicture &picture : page.pictures)
            out +=
                p + QLatin1String("picture ") + point(picture.rect.topLeft()) + QLatin1Char(' ') +
                size(picture.rect.size()) +
                QStringLiteral(" %1x%2px\n").arg(picture.image.width()).arg(picture.image.height());
    }
    return out;
}

} // namespace platform::report
