#include "farmersms.h"

#include "balances.h"
#include "session.h"

#include "platform/core/numbers.h"

#include <QHash>
#include <QLocale>

namespace modVoucherModify {

namespace {

QString numberText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numbers::plainNumber(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString(); // a text stored in a number column stays as it is
    }
}

// The farmer's row, read once when the first placeholder needs it.
class FarmerRow
{
public:
    FarmerRow(const platform::Database &db, qint64 accountId) : m_db(db), m_id(accountId) {}

    bool exists()
    {
        load();
        return !m_row.isEmpty();
    }
    QVariant value(const QString &column)
    {
        load();
        return m_row.isEmpty() ? QVariant() : m_row.value(column);
    }
    QString text(const QString &column) { return value(column).toString(); }
    QString number(const QString &column) { return numberText(value(column)); }

private:
    void load()
    {
        if (m_loaded)
            return;
        m_loaded = true;
        const platform::RecordSet rs = m_db.query(
            QStringLiteral("SELECT AccountName, PartyCode, OPBal, DC, Address, City, ON5, "
                           "Mobile, ON1, OT1, ON2, OT2, OT5, OT11, OT12, OT13, OT16 "
                           "FROM Account WHERE AccountID = ?"),
            {m_id});
        if (rs.isEmpty())
            return;
        for (int i = 0; i < rs.fields().size(); ++i)
            m_row.insert(rs.fields().at(i), rs.value(i));
    }

    const platform::Database &m_db;
    qint64 m_id;
    bool m_loaded = false;
    QHash<QString, QVariant> m_row;
};

QString balanceText(const platform::Database &db, FarmerRow &farmer, qint64 accountId)
{
    if (!farmer.exists())
        return {};
    // The balance routine shows its own box when the file fails.
    const std::optional<double> balance = AccountBalance(db, accountId);
    if (!balance)
        return {};
    return numbers::plainNumber(*balance) +
           (*balance >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

QString firstText(const platform::Database &db, const QString &sql, const QVariantList &values)
{
    const QVariant value = db.scalar(sql, values);
    return value.isValid() ? value.toString() : QString();
}

} // namespace

QString ExpandBracedTokens(const QString &text, const PlaceholderValue &valueOf)
{
    QString result;
    result.reserve(text.size());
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
        if (nextOpen >= 0 && nextOpen < close) {
            // "{a{Name}": the first brace opens nothing.
            result += QLatin1Char('{');
            at = open + 1;
            continue;
        }
        const QString name = text.mid(open + 1, close - open - 1);
        const std::optional<QString> value = name.isEmpty() ? std::nullopt : valueOf(name);
        result += value ? *value : QStringView(text).mid(open, close - open + 1).toString();
        at = close + 1;
    }
    result += QStringView(text).mid(at);
    return result;
}

QString ExpandFarmerSmsTemplate(const platform::Database &db, const QString &text, qint64 accountId,
                                qint64 userId, const QDateTime &now)
{
    static const QHash<QString, QString> columns = {
        {QStringLiteral("Farmer Name"), QStringLiteral("AccountName")},
        {QStringLiteral("Address"), QStringLiteral("Address")},
        {QStringLiteral("City"), QStringLiteral("City")},
        {QStringLiteral("Mobile"), QStringLiteral("Mobile")},
        {QStringLiteral("Gender"), QStringLiteral("OT5")},
        {QStringLiteral("Caste"), QStringLiteral("OT11")},
        {QStringLiteral("Bank Name"), QStringLiteral("OT12")},
        {QStringLiteral("Bank Account No."), QStringLiteral("OT13")},
        {QStringLiteral("ID Card No."), QStringLiteral("OT16")},
    };
    static const QHash<QString, QString> numbers = {
        {QStringLiteral("Code"), QStringLiteral("PartyCode")},
        {QStringLiteral("Opening Balance"), QStringLiteral("OPBal")},
        {QStringLiteral("Age"), QStringLiteral("ON5")},
    };
    FarmerRow farmer(db, accountId);
    const auto valueOf = [&](const QString &name) -> std::optional<QString> {
        if (const auto it = columns.constFind(name); it != columns.cend())
            return farmer.text(*it);
        if (const auto it = numbers.constFind(name); it != numbers.cend())
            return farmer.number(*it);
        if (name == QLatin1String("Dr. / Cr."))
            return farmer.text(QStringLiteral("DC")) + QStringLiteral("r.");
        if (name == QLatin1String("BM Rate"))
            return farmer.number(QStringLiteral("ON1")) + QStringLiteral("/- ") +
                   farmer.text(QStringLiteral("OT1"));
        if (name == QLatin1String("CM Rate"))
            return farmer.number(QStringLiteral("ON2")) + QStringLiteral("/- ") +
                   farmer.text(QStringLiteral("OT2"));
        if (name == QLatin1String("Current Ledger Balance"))
            return balanceText(db, farmer, accountId);
        if (name == QLatin1String("Name of Company"))
            return firstText(db, QStringLiteral("SELECT CompanyName FROM Company LIMIT 1"), {});
        if (name == QLatin1String("User Name"))
            return firstText(db, QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"),
                             {userId});
        if (name == QLatin1String("Current Date"))
            return now.date().toString(QStringLiteral("dd-MM-yyyy"));
        if (name == QLatin1String("Current Time"))
            return QLocale::c().toString(now.time(), QStringLiteral("hh:mm:ss AP"));
        if (name == QLatin1String("<Enter>"))
            return QStringLiteral("\n");
        return std::nullopt;
    };
    return ExpandBracedTokens(text, valueOf);
}

QString ExpandFarmerSmsTemplate(const data::Session &session, const QString &text, qint64 accountId)
{
    return ExpandFarmerSmsTemplate(session.company(), text, accountId, session.user().id);
}

} // namespace modVoucherModify
