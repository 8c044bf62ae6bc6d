#include "itemsms.h"

#include "data/session.h"
#include "data/smsplaceholders.h"
#include "data/smstemplates.h"
#include "platform/db/recordset.h"
#include "sms/savedentrysms.h"

#include <QHash>

namespace stock {

namespace {

QString templateKey(ItemKind kind)
{
    return QLatin1String(ProfileOf(kind).entry().smsKey);
}

QString dateText(const QVariant &value)
{
    const QDate date = platform::dateOf(value);
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : platform::textOf(value);
}

} // namespace

QString GetSmsTemplate(const platform::Database &db, ItemKind kind, qint64 voucherId, qint64 userId,
                       const QDateTime &now)
{
    return sms::FilledEntryTemplate(db, templateKey(kind), [&](const QString &text) {
        return ExpandSmsTemplate(db, kind, text, voucherId, userId, now);
    });
}

QString ExpandSmsTemplate(const platform::Database &db, ItemKind kind, const QString &text,
                          qint64 voucherId, qint64 userId, const QDateTime &now)
{
    // The placeholders that are one column of the entry's item line.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("Shift"), QStringLiteral("Shift")},
        {QStringLiteral("Entry No."), QStringLiteral("VchNo")},
        {QStringLiteral("Code"), QStringLiteral("PartyCode")},
        {QStringLiteral("Farmer Name"), QStringLiteral("AccountName")},
        {QStringLiteral("Mobile"), QStringLiteral("Mobile")},
        {QStringLiteral("Item Name"), QStringLiteral("ItemName")},
        {QStringLiteral("Remarks"), QStringLiteral("ShortNarration")},
        {QStringLiteral("Qty"), QStringLiteral("Qty")},
        {QStringLiteral("Rate"), QStringLiteral("Price")},
    };
    static const QHash<QString, QString> amounts = {
        {QStringLiteral("Amount"), QStringLiteral("Subtotal")},
    };
    // The template editor offers these names for the key; no other name of
    // the line is filled.
    const QStringList fields = smstemplates::FieldsOf(templateKey(kind));
    data::SmsRow line(
        db,
        QStringLiteral("SELECT t.\"Date\", t.Shift, t.VchNo, t.PartyCode, t.AccountName, "
                       "t.ItemName, t.ShortNarration, t.Qty, t.Price, t.Subtotal, t.AccountID, "
                       "a.Mobile FROM \"Transaction\" t LEFT JOIN Account a ON a.AccountID = "
                       "t.AccountID WHERE t.rowid = (SELECT MIN(rowid) FROM \"Transaction\" "
                       "WHERE VoucherID = ?)"),
        {voucherId});
    const auto valueOf = [&](const QString &name) -> std::optional<QString> {
        if (!fields.contains(name))
            return std::nullopt;
        if (std::optional<QString> value = line.column(columns, name, platform::textOf))
            return value;
        if (std::optional<QString> value = line.column(amounts, name, data::AmountText))
            return value;
        if (name == QLatin1String("Date"))
            return dateText(line.value(QStringLiteral("Date")));
        if (name == QLatin1String("Current Ledger Balance"))
            return sms::LedgerBalanceText(db, line.value(QStringLiteral("AccountID")));
        return std::nullopt;
    };
    return data::ExpandSmsText(db, text, valueOf, userId, now);
}

QString SendEntrySms(const data::Session &session, ItemKind kind, qint64 voucherId)
{
    const platform::Database &db = session.company();
    const qint64 userId = session.user().id;
    return sms::SendSavedEntrySms(
        db, voucherId,
        [&db, kind, voucherId, userId] { return GetSmsTemplate(db, kind, voucherId, userId); },
        data::EntrySmsRoute::Direct);
}

} // namespace stock
