#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVariant>

// The old engine's Like, for patterns matched outside SQL: "*" is any run of
// characters, "?" one character, "#" one digit, "[abc]" / "[a-z]" one of a
// set, "[!abc]" one outside it; inside brackets "*", "?" and "#" stand for
// themselves, and a "[" without its "]" stands for itself. Letters match
// without regard to case.
namespace jet {

class LikePattern
{
public:
    explicit LikePattern(const QString &pattern);
    // The pattern between two "*": the text anywhere in the value.
    static LikePattern contains(const QString &text);

    // A Null value never matches, not even "*".
    bool matches(const QVariant &value) const;

private:
    QRegularExpression m_expression;
};

bool Like(const QString &text, const QString &pattern);

} // namespace jet
