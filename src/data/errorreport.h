#pragma once

#include "platform/db/dberror.h"

#include <functional>
#include <utility>
#include <vector>

// Routines of the data layer that go on without their result when the engine
// fails (a balance that cannot be read, a file that does not open) hand the
// failure up here; they never show a box themselves. The screen layer
// installs how a failure reaches the clerk (the numbered box) when the
// program starts.
namespace data {

// How the failure is shown: the plain numbered box, or the same with the
// information sign.
enum class ErrorSign
{
    None,
    Information,
};

using ErrorReporter = std::function<void(const platform::DbError &error, ErrorSign sign)>;

// Installs the reporter; an empty one puts the failures in the log only.
void setErrorReporter(ErrorReporter reporter);
void reportError(const platform::DbError &error, ErrorSign sign = ErrorSign::None);

// Failures kept to be reported later, in the order they came.
using HeldErrors = std::vector<std::pair<platform::DbError, ErrorSign>>;

// While one lives, the failures reported on its thread go into `held`
// instead of reaching the clerk: work on a worker thread, which must show no
// box, keeps them so that the window's thread reports them once the work is
// done. Scopes nest; the innermost keeps.
class HoldErrorReports
{
public:
    explicit HoldErrorReports(HeldErrors &held);
    ~HoldErrorReports();
    HoldErrorReports(const HoldErrorReports &) = delete;
    HoldErrorReports &operator=(const HoldErrorReports &) = delete;

private:
    HeldErrors *m_outer;
};

// Reports the held failures, in their order, on the calling thread.
void reportErrors(const HeldErrors &held);

// Did the engine find the data file damaged (malformed, not a database)?
bool IsDamagedFile(const platform::DbError &error);
// The clerk's message for a company whose data file is damaged: it is not
// worked in, and says the two ways back.
QString DamagedCompanyText();
// The damage found in a company data file, as an error with that message.
platform::DbError DamagedCompany();

} // namespace data
