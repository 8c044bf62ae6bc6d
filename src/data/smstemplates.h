#pragma once

#include "platform/db/database.h"
#include "sms.h"

#include <QList>
#include <QString>
#include <QStringList>

// The SMS store of the company file: the message templates of the screens
// that send SMS, and the three parts of the user's SMS gateway request, all
// in VatJournal. Every call throws platform::DbError on an engine failure;
// a write that touches more than one row runs in one transaction.
namespace smstemplates {

// Tax of the gateway row.
inline constexpr auto GatewayKey = "SMS Setting";

// The screen keys, in the order the template list shows them.
const QStringList &ScreenKeys();
// The field names a template of the key may use, in the order the editor
// offers them (the key's own, then the shared ones); empty for an unknown key.
QStringList FieldsOf(const QString &key);
// A field as it is written into a template: its name in braces.
QString FieldToken(const QString &field);

// How many messages a text of this many characters takes (160 a message).
int MessageCount(qsizetype length);

struct Template
{
    qint64 id = 0;
    QString key;
    QString text;           // Null reads as empty
    bool enabled = false;   // ON2 is exactly 1
    bool isDefault = false; // ON1 is exactly 1
};

// The templates of a key as the template screen lists them: the default
// first, then by id.
QList<Template> TemplatesOf(const platform::Database &db, const QString &key);

// The template an entry screen sends for its key: among the enabled ones,
// the default first, then by id. Only that first template counts, even when
// its text is empty. Empty when the key has no enabled template.
QString EntryTemplate(const platform::Database &db, const QString &key);
// The templates a list screen offers for its key: enabled before disabled,
// the default first, then by id.
QList<Template> PickerTemplates(const platform::Database &db, const QString &key);

// Saves a template's text under its key and returns its id. id 0 adds a new
// template (largest id of the table + 1, disabled, not the default); another
// id rewrites that template's key and text, and fails with 3021 when it is
// gone. makeDefault makes it the one default of its key; without it the
// default flags stay as they were.
qint64 SaveTemplate(platform::Database &db, qint64 id, const QString &key, const QString &text,
                    bool makeDefault);
// Sets the enabled flag of a template; an id of no template changes nothing.
void SetEnabled(platform::Database &db, qint64 id, bool enabled);
void DeleteTemplate(platform::Database &db, qint64 id);

using GatewayParts = data::SmsGateway;
inline GatewayParts ReadGateway(const platform::Database &db)
{
    return data::ReadSmsGateway(db);
}
// Writes the parts into the first gateway row, or adds one.
void SaveGateway(platform::Database &db, const GatewayParts &parts);

} // namespace smstemplates
