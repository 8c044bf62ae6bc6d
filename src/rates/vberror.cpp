/*
 * Supplies the numbered errors that rate arithmetic throws, and checks that let only finite
 * numbers through.
 */
#include "vberror.h"

#include <cmath>

namespace rates {

VbError::VbError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

VbError VbError::overflow()
{
    return VbError(6, QStringLiteral("Overflow"));
}

VbError VbError::divisionByZero()
{
    return VbError(11, QStringLiteral("Division by zero"));
}

VbError VbError::invalidUseOfNull()
{
    return VbError(94, QStringLiteral("Invalid use of Null"));
}

double checkedDivide(double a, double b)
{
    if (b == 0.0)
        throw a == 0.0 ? VbError::overflow() : VbError::divisionByZero();
    return checkedResult(a / b);
}

double checkedResult(double x)
{
    // Stops infinity and NaN alike: 1e308 / 0.1 is too large for a double, becomes infinity and
    // ends here as error 6.
    if (!std::isfinite(x))
        throw VbError::overflow();
    return x;
}

} // namespace rates
