/*
 * Routes each failure to one place: the thread's innermost holding list, else the installed
 * reporter, else the log. Held failures return through the same route when reportErrors runs.
 */
#include "errorreport.h"

#include <QDebug>

namespace data {

namespace {
ErrorReporter &reporter()
{
    static ErrorReporter installed;
    return installed;
}
// The failures of this thread go here while a HoldErrorReports lives.
thread_local HeldErrors *holding = nullptr;

} // namespace

// The former list is remembered and put back by the destructor, so nested scopes must end in
// reverse order, on the thread that made them.
HoldErrorReports::HoldErrorReports(HeldErrors &held) : m_outer(std::exchange(holding, &held)) {}

HoldErrorReports::~HoldErrorReports()
{
    holding = m_outer;
}

// Under another hold the failures move into that list. It must not be `held` itself, which would
// grow while being looped over.
void reportErrors(const HeldErrors &held)
{
    for (const auto &[error, sign] : held)
        reportError(error, sign);
}

void setErrorReporter(ErrorReporter r)
{
    reporter() = std::move(r);
}

void reportError(const platform::DbError &error, ErrorSign sign)
{
    if (holding)
        holding->emplace_back(error, sign);
    else if (reporter())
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
                          "for work.\rRestore the company from a backup with Restore My Data in "
                          "the company list.");
}

platform::DbError DamagedCompany()
{
    return platform::DbError(platform::dberr::Corrupt, DamagedCompanyText());
}

} // namespace data
