/*
 * Composes and sends the party's message for a saved voucher. SendEntrySms hands the sender a
 * callback; that runs GetSmsTemplate, which finds the template by the kind's key and passes its
 * text to ExpandSmsTemplate for filling from the voucher's rows.
 */
#include "cashsms.h"

#include "cashkinds.h"

#include "data/session.h"
#include "data/smsplaceholders.h"
#include "sms/entryfields.h"
#include "sms/savedentrysms.h"

#include <QHash>

namespace cash {

namespace {

QString templateKey(Kind kind)
{
    return QLatin1String(ProfileOf(kind).entry().smsKey);
}

} // namespace

QString GetSmsTemplate(const platform::Database &db, Kind kind, qint64 voucherId, qint64 userId,
                       const QDateTime &now)
{
    return sms::FilledEntryTemplate(db, templateKey(kind), [&](const QString &text) {
        return ExpandSmsTemplate(db, text, voucherId, userId, now);
    });
}

// The kind is not needed here, since the id alone selects the row. The join takes the posting with
// the lowest rowid, so several postings still give one row, and none gives Null posting columns.
QString ExpandSmsTemplate(const platform::Database &db, const QString &text, qint64 voucherId,
                          qint64 userId, const QDateTime &now)
{
    // The placeholders that are one column of the voucher's rows.
    static const sms::EntryFields fields{
        {{QStringLiteral("Receipt No."), QStringLiteral("VchNo")},
         {QStringLiteral("Code"), QStringLiteral("PartyCode")},
         {QStringLiteral("Party Name"), QStringLiteral("AccountName")},
         {QStringLiteral("Remarks"), QStringLiteral("LongNarration")}},
        {{QStringLiteral("Receipt Amount"), QStringLiteral("Amount")}}};
    // The header with its first posting.
    data::SmsRow voucher(
        db,
        QStringLiteral("SELECT v.VchNo, v.LongNarration, v.AccountID, t.\"Date\", t.PartyCode, "
                       "t.AccountName, t.Amount FROM Voucher v LEFT JOIN \"Tran\" t ON "
                       "t.rowid = (SELECT MIN(rowid) FROM \"Tran\" WHERE VoucherID = v.VoucherID) "
                       "WHERE v.VoucherID = ?"),
        {voucherId});
    // Names are resolved on demand, each against the same voucher object, which must outlive the
    // expansion.
    const auto valueOf = [&](const QString &name) {
        return sms::EntryFieldValue(db, voucher, fields, name);
    };
    return data::ExpandSmsText(db, text, valueOf, userId, now);
}

QString SendEntrySms(data::Session &session, Kind kind, qint64 voucherId)
{
    const platform::Database &db = session.company();
    const qint64 userId = session.user().id;
    // The text is built only when the callback is called, and its clock is read then. The callback
    // holds the database by reference, so the company must stay open until it has run.
    return sms::SendSavedEntrySms(
        db, voucherId,
        [&db, kind, voucherId, userId] { return GetSmsTemplate(db, kind, voucherId, userId); },
        data::EntrySmsRoute::Queued);
}

} // namespace cash
