#pragma once

#include <QString>

#include <stdexcept>

namespace rates {

// A run-time error of the rate routines, with the number and description the
// error box shows. The rate routines trap these the way the entry screens
// do: the first one ends the routine, and what was written before it stays.
class RuntimeError : public std::runtime_error
{
public:
    RuntimeError(int number, const QString &description);

    int number() const { return m_number; }
    QString description() const { return m_description; }

    static RuntimeError overflow();         // 6: an infinite or invalid result
    static RuntimeError divisionByZero();   // 11
    static RuntimeError invalidUseOfNull(); // 94: a Null used as a number or text

private:
    int m_number;
    QString m_description;
};

// a / b, refusing what cannot be a price: x / 0 is error 11, 0 / 0 and any
// infinite or invalid result error 6.
double checkedDivide(double a, double b);

// Throws error 6 unless x is a finite number.
double checkedResult(double x);

} // namespace rates
