#include "farmersms.h"

#include "balances.h"
#include "session.h"
#include "smsplaceholders.h"

#include <QHash>

#include <cmath>

namespace modVoucherModify {

namespace {

// A stored number in its plain form: no thousands separators, no trailing
// zeros, at most 15 significant digits ("12", "12.5", "-250.25").
QString plainNumber(double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return QStringLiteral("0");
    return QString::number(x, 'g', 15);
}

QString numberText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString(); // a text stored in a number column stays as it is
    }
}

// The farmer's own row: the columns the placeholders read.
SmsRow farmerRow(const platform::Database &db, qint64 accountId)
{
    return SmsRow(db,
                  QStringLiteral("SELECT AccountName, PartyCode, OPBal, DC, Address, City, ON5, "
                                 "Mobile, ON1, OT1, ON2, OT2, OT5, OT11, OT12, OT13, OT16 "
                                 "FROM Account WHERE AccountID = ?"),
                  {accountId});
}

QString plainText(const QVariant &value)
{
    return value.toString();
}

QString balanceText(const platform::Database &db, SmsRow &farmer, qint64 accountId)
{
    if (!farmer.exists())
        return {};
    // The balance routine shows its own box when the file fails.
    const std::optional<double> balance = AccountBalance(db, accountId);
    if (!balance)
        return {};
    return plainNumber(*balance) +
           (*balance >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

} // namespace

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
    SmsRow farmer = farmerRow(db, accountId);
    const auto valueOf = [&](const QString &name) -> std::optional<QString> {
        if (std::optional<QString> value = farmer.column(columns, name, plainText))
            return value;
        if (std::optional<QString> number = farmer.column(numbers, name, numberText))
            return number;
        if (name == QLatin1String("Dr. / Cr."))
            return farmer.value(QStringLiteral("DC")).toString() + QStringLiteral("r.");
        if (name == QLatin1String("BM Rate"))
            return numberText(farmer.value(QStringLiteral("ON1"))) + QStringLiteral("/- ") +
                   farmer.value(QStringLiteral("OT1")).toString();
        if (name == QLatin1String("CM Rate"))
            return numberText(farmer.value(QStringLiteral("ON2"))) + QStringLiteral("/- ") +
                   farmer.value(QStringLiteral("OT2")).toString();
        if (name == QLatin1String("Current Ledger Balance"))
            return balanceText(db, farmer, accountId);
        return std::nullopt;
    };
    return ExpandSmsText(db, text, valueOf, userId, now);
}

QString ExpandFarmerSmsTemplate(const data::Session &session, const QString &text, qint64 accountId)
{
    return ExpandFarmerSmsTemplate(session.company(), text, accountId, session.user().id);
}

} // namespace modVoucherModify
