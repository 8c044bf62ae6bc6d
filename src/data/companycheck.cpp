/*
 * Three checks build on one another: a read-only look for the essential tables, that same look
 * behind the engine's integrity check, and a refusal that turns a failed result into an exception
 * but lets a file that merely cannot be opened pass.
 */
#include "companycheck.h"

#include "errorreport.h"
#include "schema.h"

#include "platform/db/database.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace data {

bool HoldsCompanyEssentials(const QString &path)
{
    try {
        platform::Database look =
            platform::Database::open(path, platform::Database::Mode::ReadOnly);
        const bool whole = schema::holdsCompanyEssentials(look);
        look.close();
        return whole;
    } catch (const platform::DbError &) {
        return false;
    }
}

bool CompanyFileSound(const QString &path, const platform::Progress &progress)
{
    return platform::integrityCheckPasses(path, progress) && HoldsCompanyEssentials(path);
}

void RefuseDamagedCompanyFile(const QString &path, const platform::Progress &progress)
{
    // The check reads only; it leaves no log beside a file that had none.
    const bool logThere = QFileInfo::exists(path + QStringLiteral("-wal"));
    // Declared before the connection below, so it runs after that one is gone, on return and throw
    // alike.
    const auto tidy = qScopeGuard([&] {
        if (!logThere)
            platform::removeReaderSideFiles(path);
    });
    try {
        platform::Database look =
            platform::Database::open(path, platform::Database::Mode::ReadOnly);
        look.close();
    } catch (const platform::DbError &error) {
        // A damage error falls through to the full check, which gives the verdict.
        if (!IsDamagedFile(error))
            return;
    }
    if (!CompanyFileSound(path, progress))
        throw DamagedCompany();
}

} // namespace data
