/*
 * Replaces the braced names in a message text with their values. ExpandSmsText runs the scanner
 * ExpandBracedTokens with a lookup that asks the caller's row source first and the shared names
 * second. SmsRow serves such row sources: it runs its query at the first request and answers the
 * later ones from memory.
 */
#include "smsplaceholders.h"

#include "companyrecord.h"
#include "session.h"

#include "platform/core/numbers.h"

#include <QLocale>

namespace data {

namespace {

// No row and a Null both give empty text, so a known name with missing data vanishes from the
// message instead of staying there in braces.
QString firstText(const platform::Database &db, const QString &sql, const QVariantList &values)
{
    const platform::RecordSet rs = data::openRecordset(db, sql, values);
    return rs.isEmpty() ? QString() : rs.value(0).toString();
}

// Names are compared exactly, letter case included. A name listed in SharedSmsFields but not
// handled here would stay in the message with its braces.
std::optional<QString> sharedValue(const platform::Database &db, const QString &name, qint64 userId,
                                   const QDateTime &now)
{
    if (name == QLatin1String("Name of Company"))
        return data::CompanyRecord::read(db).name();
    if (name == QLatin1String("User Name"))
        return firstText(db, QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"),
                         {userId});
    if (name == QLatin1String("Current Date"))
        return now.date().toString(QStringLiteral("dd-MM-yyyy"));
    // With AP the hours run to 12, so 15:04:05 becomes "03:04:05 PM"; the C locale keeps the AM/PM
    // mark independent of the user's language.
    if (name == QLatin1String("Current Time"))
        return QLocale::c().toString(now.time(), QStringLiteral("hh:mm:ss AP"));
    if (name == QLatin1String(LineBreakField))
        return QStringLiteral("\n");
    return std::nullopt;
}

} // namespace

const QStringList &SharedSmsFields()
{
    static const QStringList fields = {QStringLiteral("Name of Company"),
                                       QStringLiteral("User Name"), QStringLiteral("Current Date"),
                                       QStringLiteral("Current Time"),
                                       QLatin1String(LineBreakField)};
    return fields;
}

QString AmountText(const QVariant &value)
{
    // Tested before the type, since a Null of a number type would convert to 0 and show as an
    // amount.
    if (value.isNull())
        return {};
    // The stored type decides, not the look of the value: the number 1250 is formatted, the text
    // "1250" is passed on unchanged.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return numbers::plainAmount(value.toDouble());
    default:
        return value.toString(); // a text stays as stored
    }
}

QString ExpandBracedTokens(const QString &text, const PlaceholderValue &valueOf)
{
    QString result;
    result.reserve(text.size());
    // Everything before this position is already in the result.
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        const qsizetype nextOpen = text.indexOf(QLatin1Char('{'), open + 1);
        result += QStringView(text).mid(at, open - at);
        // For "{a{Name}" with the value X, open is 0, nextOpen 2 and close 7. The first brace is
        // copied and the scan goes on at 1, which copies "a", replaces "{Name}" and gives "{aX".
        if (nextOpen >= 0 && nextOpen < close) {
            // "{a{Name}": the first brace opens nothing.
            result += QLatin1Char('{');
            at = open + 1;
            continue;
        }
        const QString name = text.mid(open + 1, close - open - 1);
        // "{}" is never looked up and is copied as it stands, like an unknown name.
        const std::optional<QString> value = name.isEmpty() ? std::nullopt : valueOf(name);
        result += value ? *value : QStringView(text).mid(open, close - open + 1).toString();
        at = close + 1;
    }
    result += QStringView(text).mid(at);
    return result;
}

QString ExpandSmsText(const platform::Database &db, const QString &text,
                      const PlaceholderValue &rowSource, qint64 userId, const QDateTime &now)
{
    return ExpandBracedTokens(text, [&](const QString &name) -> std::optional<QString> {
        // Asked first, so a name of the row source hides a shared one spelled the same.
        if (std::optional<QString> value = rowSource(name))
            return value;
        return sharedValue(db, name, userId, now);
    });
}

SmsRow::SmsRow(const platform::Database &db, const QString &sql, const QVariantList &values)
    : m_db(db), m_sql(sql), m_values(values)
{
}

bool SmsRow::exists()
{
    load();
    return !m_row.isEmpty();
}

QVariant SmsRow::value(const QString &column)
{
    load();
    return m_row.value(column.toLower());
}

std::optional<QString> SmsRow::column(const QHash<QString, QString> &names, const QString &name,
                                      QString (*text)(const QVariant &))
{
    const auto it = names.constFind(name);
    if (it == names.cend())
        return std::nullopt;
    // A mapped name always gets a value, even when the row is missing: the converter then receives
    // a Null. Only an unmapped name is left for the next lookup.
    return text(value(*it));
}

void SmsRow::load()
{
    if (m_loaded)
        return;
    // Set before the query, so a row that is not there is looked for only once; after a query that
    // throws, later calls also find an empty row.
    m_loaded = true;
    const platform::RecordSet rs = data::openRecordset(m_db, m_sql, m_values);
    if (rs.isEmpty())
        return;
    // Keys are lower-cased to match value(). If two columns differ only in case, the later one
    // wins.
    for (int i = 0; i < rs.fields().size(); ++i)
        m_row.insert(rs.fields().at(i).toLower(), rs.value(i));
}

} // namespace data
