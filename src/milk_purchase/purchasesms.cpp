#include "purchasesms.h"

#include "data/balances.h"
#include "data/farmersms.h"
#include "data/lookups.h"
#include "data/session.h"
#include "data/smstemplates.h"
#include "platform/core/numbers.h"

#include <QDate>
#include <QHash>
#include <QLocale>

namespace milk_purchase {

namespace {

QString plain(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return numbers::plainNumber(value.toDouble());
    default:
        return value.toString(); // a text stays as stored
    }
}

QString dateText(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QDate date = value.typeId() == QMetaType::QDate
                           ? value.toDate()
                           : QDate::fromString(value.toString().left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : value.toString();
}

// The entry's milk line, read once when the first placeholder needs it.
class EntryRow
{
public:
    EntryRow(const platform::Database &db, qint64 voucherId) : m_db(db), m_id(voucherId) {}

    QVariant value(const QString &column)
    {
        if (!m_loaded) {
            m_loaded = true;
            const platform::RecordSet rs = data::openRecordset(
                m_db, QStringLiteral("SELECT * FROM Transaction1 WHERE VoucherID = ?"), {m_id});
            if (!rs.isEmpty()) {
                for (int i = 0; i < rs.fields().size(); ++i)
                    m_row.insert(rs.fields().at(i).toLower(), rs.value(i));
            }
        }
        return m_row.value(column.toLower());
    }

private:
    const platform::Database &m_db;
    qint64 m_id;
    bool m_loaded = false;
    QHash<QString, QVariant> m_row;
};

QString ratePerLitre(EntryRow &entry)
{
    const QVariant qty = entry.value(QStringLiteral("Qty"));
    const QVariant amount = entry.value(QStringLiteral("Subtotal"));
    if (qty.isNull() || amount.isNull() || qty.toDouble() == 0.0)
        return {}; // no litres, no rate per litre
    return numbers::plainNumber(amount.toDouble() / qty.toDouble());
}

QString balanceText(const platform::Database &db, EntryRow &entry)
{
    const QVariant account = entry.value(QStringLiteral("AccountID"));
    if (account.isNull())
        return {};
    const std::optional<double> balance =
        modVoucherModify::AccountBalance(db, account.toLongLong());
    return balance ? numbers::plainNumber(*balance) : QString();
}

QString firstText(const platform::Database &db, const QString &sql, const QVariantList &values)
{
    const platform::RecordSet rs = data::openRecordset(db, sql, values);
    return rs.isEmpty() ? QString() : rs.value(0).toString();
}

} // namespace

QString GetSmsTemplate(const platform::Database &db, const QString &key, qint64 voucherId,
                       qint64 userId, const QDateTime &now)
{
    const QString text = smstemplates::EntryTemplate(db, key);
    if (text.isEmpty())
        return {};
    return ExpandSmsTemplate(db, text, voucherId, userId, now);
}

QString ExpandSmsTemplate(const platform::Database &db, const QString &text, qint64 voucherId,
                          qint64 userId, const QDateTime &now)
{
    // Placeholders that are the milk line's own columns, written plain.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("Shift"), QStringLiteral("Shift")},
        {QStringLiteral("Entry No."), QStringLiteral("VchNo")},
        {QStringLiteral("Code"), QStringLiteral("PartyCode")},
        {QStringLiteral("Farmer Name"), QStringLiteral("AccountName")},
        {QStringLiteral("Ltr."), QStringLiteral("Qty")},
        {QStringLiteral("Fat%"), QStringLiteral("FatPercentage")},
        {QStringLiteral("SNF%"), QStringLiteral("SNFPercentage")},
        {QStringLiteral("CLR%"), QStringLiteral("CLRPercentage")},
        {QStringLiteral("Rate"), QStringLiteral("MilkRate")},
        {QStringLiteral("Milk Type"), QStringLiteral("milktype")},
        {QStringLiteral("FAT Kg"), QStringLiteral("FatKG")},
        {QStringLiteral("SNF Kg"), QStringLiteral("SNFKg")},
        {QStringLiteral("Fat Rate"), QStringLiteral("FatRate")},
        {QStringLiteral("SNF Rate"), QStringLiteral("SNFRate")},
        {QStringLiteral("FAT Amt"), QStringLiteral("FATAmt")},
        {QStringLiteral("SNF Amt"), QStringLiteral("SNFAmt")},
        {QStringLiteral("Total Amt"), QStringLiteral("Subtotal")},
        {QStringLiteral("Added Water"), QStringLiteral("OT1")},
    };
    EntryRow entry(db, voucherId);
    const auto valueOf = [&](const QString &name) -> std::optional<QString> {
        if (const auto it = columns.constFind(name); it != columns.cend())
            return plain(entry.value(*it));
        if (name == QLatin1String("Date"))
            return dateText(entry.value(QStringLiteral("Date")));
        if (name == QLatin1String("Rate_Per_Ltr"))
            return ratePerLitre(entry);
        if (name == QLatin1String("Mobile")) {
            const QVariant account = entry.value(QStringLiteral("AccountID"));
            return account.isNull() ? QString()
                                    : modVoucherModify::AccountField(db, account.toLongLong(),
                                                                     QStringLiteral("Mobile"))
                                          .toString();
        }
        if (name == QLatin1String("Current Ledger Balance"))
            return balanceText(db, entry);
        if (name == QLatin1String("Name of Company"))
            return firstText(db, QStringLiteral("SELECT CompanyName FROM Company LIMIT 1"), {});
        if (name == QLatin1String("User Name"))
            return firstText(db, QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"),
                             {userId});
        if (name == QLatin1String("Current Date"))
            return now.date().toString(QStringLiteral("dd-MM-yyyy"));
        if (name == QLatin1String("Current Time"))
            return QLocale::c().toString(now.time(), QStringLiteral("hh:mm:ss AP"));
        if (name == QLatin1String(smstemplates::LineBreakField))
            return QStringLiteral("\n");
        return std::nullopt;
    };
    return modVoucherModify::ExpandBracedTokens(text, valueOf);
}

} // namespace milk_purchase
