/*
 * Makes the numbered errors of the rate routines and the two guards that turn a division or result
 * without a finite value into one of them.
 */
#include "runtimeerror.h"

#include <cmath>

namespace rates {

RuntimeError::RuntimeError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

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

double checkedDivide(double a, double b)
{
    // Tested before dividing: 5 / 0 would give infinity, which checkedResult() reports as 6, not
    // 11.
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

} // namespace rates
