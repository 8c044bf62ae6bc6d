/*
 * Translates a wildcard pattern into an anchored regular expression when the object is built, then
 * tests values against it. The translation goes from left to right, hands each closed bracket to a
 * helper and escapes ordinary characters, so a "." in the pattern stands only for a dot.
 */
#include "jetlike.h"

namespace jet {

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
    // A "!" alone is an ordinary member, so "[!]" matches an exclamation mark.
    const bool outside = set.size() > 1 && set.front() == QLatin1Char('!');
    if (outside)
        set.remove(0, 1);
    QString rx = outside ? QStringLiteral("[^") : QStringLiteral("[");
    for (qsizetype k = 0; k < set.size(); ++k) {
        // A "-" makes a range only between two characters: "a-z0" is the range a to z and then 0,
        // while in "a-" or "-a" the dash is a member.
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
            // The first "]" ends the set, so "]" cannot be a member.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                rx += escaped(c);
                // Only the "[" is taken literally; the rest is still read for wildcards, so "[a*"
                // is "[a" and any run.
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

} // namespace

LikePattern::LikePattern(const QString &pattern) : m_expression(likeExpression(pattern)) {}

// Wildcards inside the text stay active: "5#" finds a 5 followed by a digit.
LikePattern LikePattern::contains(const QString &text)
{
    return LikePattern(QLatin1Char('*') + text + QLatin1Char('*'));
}

bool LikePattern::matches(const QVariant &value) const
{
    // Null is tested first because its text is empty, which "*" would match.
    return !value.isNull() && m_expression.isValid() &&
           m_expression.match(value.toString()).hasMatch();
}

// Builds the expression again on each call; for many values against one pattern, keep a
// LikePattern.
bool Like(const QString &text, const QString &pattern)
{
    return LikePattern(pattern).matches(text);
}

} // namespace jet
