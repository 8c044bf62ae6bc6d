#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace data {
class Session;
}

// The settings screen's save, apart from its widgets: what it refuses to
// store, the row written in one transaction, then the language pack's
// active language; and the pack's languages it offers.
namespace settings {

// The first value given that is 0 or less where the settings catalogue
// wants it above 0 (its column), or an empty text when there is none: a
// step of 0 or less would never reach the rate chart axis's end.
QString RefusedInterval(const QVariantMap &values);

// Stores the values in the open company's Options row through the session
// (one transaction, the session's settings read again), and only then, when
// the program folder has a language pack, makes languageId the one active
// language (0: none), in one transaction of the pack. Throws
// platform::DbError; a failed row store changes no language flag.
void SaveSettings(data::Session &session, const QVariantMap &values, qint64 languageId);

// The languages of the program folder's language pack, by id, those with a
// name; and the id of the active one (invalid when none is).
struct PackLanguages
{
    QList<std::pair<QVariant, QString>> languages; // id, name
    QVariant active;
};
// Nothing when the program folder has no pack that opens. Throws
// platform::DbError.
std::optional<PackLanguages> ReadPackLanguages();

} // namespace settings
