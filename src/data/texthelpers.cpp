#include "texthelpers.h"

#include "nullrepair.h"
#include "schema.h"
#include "session.h"

#include <cmath>

using platform::DbError;

namespace modVoucherModify {

namespace {

// Names, codes and quoted texts keep any tab, line break or no-break space
// the clerk put at their ends; only plain blanks are padding.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString removeAll(QString text, QStringView set)
{
    for (const QChar ch : set)
        text.remove(ch);
    return text;
}

// A whole number of a date part: blanks ignored, a fraction rounded half
// to even, anything else a type mismatch (error 13), so a mistyped date is
// reported rather than read as some other day.
int toNumber(const QString &part)
{
    bool ok = false;
    const double value = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        throw DbError(13, QStringLiteral("Type mismatch"));
    return static_cast<int>(std::nearbyint(value));
}

bool isSeparator(QChar ch)
{
    return ch == QLatin1Char('/') || ch == QLatin1Char('.') || ch == QLatin1Char('-');
}

struct DayMonthYear
{
    int day = 0, month = 0, year = 0;
};

DayMonthYear readParts(const QString &text)
{
    DayMonthYear parts;
    qsizetype first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isSeparator(text.at(i)))
            continue;
        if (first < 0) {
            first = i;
            parts.day = toNumber(text.left(i));
        } else {
            parts.month = toNumber(MonthNumber(text.mid(first + 1, i - first - 1)));
            parts.year = toNumber(text.mid(i + 1));
        }
    }
    return parts;
}

QDate dateOf(const QString &text)
{
    DayMonthYear p = readParts(text);
    if (p.year < 60)
        p.year += 2000;
    else if (p.year <= 99)
        p.year += 1900;
    else if (p.year < 1900)
        p.year += 2000;
    // Years past 9999 are valid to QDate, but a picker would clamp them to
    // its last day and no stored date can hold one: such a text is no date.
    if (p.year > 9999)
        return {};
    if (p.month > 12 && p.day <= 12)
        std::swap(p.day, p.month);
    return QDate(p.year, p.month, p.day);
}

} // namespace

QString ProperCase(const QString &text)
{
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (i == 0 || result.at(i - 1) == QLatin1Char(' '))
            result[i] = result.at(i).toUpper();
    }
    return trimBlanks(result);
}

QString StripQuotes(const QString &text)
{
    return trimBlanks(removeAll(text, u"'[]"));
}

QString StripSymbols(const QString &text)
{
    return removeAll(text, u"`~!#$^'[]");
}

QString StripAllSymbols(const QString &text)
{
    return removeAll(text, u"`~!@#$%^&*()_\\/,;:'[]|{}");
}

QString MonthNumber(const QString &text)
{
    static const QStringList months = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    const qsizetype i = months.indexOf(text);
    return i < 0 ? text : QString::number(i + 1);
}

void FixNulls(const platform::Database &db, const QString &table)
{
    nullrepair::FillNulls(db, table, nullrepair::OnError::Skip);
}

} // namespace modVoucherModify

namespace data {

QString WithoutRefusedFileCharacters(const QString &text)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!refused.contains(c) && c.category() != QChar::Other_Control)
            kept += c;
    }
    return kept;
}

QString FileNamePart(const QString &text, QStringView suffix, qsizetype maxBytes)
{
    const QString part = WithoutRefusedFileCharacters(text);
    const qsizetype room = std::min(maxBytes, MaxFileNameBytes) - suffix.toUtf8().size();
    if (part.toUtf8().size() <= room)
        return part;
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < part.size()) {
        // A character outside the basic plane is two UTF-16 units and four
        // bytes; it is kept or cut as a whole.
        const bool pair = part.at(end).isHighSurrogate() && end + 1 < part.size() &&
                          part.at(end + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = QStringView(part).mid(end, units).toUtf8().size();
        if (bytes + size > room)
            break;
        bytes += size;
        end += units;
    }
    return part.left(end);
}

QDate ParseDateText(const QString &text)
{
    const QDate date = modVoucherModify::dateOf(text);
    return date.isValid() ? date : QDate();
}

} // namespace data
