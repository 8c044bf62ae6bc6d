#include "periodsums.h"

#include "computed.h"
#include "dbmodule.h"
#include "platform/desktop/desktop.h"

namespace modVoucherModify {

namespace {

std::optional<double> periodSum(qint64 accountId, const QDate &from, const QDate &to,
                                const QString &condition)
{
    try {
        computed::checkDate(from);
        computed::checkDate(to);
        return dbModule::OpenCompanyRecordset(
                   QStringLiteral("SELECT TOTAL(Amount) FROM \"Tran\" WHERE AccountID = ? AND "
                                  "\"Date\" >= ? AND \"Date\" < ? AND ") +
                       condition,
                   {accountId, computed::isoDay(from), computed::isoDayAfter(to)})
            .value(0)
            .toDouble();
    } catch (const platform::DbError &error) {
        platform::desktop::message(
            platform::desktop::informationErrorText(error.number(), error.description()),
            platform::desktop::programTitle(), platform::MsgIcon::Information);
        return std::nullopt;
    }
}

} // namespace

std::optional<double> PeriodCredits(qint64 accountId, const QDate &from, const QDate &to)
{
    return periodSum(accountId, from, to, QStringLiteral("DC = 'C'"));
}

// A posting without a kind is an ordinary debit, not commission.
std::optional<double> PeriodDebits(qint64 accountId, const QDate &from, const QDate &to)
{
    return periodSum(accountId, from, to,
                     QStringLiteral("DC = 'D' AND TranType IS NOT 'Commission'"));
}

std::optional<double> PeriodCommission(qint64 accountId, const QDate &from, const QDate &to)
{
    return periodSum(accountId, from, to, QStringLiteral("DC = 'D' AND TranType = 'Commission'"));
}

} // namespace modVoucherModify
