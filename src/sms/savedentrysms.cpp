/*
 * Turns a saved voucher into an SMS. SendSavedEntrySms reads the voucher's account, then passes
 * the sending a callback that makes the text. FilledEntryTemplate and LedgerBalanceText supply
 * pieces for such a text.
 */
#include "savedentrysms.h"

#include "data/balances.h"
#include "data/lookups.h"
#include "data/sms.h"
#include "data/smstemplates.h"
#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"
#include "ui/trap.h"

namespace sms {

QString FilledEntryTemplate(const platform::Database &db, const QString &key,
                            const EntryExpander &expand)
{
    const QString text = smstemplates::EntryTemplate(db, key);
    return text.isEmpty() ? QString() : expand(text);
}

QString LedgerBalanceText(const platform::Database &db, const QVariant &accountId)
{
    // A Null would convert to 0 and be looked up as account 0.
    if (accountId.isNull())
        return {};
    const std::optional<double> balance =
        modVoucherModify::AccountBalance(db, accountId.toLongLong());
    // Tests the optional, not the amount, so a balance of 0 is still formatted.
    return balance ? numbers::plainAmount(*balance) : QString();
}

QString SendSavedEntrySms(const platform::Database &db, qint64 voucherId,
                          const SavedEntryText &text, data::EntrySmsRoute route)
{
    qint64 accountId = 0;
    try {
        accountId =
            modVoucherModify::VoucherField(db, voucherId, QStringLiteral("AccountID")).toLongLong();
    } catch (const platform::DbError &error) {
        ui::ShowError(ui::ErrorBox::Information, error);
        return {};
    }
    // Catches here so that a DbError from the text never unwinds through SendEntrySms; an unset
    // function yields empty text instead of throwing bad_function_call.
    const auto filled = [&text]() -> QString {
        try {
            return text ? text() : QString();
        } catch (const platform::DbError &error) {
            ui::ShowError(ui::ErrorBox::Info, error);
            return {};
        }
    };
    const data::EntrySmsOutcome outcome = data::SendEntrySms(db, accountId, filled, route);
    // Independent checks: both boxes can show, and the status is returned regardless.
    if (outcome.senderMissing)
        platform::desktop::message(QLatin1String(data::BulkSmsSenderMissingText));
    if (outcome.error)
        ui::ShowError(ui::ErrorBox::Information, *outcome.error);
    return outcome.status;
}

} // namespace sms
