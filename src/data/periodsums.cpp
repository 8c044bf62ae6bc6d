/*
 * Adds up posted amounts by account and period inside the database, with dates, ids and type words
 * bound as values. The single-account sums share periodSum and differ in the condition they pass;
 * PeriodSumsEach folds the same three conditions into one grouped statement per group of accounts,
 * so a changed condition has to be changed in both places. ReadStatementSums reads three tables
 * and keeps a missing row apart from a zero sum. Amounts pass through UnitsSql in the statement
 * and SumOf on the result, and a figure is rounded only after adding.
 */
#include "periodsums.h"

#include "balancereads.h"
#include "balances.h"
#include "computed.h"
#include "entrytypes.h"
#include "errorreport.h"
#include "session.h"

#include <functional>

namespace {

using entrytypes::Bound;
using entrytypes::Counted;

// "column IN (...)" over the words of the types counted so.
QString counted(Bound &bound, const QString &column, Counted kind)
{
    return bound.in(column, entrytypes::wordsCounted(kind));
}

} // namespace

namespace modVoucherModify {

namespace {

// The condition is called while the statement is being built, so it can bind its own values in the
// same Bound. The date checks sit inside the try, so a DbError from them ends in the box and
// nullopt like one from the query.
std::optional<double> periodSum(const platform::Database &db, qint64 accountId, const QDate &from,
                                const QDate &to, const std::function<QString(Bound &)> &condition)
{
    try {
        data::computed::checkDate(from);
        data::computed::checkDate(to);
        Bound bound;
        // The upper bound is the day after to, exclusive: for 1 to 31 March it is below 1 April,
        // so a value carrying a time on 31 March still counts. The text is finished before
        // bound.values() is read, since the add calls fill that list.
        const QString sql =
            QStringLiteral("SELECT SUM(") + data::UnitsSql(u"Amount") +
            QStringLiteral(") FROM \"Tran\" WHERE AccountID = ") + bound.add(accountId) +
            QStringLiteral(" AND \"Date\" >= ") + bound.add(data::computed::isoDay(from)) +
            QStringLiteral(" AND \"Date\" < ") + bound.add(data::computed::isoDayAfter(to)) +
            QStringLiteral(" AND ") + condition(bound);
        // An aggregate without GROUP BY returns one row even when nothing matches; its Null sum
        // becomes 0 here, so nullopt is left to mean failure.
        return data::SumOf(data::openRecordset(db, sql, bound.values()).value(0)).rounded();
    } catch (const platform::DbError &error) {
        data::reportError(error, data::ErrorSign::Information);
        return std::nullopt;
    }
}

} // namespace

std::optional<double> PeriodCredits(const platform::Database &db, qint64 accountId,
                                    const QDate &from, const QDate &to)
{
    return periodSum(db, accountId, from, to,
                     [](Bound &) -> QString { return QStringLiteral("DC = 'C'"); });
}

// A posting without a kind is an ordinary debit, not commission.
std::optional<double> PeriodDebits(const platform::Database &db, qint64 accountId,
                                   const QDate &from, const QDate &to)
{
    return periodSum(db, accountId, from, to, [](Bound &bound) -> QString {
        // For a Null TranType the IN test gives Null, and NOT Null would drop the row. IFNULL
        // turns it into 0 and NOT makes that true, so the row is added.
        return QStringLiteral("DC = 'D' AND NOT IFNULL(") +
               counted(bound, QStringLiteral("TranType"), Counted::Commission) +
               QStringLiteral(", 0)");
    });
}

std::optional<double> PeriodCommission(const platform::Database &db, qint64 accountId,
                                       const QDate &from, const QDate &to)
{
    return periodSum(db, accountId, from, to, [](Bound &bound) -> QString {
        // No IFNULL is needed: a Null TranType makes the condition Null and the row stays out, so
        // PeriodDebits and PeriodCommission split the 'D' rows without overlap or gap.
        return QStringLiteral("DC = 'D' AND ") +
               counted(bound, QStringLiteral("TranType"), Counted::Commission);
    });
}

} // namespace modVoucherModify

