/*
 * Keeps the QString description beside the UTF-8 copy that what() returns.
 */
#include "numberederror.h"

namespace platform {

NumberedError::NumberedError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

} // namespace platform
