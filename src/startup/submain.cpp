/*
 * Upgrades the program settings, then sets the software id and calls the splash callback. An
 * upgrade error ends in an information box and false, whether it is returned or thrown as
 * platform::DbError.
 */
#include "submain.h"

#include "moddatabaseupdate.h"
#include "platform/desktop/desktop.h"

namespace SubMain {

QString &SoftwareId()
{
    static QString id;
    return id;
}

QString &ReleaseId()
{
    static QString id;
    return id;
}

bool Main(const std::function<void()> &showSplash)
{
    try {
        if (const auto error = modDatabaseUpdate::UpgradeCompanyList()) {
            platform::desktop::showInformationError(error->number(), error->description());
            return false;
        }
        SoftwareId() = QStringLiteral("tarvo");
        // Calling an empty std::function would throw std::bad_function_call, so an empty callback
        // is skipped.
        if (showSplash)
            showSplash();
        return true;
    } catch (const platform::DbError &error) {
        platform::desktop::showInformationError(error.number(), error.description());
        return false;
    }
}

} // namespace SubMain
