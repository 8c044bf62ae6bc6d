#include "periodsums.h"

#include "computed.h"
#include "errorreport.h"
#include "session.h"

namespace modVoucherModify {

namespace {

std::optional<double> periodSum(const platform::Database &db, qint64 accountId, const QDate &from,
                                const QDate &to, const QString &condition)
{
    try {
        computed::checkDate(from);
        computed::checkDate(to);
        return data::openRecordset(
                   db,
                   QStringLiteral("SELECT TOTAL(Amount) FROM \"Tran\" WHERE AccountID = ? AND "
                                  "\"Date\" >= ? AND \"Date\" < ? AND ") +
                       condition,
                   {accountId, computed::isoDay(from), computed::isoDayAfter(to)})
            .value(0)
            .toDouble();
    } catch (const platform::DbError &error) {
        data::reportError(error, data::ErrorSign::Information);
        return std::nullopt;
    }
}

} // namespace

std::optional<double> PeriodCredits(const platform::Database &db, qint64 accountId,
                                    const QDate &from, const QDate &to)
{
    return periodSum(db, accountId, from, to, QStringLiteral("DC = 'C'"));
}

// A posting without a kind is an ordinary debit, not commission.
std::optional<double> PeriodDebits(const platform::Database &db, qint64 accountId,
                                   const QDate &from, const QDate &to)
{
    return periodSum(db, accountId, from, to,
                     QStringLiteral("DC = 'D' AND TranType IS NOT 'Commission'"));
}

std::optional<double> PeriodCommission(const platform::Database &db, qint64 accountId,
                                       const QDate &from, const QDate &to)
{
    return periodSum(db, accountId, from, to,
                     QStringLiteral("DC = 'D' AND TranType = 'Commission'"));
}

} // namespace modVoucherModify
