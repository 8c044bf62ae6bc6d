#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace data {
class Session;
}

// The settings screen's save, apart from its widgets: what it refuses to
// store, the row written in one transaction, then the language pack's
// active language.
namespace settings {

// The columns that step the rate chart's axes; a step of 0 or less would
// never reach the axis's end.
const QStringList &AxisIntervalColumns();

// The first axis interval of the values that is 0 or less (its column), or
// an empty text when every interval given is above 0.
QString RefusedInterval(const QVariantMap &values);

// Stores the values in the open company's Options row through the session
// (one transaction, the session's settings read again), and only then, when
// the program folder has a language pack, makes languageId the one active
// language (0: none), in one transaction of the pack. Throws
// platform::DbError; a failed row store changes no language flag.
void SaveSettings(data::Session &session, const QVariantMap &values, qint64 languageId);

} // namespace settings
