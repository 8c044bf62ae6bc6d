#include "periodsums.h"

#include "balances.h"
#include "computed.h"
#include "errorreport.h"
#include "session.h"

#include <QSet>

namespace modVoucherModify {

namespace {

std::optional<double> periodSum(const platform::Database &db, qint64 accountId, const QDate &from,
                                const QDate &to, const QString &condition)
{
    try {
        data::computed::checkDate(from);
        data::computed::checkDate(to);
        return data::SumOf(
                   data::openRecordset(
                       db,
                       QStringLiteral("SELECT SUM(") + data::UnitsSql(u"Amount") +
                           QStringLiteral(") FROM \"Tran\" WHERE AccountID = ? AND "
                                          "\"Date\" >= ? AND \"Date\" < ? AND ") +
                           condition,
                       {accountId, data::computed::isoDay(from), data::computed::isoDayAfter(to)})
                       .value(0))
            .rounded();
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

namespace data {

QHash<qint64, PeriodSums> PeriodSumsEach(const platform::Database &db,
                                         const QList<qint64> &accountIds, const QDate &from,
                                         const QDate &to)
{
    // Well inside the engine's limit on bound values.
    constexpr qsizetype AccountsPerStatement = 400;
    QHash<qint64, PeriodSums> sums;
    try {
        computed::checkDate(from);
        computed::checkDate(to);
        QVariantList ids;
        QSet<qint64> seen;
        for (qint64 id : accountIds) {
            if (id != 0 && !seen.contains(id)) {
                seen.insert(id);
                ids << id;
                sums.insert(id, {});
            }
        }
        for (qsizetype i = 0; i < ids.size(); i += AccountsPerStatement) {
            const QVariantList group = ids.mid(i, AccountsPerStatement);
            QStringList marks;
            for (qsizetype m = 0; m < group.size(); ++m)
                marks << QStringLiteral("?") + QString::number(m + 3);
            // SUM skips the Nulls of the rows a sum leaves out, so each sum
            // adds exactly the rows of its own query.
            const QString units = data::UnitsSql(u"Amount");
            const platform::RecordSet rs = data::openRecordset(
                db,
                QStringLiteral("SELECT AccountID, SUM(CASE WHEN DC = 'C' THEN ") + units +
                    QStringLiteral(" END), SUM(CASE WHEN DC = 'D' AND TranType IS NOT "
                                   "'Commission' THEN ") +
                    units +
                    QStringLiteral(" END), SUM(CASE WHEN DC = 'D' AND TranType = 'Commission' "
                                   "THEN ") +
                    units + QStringLiteral(" END) FROM \"Tran\" WHERE AccountID IN (") +
                    marks.join(QStringLiteral(", ")) +
                    QStringLiteral(") AND \"Date\" >= ?1 AND \"Date\" < ?2 GROUP BY AccountID"),
                QVariantList{computed::isoDay(from), computed::isoDayAfter(to)} + group);
            for (const QVariantList &row : rs.rows())
                sums.insert(row.at(0).toLongLong(), {data::SumOf(row.at(1)), data::SumOf(row.at(2)),
                                                     data::SumOf(row.at(3))});
        }
    } catch (const platform::DbError &error) {
        data::reportError(error, data::ErrorSign::Information);
        return {};
    }
    return sums;
}

namespace {

// SUM over the rows that meet the condition, with a count beside it, so that
// "no row" and "rows whose amounts are Null" stay apart.
QString groupedSum(const QString &column, const QString &condition)
{
    return QStringLiteral("SUM(CASE WHEN ") + condition + QStringLiteral(" THEN ") +
           data::UnitsSql(column) + QStringLiteral(" END), COUNT(CASE WHEN ") + condition +
           QStringLiteral(" THEN 1 END)");
}

// The pair's exact sum as its figure.
std::optional<double> sumAt(const platform::RecordSet &rs, int pair)
{
    if (rs.value(2 * pair + 1).toLongLong() == 0)
        return std::nullopt;
    return data::SumOf(rs.value(2 * pair)).rounded();
}

} // namespace

StatementSums ReadStatementSums(const platform::Database &db, qint64 accountId, const QDate &from,
                                const QDate &to)
{
    computed::checkDate(from);
    computed::checkDate(to);
    const QVariantList values{accountId, computed::isoDay(from), computed::isoDayAfter(to)};
    const QString period =
        QStringLiteral(" WHERE AccountID = ? AND \"Date\" >= ? AND \"Date\" < ?");
    StatementSums sums;
    const platform::RecordSet cash = data::openRecordset(
        db,
        QStringLiteral("SELECT ") +
            groupedSum(QStringLiteral("Amount"),
                       QStringLiteral("DC = 'D' AND TranType IN ('Combined Payment', 'Payment')")) +
            QStringLiteral(", ") +
            groupedSum(QStringLiteral("Amount"),
                       QStringLiteral("DC = 'C' AND TranType IN ('Combined Receipt', 'Receipt')")) +
            QStringLiteral(" FROM \"Tran\"") + period,
        values);
    sums.cashPayment = sumAt(cash, 0);
    sums.cashReceipt = sumAt(cash, 1);
    const platform::RecordSet items = data::openRecordset(
        db,
        QStringLiteral("SELECT ") +
            groupedSum(QStringLiteral("Subtotal"), QStringLiteral("TransactionType = 'Sale'")) +
            QStringLiteral(", ") +
            groupedSum(QStringLiteral("Subtotal"), QStringLiteral("TransactionType = 'Purchase'")) +
            QStringLiteral(" FROM \"Transaction\"") + period +
            QStringLiteral(" AND TransactionType IN ('Sale', 'Purchase')"),
        values);
    sums.itemSales = sumAt(items, 0);
    sums.itemPurchases = sumAt(items, 1);
    const platform::RecordSet milk =
        data::openRecordset(db,
                            QStringLiteral("SELECT SUM(") + data::UnitsSql(u"Subtotal") +
                                QStringLiteral("), COUNT(*) FROM Transaction1") + period +
                                QStringLiteral(" AND TransactionType = 'Milk Sale'"),
                            values);
    sums.milkSales = sumAt(milk, 0);
    return sums;
}

} // namespace data
