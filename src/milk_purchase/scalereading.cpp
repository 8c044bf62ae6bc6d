#include "scalereading.h"

#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"

namespace milk_purchase {

namespace {

// The number at the start of a text; a text that cannot be a number (too
// large) reads as nothing readable.
double leadingNumber(const QString &text)
{
    try {
        return numbers::valOf(text);
    } catch (const platform::RuntimeError &) {
        return 0;
    }
}

// Format "00.000": three decimals, at least two digits before the point.
QString twoDigitWeight(double x)
{
    QString text = numbers::formatFixed(x, 3);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point == 1)
        text.prepend(QLatin1Char('0'));
    return text;
}

// 1-based characters, as many as there are.
QString mid(const QString &text, qsizetype from, qsizetype count)
{
    return from > text.size() ? QString() : text.mid(from - 1, count);
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

void ScaleReply::append(const QByteArray &bytes)
{
    m_text += QString::fromLatin1(bytes.right(Limit));
    if (m_text.size() > Limit)
        m_text.remove(0, m_text.size() - Limit);
}

std::optional<QString> ScaleReply::lastCompleteLine() const
{
    qsizetype end = m_text.size() - 1;
    while (end >= 0 && !isLineEnd(m_text.at(end)))
        --end;
    // Skip the empty lines of a CR LF pair or of blank lines.
    while (end >= 0) {
        qsizetype start = end - 1;
        while (start >= 0 && !isLineEnd(m_text.at(start)))
            --start;
        if (end - start > 1)
            return m_text.mid(start + 1, end - start - 1);
        end = start;
    }
    return std::nullopt;
}

QString ScaleReply::answer() const
{
    return lastCompleteLine().value_or(m_text);
}

ScaleReading::Outcome ScaleReading::take(const QString &answer)
{
    if (m_divisor == 10000)
        return {mid(answer, 3, 5)};
    if (m_divisor == 100000) {
        const double kg = leadingNumber(mid(answer, 3, 5)) / 1000;
        const QString cut = numbers::dropLastChars(twoDigitWeight(kg), 2);
        return {twoDigitWeight(leadingNumber(cut))};
    }
    const double reading = numbers::roundHalfEven(leadingNumber(answer) / m_divisor, 1);
    const QString readingText = numbers::plainNumber(reading);
    if (reading == 0) {
        // Listed, so the next weight differs from it and starts anew.
        m_run << readingText;
        return {};
    }
    if (!m_run.isEmpty() && leadingNumber(m_run.last()) != reading) {
        m_run.clear();
        return {readingText};
    }
    m_run << readingText;
    if (m_run.size() < SteadyReadings)
        return {readingText};
    m_run.clear();
    return {readingText, true};
}

} // namespace milk_purchase
