/*
 * Makes the numbered errors of arithmetic and the checks that raise them; checkedDivide settles a
 * zero divisor itself and leaves any other quotient to checkedResult.
 */
#include "runtimeerror.h"

#include <cmath>

namespace platform {

RuntimeError RuntimeError::overflow()
{
    return RuntimeError(6, QStringLiteral("Overflow"));
}

RuntimeError RuntimeError::divisionByZero()
{
    return RuntimeError(11, QStringLiteral("Division by zero"));
}

RuntimeError RuntimeError::invalidUseOfNull()
{
    return RuntimeError(94, QStringLiteral("Invalid use of Null"));
}

} // namespace platform

namespace numbers {

using platform::RuntimeError;

double checkedDivide(double a, double b)
{
    // Tested before dividing, since a / 0.0 raises no C++ exception; -0.0 counts as zero too.
    if (b == 0.0)
        throw a == 0.0 ? RuntimeError::overflow() : RuntimeError::divisionByZero();
    return checkedResult(a / b);
}

double checkedResult(double x)
{
    if (!std::isfinite(x))
        throw RuntimeError::overflow();
    return x;
}

} // namespace numbers
