/*
 * Fills an SMS template with one farmer's data. The Account row is read once, and a callback
 * answers each placeholder name from it: first through a table of plain columns, then through the
 * few names that combine columns or need the ledger balance. ExpandSmsText drives the expansion
 * and calls back for the values. The session overload only supplies the open company and the
 * signed-in user's id.
 */
#include "farmersms.h"

#include "balances.h"
#include "session.h"
#include "smsplaceholders.h"

#include "platform/core/numbers.h"
#include "platform/db/recordset.h"

#include <QHash>

namespace data {

namespace {

// The farmer's own row: the columns the placeholders read.
SmsRow farmerRow(const platform::Database &db, qint64 accountId)
{
    // The column list must cover every name used in farmerColumns() and farmerValue(); a new
    // placeholder on another column needs that column added here too.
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
    // Without an Account row the balance is not computed at all, so an unknown farmer gives empty
    // text.
    if (!farmer.exists())
        return {};
    // The balance routine shows its own box when the file fails.
    const std::optional<double> balance = modVoucherModify::AccountBalance(db, accountId);
    // A missing balance becomes empty text, so the message does not show a zero that was never
    // computed.
    if (!balance)
        return {};
    // The sign picks the suffix: 250 ends in " Dr.", -250 in " Cr.", and a zero balance counts as
    // " Dr.".
    return numbers::plainAmount(*balance) +
           (*balance >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

// The placeholders that show one column of the farmer's row.
struct Column
{
    const char *name;
    // The formatter is chosen per column: text columns use plainText, PartyCode and ON5 go through
    // textOf, and OPBal through AmountText.
    QString (*text)(const QVariant &);
};

// Keys are the placeholder names as written in a template, and the hash compares them exactly,
// case included. The table is built once, on the first call.
const QHash<QString, Column> &farmerColumns()
{
    static const QHash<QString, Column> columns = {
        {QStringLiteral("Farmer Name"), {"AccountName", plainText}},
        {QStringLiteral("Address"), {"Address", plainText}},
        {QStringLiteral("City"), {"City", plainText}},
        {QStringLiteral("Mobile"), {"Mobile", plainText}},
        {QStringLiteral("Gender"), {"OT5", plainText}},
        {QStringLiteral("Caste"), {"OT11", plainText}},
        {QStringLiteral("Bank Name"), {"OT12", plainText}},
        {QStringLiteral("Bank Account No."), {"OT13", plainText}},
        {QStringLiteral("ID Card No."), {"OT16", plainText}},
        {QStringLiteral("Code"), {"PartyCode", platform::textOf}},
        {QStringLiteral("Opening Balance"), {"OPBal", AmountText}},
        {QStringLiteral("Age"), {"ON5", platform::textOf}},
    };
    return columns;
}

// The text of a placeholder of the farmer's row; nullopt for one that is
// not the farmer's.
std::optional<QString> farmerValue(const platform::Database &db, SmsRow &farmer, qint64 accountId,
                                   const QString &name)
{
    if (const auto it = farmerColumns().constFind(name); it != farmerColumns().cend())
        return it->text(farmer.value(QLatin1String(it->name)));
    // DC supplies the first letter: "D" becomes "Dr." and "C" becomes "Cr.".
    if (name == QLatin1String("Dr. / Cr."))
        return farmer.value(QStringLiteral("DC")).toString() + QStringLiteral("r.");
    // Joins amount and text with "/- ": an ON1 shown as 45 with an OT1 of "Fat" reads "45/- Fat".
    if (name == QLatin1String("BM Rate"))
        return platform::textOf(farmer.value(QStringLiteral("ON1"))) + QStringLiteral("/- ") +
               farmer.value(QStringLiteral("OT1")).toString();
    if (name == QLatin1String("CM Rate"))
        return platform::textOf(farmer.value(QStringLiteral("ON2"))) + QStringLiteral("/- ") +
               farmer.value(QStringLiteral("OT2")).toString();
    // Computed only when the template asks for this name, so other messages do not pay for the
    // ledger lookup.
    if (name == QLatin1String("Current Ledger Balance"))
        return balanceText(db, farmer, accountId);
    // Differs from an empty string, which means the name is the farmer's but has nothing to show.
    return std::nullopt;
}

} // namespace

QString ExpandFarmerSmsTemplate(const platform::Database &db, const QString &text, qint64 accountId,
                                qint64 userId, const QDateTime &now)
{
    SmsRow farmer = farmerRow(db, accountId);
    // Captures the local row and the parameters by reference, so it may only be used while this
    // call runs.
    const auto valueOf = [&](const QString &name) {
        return farmerValue(db, farmer, accountId, name);
    };
    return ExpandSmsText(db, text, valueOf, userId, now);
}

QString ExpandFarmerSmsTemplate(const data::Session &session, const QString &text, qint64 accountId)
{
    return ExpandFarmerSmsTemplate(session.company(), text, accountId, session.user().id);
}

} // namespace data
