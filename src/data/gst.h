#pragma once

#include <QString>

namespace modVoucherModify {

// The two-character GST code of an Indian state or union territory, "" when
// the name is unknown. The name is compared in capitals, exactly as the
// register spells it (no trimming, no other spellings).
QString GstStateCode(const QString &name);

} // namespace modVoucherModify
