#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// A failure that carries the number and the description its error box
// shows. The data layer's errors and the run-time errors of the number
// routines both derive from it, so a handler's one trap shows either with
// its own number.
class NumberedError : public std::runtime_error
{
public:
    NumberedError(int number, const QString &description);

    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

} // namespace platform
