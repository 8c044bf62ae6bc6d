#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The weighing scale's answers read without a port: what one poll brought,
// and the weight it gives.
namespace milk_purchase {

// The scale's answer to one poll, as it arrives. It keeps only the newest
// Limit characters, so a scale that sends without end cannot fill the
// memory, and gives the text the weight is read from.
class ScaleReply
{
public:
    static constexpr qsizetype Limit = 256;

    void append(const QByteArray &bytes);
    void clear() { m_text.clear(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype size() const { return m_text.size(); }

    // The last complete line (ended by a carriage return or a line feed),
    // without its end; nullopt when no line has ended yet.
    std::optional<QString> lastCompleteLine() const;
    // The answer of a scale that has fallen quiet: its last complete line,
    // or the whole answer when it ends no line.
    QString answer() const;

private:
    QString m_text;
};

// The weight of the scale's answers by the settings' divisor, and the rule
// that takes a weight into the entry once the scale holds still: 26 equal
// non-zero readings in a row.
class ScaleReading
{
public:
    static constexpr int SteadyReadings = 26;

    struct Outcome
    {
        std::optional<QString> weight; // the weight label's text, if any
        bool steady = false;           // the run is complete: take the weight
    };

    void setDivisor(double divisor) { m_divisor = divisor; }
    // A new stability run, empty.
    void restart() { m_run.clear(); }
    // One answer read. Two divisors (10000, 100000) read fixed places of the
    // answer and never settle by themselves; a zero reading shows nothing
    // and ends the run.
    Outcome take(const QString &answer);

private:
    double m_divisor = 1000;
    QStringList m_run; // readings of the current stability run
};

} // namespace milk_purchase
