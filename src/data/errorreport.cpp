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

bool IsDamagedFile(const platform::DbError &error)
{
    return error.number() == platform::dberr::Corrupt ||
           error.number() == platform::dberr::NotADatabase;
}

QString DamagedCompanyText()
{
    return QStringLiteral("The data file of this company is damaged, so it will not be opened "
                          "for work.\rRestore the company from a backup, or refresh its file with "
                          "F7 in the company list.");
}

platform::DbError DamagedCompany()
{
    return platform::DbError(platform::dberr::Corrupt, DamagedCompanyText());
}

} // namespace data
