#include "report.h"

namespace platform::report {

DesignError::DesignError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString DesignError::message() const
{
    return QString::fromStdString(what());
}

} // namespace platform::report
