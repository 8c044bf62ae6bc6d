/*
 * Writes one account's row and its balance on a day into the labels. The balance is a step of its
 * own, so an entry that has its names already can ask for it alone. The label pointers are used
 * unchecked and must be set before any call.
 */
#include "farmerlabels.h"

#include "data/balances.h"
#include "data/session.h"

#include <QLabel>

#include <optional>

namespace ui {

void FarmerLabels::show(const data::Session &session, qint64 accountId, const QDate &day) const
{
    const platform::RecordSet rs = session.openRecordset(
        QStringLiteral("SELECT AccountName, PrintName, Mobile FROM Account WHERE AccountID = ?"),
        {accountId});
    name->setText(rs.value(0).toString());
    printName->setText(rs.value(1).toString());
    mobile->setText(rs.value(2).toString());
    showBalance(session, accountId, day);
}

void FarmerLabels::showBalance(const data::Session &session, qint64 accountId,
                               const QDate &day) const
{
    const std::optional<double> bal =
        modVoucherModify::AccountBalanceOn(session.company(), accountId, day);
    // Without a balance the label is emptied, so the figure of the account shown before does not
    // stay.
    balance->setText(bal ? QStringLiteral("Bal. = Rs. ") +
                               data::BalanceText(*bal, data::ZeroSide::Credit)
                         : QString());
}

void FarmerLabels::clear() const
{
    for (QLabel *label : {name, printName, mobile, balance})
        label->clear();
}

} // namespace ui