namespace data {

namespace {

// The period's sums of one group of accounts, added to sums.
void addGroupSums(QHash<qint64, PeriodSums> &sums, const platform::Database &db,
                  const QVariantList &group, const QDate &from, const QDate &to)
{
    Bound bound;
    const QString period =
        QStringLiteral("\"Date\" >= ") + bound.add(data::computed::isoDay(from)) +
        QStringLiteral(" AND \"Date\" < ") + bound.add(data::computed::isoDayAfter(to));
    // Bound once but written twice in the statement, and bound after the period although it stands
    // before it there. The placeholders therefore have to identify their values by more than
    // position.
    const QString commission = counted(bound, QStringLiteral("TranType"), Counted::Commission);
    // SUM skips the Nulls of the rows a sum leaves out, so each sum adds
    // exactly the rows of its own query.
    const QString units = data::UnitsSql(u"Amount");
    // An account with a 'C' row of 500, a commission 'D' row of 20 and a 'D' row of 300 without a
    // TranType gives 500, 300 and 20.
    const QString sql = QStringLiteral("SELECT AccountID, SUM(CASE WHEN DC = 'C' THEN ") + units +
                        QStringLiteral(" END), SUM(CASE WHEN DC = 'D' AND NOT IFNULL(") +
                        commission + QStringLiteral(", 0) THEN ") + units +
                        QStringLiteral(" END), SUM(CASE WHEN DC = 'D' AND ") + commission +
                        QStringLiteral(" THEN ") + units +
                        QStringLiteral(" END) FROM \"Tran\" WHERE AccountID IN (") +
                        bound.add(group) + QStringLiteral(") AND ") + period +
                        QStringLiteral(" GROUP BY AccountID");
    const platform::RecordSet rs = data::openRecordset(db, sql, bound.values());
    // The selected columns follow the field order of PeriodSums: credits, debits, commission. The
    // insert replaces the zeros PeriodSumsEach put in for the account.
    for (const QVariantList &row : rs.rows())
        sums.insert(row.at(0).toLongLong(),
                    {data::SumOf(row.at(1)), data::SumOf(row.at(2)), data::SumOf(row.at(3))});
}

} // namespace

QHash<qint64, PeriodSums> PeriodSumsEach(const platform::Database &db,
                                         const QList<qint64> &accountIds, const QDate &from,
                                         const QDate &to)
{
    QHash<qint64, PeriodSums> sums;
    try {
        data::computed::checkDate(from);
        data::computed::checkDate(to);
        const QVariantList ids = balancereads::distinctIds(accountIds);
        // GROUP BY returns no row for an account without postings, so each id gets its zeros
        // before the statements run.
        for (const QVariant &id : ids)
            sums.insert(id.toLongLong(), {});
        for (const QVariantList &group : balancereads::groupsOf(ids))
            addGroupSums(sums, db, group, from, to);
    } catch (const platform::DbError &error) {
        data::reportError(error, data::ErrorSign::Information);
        // Sums of groups already read are dropped too; otherwise accounts of the groups not
        // reached would show zeros that look like real figures.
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
    // Pair n takes columns 2n and 2n + 1, so pair 1 has its sum in column 2 and its count in
    // column 3. One matching row with a Null amount has count 1 and gives 0; no matching row has
    // count 0 and gives nullopt.
    if (rs.value(2 * pair + 1).toLongLong() == 0)
        return std::nullopt;
    return data::SumOf(rs.value(2 * pair)).rounded();
}

// The columns of the account's rows of the period in one statement of the
// table; each binds the account and the period first.
platform::RecordSet periodRows(const platform::Database &db, const char *table, qint64 accountId,
                               const QDate &from, const QDate &to,
                               const std::function<QString(Bound &)> &columns)
{
    Bound bound;
    const QString period =
        QStringLiteral(" WHERE AccountID = ") + bound.add(accountId) +
        QStringLiteral(" AND \"Date\" >= ") + bound.add(data::computed::isoDay(from)) +
        QStringLiteral(" AND \"Date\" < ") + bound.add(data::computed::isoDayAfter(to));
    // Called in a statement of its own because it adds to bound: inside the call below,
    // bound.values() could be evaluated before the columns had bound their words.
    const QString selected = columns(bound);
    return data::openRecordset(db,
                               QStringLiteral("SELECT ") + selected + QStringLiteral(" FROM ") +
                                   QLatin1String(table) + period,
                               bound.values());
}

} // namespace

StatementSums ReadStatementSums(const platform::Database &db, qint64 accountId, const QDate &from,
                                const QDate &to)
{
    // No transaction is opened here, so the three reads see the same state of the data only when
    // the caller already holds one.
    data::computed::checkDate(from);
    data::computed::checkDate(to);
    const auto read = [&](const char *table, const std::function<QString(Bound &)> &columns) {
        return periodRows(db, table, accountId, from, to, columns);
    };
    StatementSums sums;
    const platform::RecordSet cash = read("\"Tran\"", [](Bound &bound) -> QString {
        const QString type = QStringLiteral("TranType");
        // The order of the groupedSum calls fixes the pair numbers given to sumAt: payments are
        // pair 0, receipts pair 1. The side is tested with the type, so a payment word on a 'C'
        // row is in neither sum.
        return groupedSum(QStringLiteral("Amount"),
                          QStringLiteral("DC = 'D' AND ") +
                              counted(bound, type, Counted::CashPayment)) +
               QStringLiteral(", ") +
               groupedSum(QStringLiteral("Amount"), QStringLiteral("DC = 'C' AND ") +
                                                        counted(bound, type, Counted::CashReceipt));
    });
    sums.cashPayment = sumAt(cash, 0);
    sums.cashReceipt = sumAt(cash, 1);
    const platform::RecordSet items = read("\"Transaction\"", [](Bound &bound) -> QString {
        const QString type = QStringLiteral("TransactionType");
        return groupedSum(QStringLiteral("Subtotal"), counted(bound, type, Counted::ItemSale)) +
               QStringLiteral(", ") +
               groupedSum(QStringLiteral("Subtotal"), counted(bound, type, Counted::ItemPurchase));
    });
    sums.itemSales = sumAt(items, 0);
    sums.itemPurchases = sumAt(items, 1);
    const platform::RecordSet milk = read("Transaction1", [](Bound &bound) -> QString {
        return groupedSum(QStringLiteral("Subtotal"),
                          counted(bound, QStringLiteral("TransactionType"), Counted::MilkSale));
    });
    sums.milkSales = sumAt(milk, 0);
    return sums;
}

} // namespace data
