/*
 * Fills the SMS template of an item entry with the entry's values and hands it to the sender.
 * SendEntrySms passes on a function that builds the text through GetSmsTemplate, which finds the
 * kind's template and has ExpandSmsTemplate replace its placeholders. The kind chooses the
 * template key and the names allowed; the row is found by the voucher id alone.
 */
#include "itemsms.h"

#include "data/session.h"
#include "data/smsplaceholders.h"
#include "data/smstemplates.h"
#include "sms/entryfields.h"
#include "sms/savedentrysms.h"

#include <QHash>

namespace stock {

namespace {

QString templateKey(ItemKind kind)
{
    return QLatin1String(ProfileOf(kind).entry().smsKey);
}

} // namespace

QString GetSmsTemplate(const platform::Database &db, ItemKind kind, qint64 voucherId, qint64 userId,
                       const QDateTime &now)
{
    // The lambda refers to the parameters of this call, so it must not be kept beyond it.
    return sms::FilledEntryTemplate(db, templateKey(kind), [&](const QString &text) {
        return ExpandSmsTemplate(db, kind, text, voucherId, userId, now);
    });
}

QString ExpandSmsTemplate(const platform::Database &db, ItemKind kind, const QString &text,
                          qint64 voucherId, qint64 userId, const QDateTime &now)
{
    // The placeholders that are one column of the entry's item line.
    static const sms::EntryFields lineFields{
        {{QStringLiteral("Shift"), QStringLiteral("Shift")},
         {QStringLiteral("Entry No."), QStringLiteral("VchNo")},
         {QStringLiteral("Code"), QStringLiteral("PartyCode")},
         {QStringLiteral("Farmer Name"), QStringLiteral("AccountName")},
         {QStringLiteral("Mobile"), QStringLiteral("Mobile")},
         {QStringLiteral("Item Name"), QStringLiteral("ItemName")},
         {QStringLiteral("Remarks"), QStringLiteral("ShortNarration")},
         {QStringLiteral("Qty"), QStringLiteral("Qty")},
         {QStringLiteral("Rate"), QStringLiteral("Price")}},
        {{QStringLiteral("Amount"), QStringLiteral("Subtotal")}}};
    // The template editor offers these names for the key; no other name of
    // the line is filled.
    const QStringList fields = smstemplates::FieldsOf(templateKey(kind));
    // MIN(rowid) takes the entry's first item line. The left join keeps that line when its account
    // is gone, with Mobile Null. Date and AccountID are not in the table above but travel in the
    // row given to EntryFieldValue.
    data::SmsRow line(
        db,
        QStringLiteral("SELECT t.\"Date\", t.Shift, t.VchNo, t.PartyCode, t.AccountName, "
                       "t.ItemName, t.ShortNarration, t.Qty, t.Price, t.Subtotal, t.AccountID, "
                       "a.Mobile FROM \"Transaction\" t LEFT JOIN Account a ON a.AccountID = "
                       "t.AccountID WHERE t.rowid = (SELECT MIN(rowid) FROM \"Transaction\" "
                       "WHERE VoucherID = ?)"),
        {voucherId});
    const auto valueOf = [&](const QString &name) -> std::optional<QString> {
        // nullopt means the name is not one of the line's, which differs from an empty value: an
        // empty value replaces the token with nothing.
        if (!fields.contains(name))
            return std::nullopt;
        return sms::EntryFieldValue(db, line, lineFields, name);
    };
    return data::ExpandSmsText(db, text, valueOf, userId, now);
}

QString SendEntrySms(const data::Session &session, ItemKind kind, qint64 voucherId)
{
    const platform::Database &db = session.company();
    const qint64 userId = session.user().id;
    // No time is passed, so the clock in the text is read when the function runs, not when it is
    // handed over.
    return sms::SendSavedEntrySms(
        db, voucherId,
        [&db, kind, voucherId, userId] { return GetSmsTemplate(db, kind, voucherId, userId); },
        data::EntrySmsRoute::Direct);
}

} // namespace stock
