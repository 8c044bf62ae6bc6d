#pragma once

#include "numberederror.h"

namespace platform {

// A run-time error of the number routines (reading, dividing, a Null used as
// a number). The rate routines trap these the way the entry screens do: the
// first one ends the routine, and what was written before it stays.
class RuntimeError : public NumberedError
{
public:
    using NumberedError::NumberedError;

    static RuntimeError overflow();         // 6: an infinite or invalid result
    static RuntimeError divisionByZero();   // 11
    static RuntimeError invalidUseOfNull(); // 94: a Null used as a number or text
};

} // namespace platform

namespace numbers {

// a / b, refusing what cannot be a price: x / 0 is error 11, 0 / 0 and any
// infinite or invalid result error 6.
double checkedDivide(double a, double b);

// Throws error 6 unless x is a finite number.
double checkedResult(double x);

} // namespace numbers
