#pragma once

#include "platform/db/recordset.h"

#include <QString>

namespace shell {

// Values of the program folder's settings file that the shell reads: the
// release service's address, the installation's release group, the
// vendor's feedback address.
QString Setting(const QString &key, const QString &fallback = {});

inline constexpr auto ReleaseServiceKey = "Release/ServiceAddress";
inline constexpr auto ReleaseGroupKey = "Release/Group";
inline constexpr auto FeedbackAddressKey = "Vendor/FeedbackAddress";

// The package file's Develop row (the splash picture); empty when it has
// none. Throws DbError.
platform::RecordSet PackageDevelopRow();

} // namespace shell
