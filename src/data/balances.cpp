#include "balances.h"

#include "lookups.h"
#include "session.h"

#include <QSet>

using platform::DbError;

namespace modVoucherModify {

namespace {

using computed::Result;

// Throws "no current record" for a missing account unless missingIsZero.
double openingBalance(const platform::Database &db, qint64 accountId, bool missingIsZero)
{
    const platform::RecordSet rs = data::openRecordset(
        db, QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = ?"), {accountId});
    if (rs.isEmpty() && missingIsZero)
        return 0;
    return rs.value(0).toDouble(); // Null counts as 0
}

// Debits - credits of the account's rows that meet the condition. Amounts
// that are Null count as 0; rows with another DC count on neither side.
double postings(const platform::Database &db, qint64 accountId, const QString &condition = {},
                const QVariantList &values = {})
{
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT TOTAL(CASE WHEN DC = 'D' THEN Amount END) - "
                       "TOTAL(CASE WHEN DC = 'C' THEN Amount END) FROM \"Tran\" "
                       "WHERE AccountID = ?") +
            condition,
        QVariantList{accountId} + values);
    return rs.value(0).toDouble();
}

QDate voucherDate(const platform::Database &db, qint64 voucherId)
{
    const QVariant date = VoucherField(db, voucherId, QStringLiteral("Date"));
    if (date.typeId() != QMetaType::QDate)
        throw DbError(platform::dberr::SyntaxError,
                      QStringLiteral("Syntax error in date in query expression: entry %1 has "
                                     "no date.")
                          .arg(voucherId));
    return date.toDate();
}

template <typename Compute> std::optional<double> trapped(Compute compute)
{
    try {
        return compute();
    } catch (const DbError &error) {
        computed::showError(error);
        return std::nullopt;
    }
}

std::optional<double> dated(const platform::Database &db, qint64 accountId, const QDate &date,
                            bool onTheDay)
{
    if (accountId == 0)
        return std::nullopt;
    return trapped([&] {
        computed::checkDate(date);
        const QString day = onTheDay ? computed::isoDayAfter(date) : computed::isoDay(date);
        return openingBalance(db, accountId, true) +
               postings(db, accountId, QStringLiteral(" AND \"Date\" < ?"), {day});
    });
}

// The accounts in statements of at most this many, well inside the
// engine's limit on bound values.
constexpr qsizetype AccountsPerStatement = 400;

// The distinct non-zero ids in groups of AccountsPerStatement.
QList<QVariantList> accountGroups(const QList<qint64> &accountIds)
{
    QList<QVariantList> groups;
    QSet<qint64> seen;
    for (qint64 id : accountIds) {
        if (id == 0 || seen.contains(id))
            continue;
        seen.insert(id);
        if (groups.isEmpty() || groups.constLast().size() == AccountsPerStatement)
            groups.append(QVariantList());
        groups.last().append(id);
    }
    return groups;
}

// "?3, ?4, ...": the marks of a group's ids after the first values.
QString idMarks(qsizetype count, int firstMark)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?") + QString::number(firstMark + i);
    return marks.join(QStringLiteral(", "));
}

// openingBalance(missingIsZero) of each id of the group: a missing account
// is left out, and counts 0.
QHash<qint64, double> openingBalances(const platform::Database &db, const QVariantList &ids)
{
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, OPBal FROM Account WHERE AccountID IN (") +
            idMarks(ids.size(), 1) + u')',
        ids);
    QHash<qint64, double> opening;
    for (const QVariantList &row : rs.rows())
        opening.insert(row.at(0).toLongLong(), row.at(1).toDouble()); // Null counts as 0
    return opening;
}

// The rows of a grouped statement by account; an account without ledger
// rows has none, and its sums are 0 as TOTAL gives them for no rows.
QHash<qint64, QVariantList> rowsByAccount(const platform::RecordSet &rs)
{
    QHash<qint64, QVariantList> rows;
    for (const QVariantList &row : rs.rows())
        rows.insert(row.at(0).toLongLong(), row);
    return rows;
}

} // namespace

std::optional<double> AccountBalance(const platform::Database &db, qint64 accountId)
{
    return trapped([&] { return openingBalance(db, accountId, false) + postings(db, accountId); });
}

std::optional<double> AccountBalanceOn(const platform::Database &db, qint64 accountId,
                                       const QDate &date)
{
    return dated(db, accountId, date, true);
}

std::optional<double> AccountBalanceBefore(const platform::Database &db, qint64 accountId,
                                           const QDate &date)
{
    return dated(db, accountId, date, false);
}

