#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// Filling the placeholders of an SMS text. A placeholder is a name between
// braces ("{Farmer Name}"). The text is read once from left to right: each
// braced name that is known is replaced by its own value, which is put in as
// it stands and never read again for placeholders; a name that is not known
// stays as it was, braces included; every character outside a placeholder,
// a lone "{" or "}" too, stays as typed.
//
// Every kind of SMS (farmer, milk entry, ...) fills the names of its own row
// through a row source; the names every template offers are filled here.
namespace data {

// The field that stands for a line break in a template.
inline constexpr auto LineBreakField = "<Enter>";

// The names every template offers, in the order the template editor lists
// them after the kind's own: "Name of Company", "User Name", "Current Date",
// "Current Time" and the line break.
const QStringList &SharedSmsFields();

// The value of a placeholder name, or no value when the name is not known.
using PlaceholderValue = std::function<std::optional<QString>(const QString &name)>;

// A stored money value (an amount, a balance) as a message shows it: a
// number rounded to the paisa and written plain (numbers::plainAmount), a
// text as stored, a Null as the empty text.
QString AmountText(const QVariant &value);

// The text with its braced tokens replaced as described above. A token is a
// "{", then at least one character that is neither "{" nor "}", then "}".
QString ExpandBracedTokens(const QString &text, const PlaceholderValue &valueOf);

// The text filled for one row: each name the row source knows gets its
// value, then the shared names: the company file's company name, the name
// of the user with userId, now as "dd-MM-yyyy" and "hh:mm:ss AM", and the
// line break. A missing company row or user gives the empty text. Reads db
// only for names the text holds; an engine failure throws platform::DbError.
QString ExpandSmsText(const platform::Database &db, const QString &text,
                      const PlaceholderValue &rowSource, qint64 userId, const QDateTime &now);

// The stored row a row source fills from, read once when the first
// placeholder needs it. Columns are matched without regard to letter case;
// a missing row or column reads Null.
class SmsRow
{
public:
    SmsRow(const platform::Database &db, const QString &sql, const QVariantList &values);

    bool exists();
    QVariant value(const QString &column);
    // A placeholder whose value is one column: the column's value through
    // `text` when `names` maps the name to a column, else no value.
    std::optional<QString> column(const QHash<QString, QString> &names, const QString &name,
                                  QString (*text)(const QVariant &));

private:
    void load();

    platform::Database m_db;
    QString m_sql;
    QVariantList m_values;
    bool m_loaded = false;
    QHash<QString, QVariant> m_row;
};

} // namespace data
