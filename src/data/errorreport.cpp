#include "errorreport.h"

#include <QDebug>

namespace data {

namespace {
ErrorReporter &reporter()
{
    static ErrorReporter installed;
    return installed;
}
} // namespace

void setErrorReporter(ErrorReporter r)
{
    reporter() = std::move(r);
}

void reportError(const platform::DbError &error, ErrorSign sign)
{
    if (reporter())
        reporter()(error, sign);
    else
        qWarning().noquote() << "Error" << error.number() << error.description();
}

} // namespace data
