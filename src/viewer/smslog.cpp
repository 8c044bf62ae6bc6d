#include "smslog.h"

#include "data/session.h"

#include <QRegularExpression>

namespace smslog {

namespace {

QString escaped(QChar c)
{
    return QRegularExpression::escape(QString(c));
}

// One bracketed set ("abc", "!a-z") as a regular expression class; empty for
// "[]", which matches no character at all.
QString characterClass(QString set)
{
    if (set.isEmpty())
        return {};
    const bool outside = set.size() > 1 && set.front() == QLatin1Char('!');
    if (outside)
        set.remove(0, 1);
    QString rx = outside ? QStringLiteral("[^") : QStringLiteral("[");
    for (qsizetype k = 0; k < set.size(); ++k) {
        if (k + 2 < set.size() && set.at(k + 1) == QLatin1Char('-')) {
            rx += escaped(set.at(k)) + QLatin1Char('-') + escaped(set.at(k + 2));
            k += 2;
        } else {
            rx += escaped(set.at(k));
        }
    }
    return rx + QLatin1Char(']');
}

QRegularExpression likeExpression(const QString &pattern)
{
    QString rx;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            rx += QLatin1String("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                rx += escaped(c);
                continue;
            }
            rx += characterClass(pattern.mid(i + 1, close - i - 1));
            i = close;
        } else {
            rx += escaped(c);
        }
    }
    // An impossible range ("[z-a]") makes the expression invalid, and an
    // invalid expression matches nothing.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

bool matches(const QVariant &value, const QRegularExpression &expression)
{
    return !value.isNull() && expression.isValid() && expression.match(value.toString()).hasMatch();
}

QRegularExpression containsExpression(const QString &text)
{
    return likeExpression(QLatin1Char('*') + text + QLatin1Char('*'));
}

} // namespace

bool JetLike(const QString &text, const QString &pattern)
{
    return matches(text, likeExpression(pattern));
}

QList<Entry> Read(const platform::Database &sms, const Filter &filter)
{
    // The dates are compared in the engine; the Like filters are matched
    // here, where the old engine's wildcards ("#", "[!...]") can be kept.
    const platform::RecordSet rs = data::openRecordset(
        sms,
        QStringLiteral("SELECT FromDate, ToDate, M3, M4, M2 FROM Printing1 "
                       "WHERE date(FromDate) BETWEEN ? AND ? "
                       "AND M3 IS NOT NULL AND M4 IS NOT NULL AND M2 IS NOT NULL "
                       "ORDER BY date(FromDate) DESC, ToDate DESC"),
        {filter.from.toString(Qt::ISODate), filter.to.toString(Qt::ISODate)});
    const QRegularExpression sendTo = containsExpression(filter.sendTo);
    const QRegularExpression content = containsExpression(filter.content);
    const QRegularExpression result = containsExpression(filter.result);
    QList<Entry> entries;
    for (qsizetype row = 0; row < rs.recordCount(); ++row) {
        const QVariant m3 = rs.at(row, u"M3");
        const QVariant m4 = rs.at(row, u"M4");
        const QVariant m2 = rs.at(row, u"M2");
        if (!matches(m3, sendTo) || !matches(m4, content) || !matches(m2, result))
            continue;
        const QString day = rs.at(row, u"FromDate").toString().left(10);
        QString time = rs.at(row, u"ToDate").toString();
        // A time written with a date in front keeps only its time.
        if (time.size() > 8)
            time = time.right(8);
        entries << Entry{QDate::fromString(day, Qt::ISODate),
                         QTime::fromString(time, QStringLiteral("hh:mm:ss")), m3.toString(),
                         m4.toString(), m2.toString()};
    }
    return entries;
}

} // namespace smslog