PeriodBalances AccountBalancesAround(const platform::Database &db, qint64 accountId,
                                     const QDate &from, const QDate &to)
{
    if (accountId == 0)
        return {};
    PeriodBalances balances;
    try {
        computed::checkDate(from);
        computed::checkDate(to);
        const QString before = computed::isoDay(from);
        const QString on = computed::isoDayAfter(to);
        // TOTAL skips the Nulls of the rows a side leaves out, so each side
        // adds the same rows in the same order as its own query would.
        const QVariantList sums =
            data::openRecordset(
                db,
                QStringLiteral(
                    "SELECT TOTAL(CASE WHEN DC = 'D' AND \"Date\" < ?1 THEN Amount END) - "
                    "TOTAL(CASE WHEN DC = 'C' AND \"Date\" < ?1 THEN Amount END), "
                    "TOTAL(CASE WHEN DC = 'D' AND \"Date\" < ?2 THEN Amount END) - "
                    "TOTAL(CASE WHEN DC = 'C' AND \"Date\" < ?2 THEN Amount END) "
                    "FROM \"Tran\" WHERE AccountID = ?3 AND \"Date\" < MAX(?1, ?2)"),
                {before, on, accountId})
                .rows()
                .value(0);
        const double opening = openingBalance(db, accountId, true);
        balances.before = opening + sums.value(0).toDouble();
        balances.on = opening + sums.value(1).toDouble();
    } catch (const DbError &error) {
        computed::showError(error);
    }
    return balances;
}

QHash<qint64, PeriodBalances> AccountBalancesAroundEach(const platform::Database &db,
                                                        const QList<qint64> &accountIds,
                                                        const QDate &from, const QDate &to)
{
    QHash<qint64, PeriodBalances> balances;
    try {
        computed::checkDate(from);
        computed::checkDate(to);
        const QString before = computed::isoDay(from);
        const QString on = computed::isoDayAfter(to);
        for (const QVariantList &ids : accountGroups(accountIds)) {
            // AccountBalancesAround's sums grouped by account: the IN list
            // seeks each account's rows on the index, so each group adds the
            // same rows in the same order as the single-account query.
            const QHash<qint64, QVariantList> sums = rowsByAccount(data::openRecordset(
                db,
                QStringLiteral("SELECT AccountID, "
                               "TOTAL(CASE WHEN DC = 'D' AND \"Date\" < ?1 THEN Amount END) - "
                               "TOTAL(CASE WHEN DC = 'C' AND \"Date\" < ?1 THEN Amount END), "
                               "TOTAL(CASE WHEN DC = 'D' AND \"Date\" < ?2 THEN Amount END) - "
                               "TOTAL(CASE WHEN DC = 'C' AND \"Date\" < ?2 THEN Amount END) "
                               "FROM \"Tran\" WHERE AccountID IN (") +
                    idMarks(ids.size(), 3) +
                    QStringLiteral(") AND \"Date\" < MAX(?1, ?2) GROUP BY AccountID"),
                QVariantList{before, on} + ids));
            const QHash<qint64, double> opening = openingBalances(db, ids);
            for (const QVariant &id : ids) {
                const QVariantList row = sums.value(id.toLongLong());
                const double openingBalance = opening.value(id.toLongLong());
                balances.insert(id.toLongLong(),
                                PeriodBalances{openingBalance + row.value(1).toDouble(),
                                               openingBalance + row.value(2).toDouble()});
            }
        }
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
    return balances;
}

QHash<qint64, double> AccountBalancesOnEach(const platform::Database &db,
                                            const QList<qint64> &accountIds, const QDate &date)
{
    QHash<qint64, double> balances;
    try {
        computed::checkDate(date);
        const QString day = computed::isoDayAfter(date);
        for (const QVariantList &ids : accountGroups(accountIds)) {
            // postings() with the day's condition, grouped by account.
            const QHash<qint64, QVariantList> sums = rowsByAccount(data::openRecordset(
                db,
                QStringLiteral("SELECT AccountID, TOTAL(CASE WHEN DC = 'D' THEN Amount END) - "
                               "TOTAL(CASE WHEN DC = 'C' THEN Amount END) FROM \"Tran\" "
                               "WHERE AccountID IN (") +
                    idMarks(ids.size(), 2) +
                    QStringLiteral(") AND \"Date\" < ?1 GROUP BY AccountID"),
                QVariantList{day} + ids));
            const QHash<qint64, double> opening = openingBalances(db, ids);
            for (const QVariant &id : ids)
                balances.insert(id.toLongLong(),
                                opening.value(id.toLongLong()) +
                                    sums.value(id.toLongLong()).value(1).toDouble());
        }
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
    return balances;
}

std::optional<double> AccountBalanceAtVoucher(const platform::Database &db, qint64 accountId,
                                              qint64 voucherId, bool include)
{
    return trapped([&] {
        const double opening = openingBalance(db, accountId, false);
        const QString day = computed::isoDayAfter(voucherDate(db, voucherId));
        const QString order =
            include ? QStringLiteral(" AND VoucherID <= ?") : QStringLiteral(" AND VoucherID < ?");
        return opening + postings(db, accountId, QStringLiteral(" AND \"Date\" < ?") + order,
                                  {day, voucherId});
    });
}

Result AccountBalanceOnResult(const platform::Database &db, qint64 accountId, const QDate &date)
{
    if (accountId == 0)
        return Result::none();
    const std::optional<double> balance = AccountBalanceOn(db, accountId, date);
    return balance ? Result::of(*balance) : Result::failed();
}

} // namespace modVoucherModify
