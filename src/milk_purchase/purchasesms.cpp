/*
 * Fills the SMS template of a saved milk entry with that entry's own figures. GetSmsTemplate finds
 * the text by its key and hands it to ExpandSmsTemplate, which reads the voucher's Transaction1
 * row and resolves the placeholders through a single lookup function. That function tries the
 * plain column table first and then the two values that need work, the rate per litre and the
 * farmer's mobile number.
 */
#include "purchasesms.h"

#include "data/lookups.h"
#include "data/smsplaceholders.h"
#include "platform/core/numbers.h"
#include "sms/entryfields.h"
#include "sms/savedentrysms.h"

#include <QDate>
#include <QHash>

namespace milk_purchase {

namespace {

// Derived from the row, since it is the line's subtotal over its litres: 480 for 12.5 litres gives
// "38.4". The quotient is not rounded here.
QString ratePerLitre(data::SmsRow &entry)
{
    const QVariant qty = entry.value(QStringLiteral("Qty"));
    const QVariant amount = entry.value(QStringLiteral("Subtotal"));
    // Both columns may be Null, and a zero quantity would divide by zero.
    if (qty.isNull() || amount.isNull() || qty.toDouble() == 0.0)
        return {}; // no litres, no rate per litre
    return numbers::plainNumber(amount.toDouble() / qty.toDouble());
}

} // namespace

QString GetSmsTemplate(const platform::Database &db, const QString &key, qint64 voucherId,
                       qint64 userId, const QDateTime &now)
{
    // The expansion is passed as a callback, so the choice of template stays in
    // sms::FilledEntryTemplate and this function adds only the milk entry's values.
    return sms::FilledEntryTemplate(db, key, [&](const QString &text) {
        return ExpandSmsTemplate(db, text, voucherId, userId, now);
    });
}

QString ExpandSmsTemplate(const platform::Database &db, const QString &text, qint64 voucherId,
                          qint64 userId, const QDateTime &now)
{
    // Placeholders that are the milk line's own columns, written plain, and
    // the money among them, rounded to the paisa.
    static const sms::EntryFields fields{
        {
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
            {QStringLiteral("Added Water"), QStringLiteral("OT1")},
        },
        {
            {QStringLiteral("FAT Amt"), QStringLiteral("FATAmt")},
            {QStringLiteral("SNF Amt"), QStringLiteral("SNFAmt")},
            {QStringLiteral("Total Amt"), QStringLiteral("Subtotal")},
        }};
    // One row object serves the whole text, because the lookup below captures it by reference.
    data::SmsRow entry(db, QStringLiteral("SELECT * FROM Transaction1 WHERE VoucherID = ?"),
                       {voucherId});
    // The two kinds of "nothing" differ here: an empty string means the placeholder is known but
    // has no value, while nullopt means the name is not one of the entry's.
    const auto valueOf = [&](const QString &name) -> std::optional<QString> {
        if (std::optional<QString> value = sms::EntryFieldValue(db, entry, fields, name))
            return value;
        if (name == QLatin1String("Rate_Per_Ltr"))
            return ratePerLitre(entry);
        // The number belongs to the farmer's account and not to the milk line, so it takes a
        // second lookup through AccountID. A line without an account gives empty text.
        if (name == QLatin1String("Mobile")) {
            const QVariant account = entry.value(QStringLiteral("AccountID"));
            return account.isNull() ? QString()
                                    : modVoucherModify::AccountField(db, account.toLongLong(),
                                                                     QStringLiteral("Mobile"))
                                          .toString();
        }
        return std::nullopt;
    };
    return data::ExpandSmsText(db, text, valueOf, userId, now);
}

} // namespace milk_purchase
