#pragma once

#include <QString>

namespace shell {

// Values of the program folder's settings file that the shell reads: the
// release service's address, the installation's release group, the
// vendor's feedback address.
QString Setting(const QString &key, const QString &fallback = {});

inline constexpr auto ReleaseServiceKey = "Release/ServiceAddress";
inline constexpr auto ReleaseGroupKey = "Release/Group";
inline constexpr auto FeedbackAddressKey = "Vendor/FeedbackAddress";

} // namespace shell
