#include "balances.h"

#include "platform/core/numbers.h"

#include "lookups.h"
#include "session.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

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

// The distinct non-zero ids, in their order.
QVariantList distinctIds(const QList<qint64> &accountIds)
{
    QVariantList ids;
    QSet<qint64> seen;
    for (qint64 id : accountIds) {
        if (id == 0 || seen.contains(id))
            continue;
        seen.insert(id);
        ids.append(id);
    }
    return ids;
}

// The ids in groups of AccountsPerStatement.
QList<QVariantList> groupsOf(const QVariantList &ids)
{
    QList<QVariantList> groups;
    for (qsizetype i = 0; i < ids.size(); i += AccountsPerStatement)
        groups << ids.mid(i, AccountsPerStatement);
    return groups;
}

QList<QVariantList> accountGroups(const QList<qint64> &accountIds)
{
    return groupsOf(distinctIds(accountIds));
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

// Debits - credits of an account's rows before the period and up to its
// end, as AccountBalancesAround's statement gives them; 0 without rows.
struct PeriodSums
{
    double before = 0, on = 0;
};

// AccountBalancesAround's statement grouped by account: the IN list seeks
// each account's rows on the index, so each group adds the same rows in the
// same order as the single-account statement.
QHash<qint64, PeriodSums> groupedSums(const platform::Database &db, const QVariantList &ids,
                                      const QString &before, const QString &on)
{
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, "
                       "TOTAL(CASE WHEN DC = 'D' AND \"Date\" < ?1 THEN Amount END) - "
                       "TOTAL(CASE WHEN DC = 'C' AND \"Date\" < ?1 THEN Amount END), "
                       "TOTAL(CASE WHEN DC = 'D' AND \"Date\" < ?2 THEN Amount END) - "
                       "TOTAL(CASE WHEN DC = 'C' AND \"Date\" < ?2 THEN Amount END) "
                       "FROM \"Tran\" WHERE AccountID IN (") +
            idMarks(ids.size(), 3) +
            QStringLiteral(") AND \"Date\" < MAX(?1, ?2) GROUP BY AccountID"),
        QVariantList{before, on} + ids);
    QHash<qint64, PeriodSums> sums;
    for (const QVariantList &row : rs.rows())
        sums.insert(row.at(0).toLongLong(), {row.at(1).toDouble(), row.at(2).toDouble()});
    return sums;
}

// Does the engine's TOTAL add each value to one running double (as SQLite
// did up to 3.42)? Then a sum can be carried on in code to the same bit.
// Later versions also carry the rounding error of each step, and a build
// may sum in a wider type; either leaves no running double to carry on.
bool totalIsRunningSum(const platform::Database &db)
{
    // 1e16 + 1 is a tie that rounds back to 1e16 in a double, twice over; a
    // compensated or wider sum comes to 1e16 + 2.
    return data::openRecordset(db, QStringLiteral("SELECT TOTAL(v) FROM (SELECT 1e16 AS v "
                                                  "UNION ALL SELECT 1.0 UNION ALL SELECT 1.0)"))
               .value(0)
               .toDouble() == 1e16;
}

// The difference of two sums as the engine's "-" gives it: Null (so 0 here)
// where it is not a number.
double difference(double debits, double credits)
{
    const double d = debits - credits;
    return std::isnan(d) ? 0.0 : d;
}

// Each side of an account's rows before a day, as the engine's running sums
// leave them: debits, credits.
using Sides = std::pair<double, double>;

// The sides of the group's accounts among those read.
QHash<qint64, Sides> sidesOf(const QHash<qint64, Sides> &sides, const QVariantList &ids)
{
    QHash<qint64, Sides> own;
    for (const QVariant &id : ids)
        if (const auto it = sides.constFind(id.toLongLong()); it != sides.cend())
            own.insert(it.key(), *it);
    return own;
}

// The walk of every row before the period, the long part of a balance.
// Throws DbError.
QHash<qint64, Sides> earlierSides(const platform::Database &db, const QVariantList &ids,
                                  const QString &before)
{
    const platform::RecordSet earlier = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, TOTAL(CASE WHEN DC = 'D' THEN Amount END), "
                       "TOTAL(CASE WHEN DC = 'C' THEN Amount END) FROM \"Tran\" "
                       "WHERE AccountID IN (") +
            idMarks(ids.size(), 2) + QStringLiteral(") AND \"Date\" < ?1 GROUP BY AccountID"),
        QVariantList{before} + ids);
    // A sum that is not a number comes back as Null.
    const auto total = [](const QVariant &sum) {
        return sum.isNull() ? std::numeric_limits<double>::quiet_NaN() : sum.toDouble();
    };
    QHash<qint64, Sides> sides;
    for (const QVariantList &row : earlier.rows())
        sides.insert(row.at(0).toLongLong(), {total(row.at(1)), total(row.at(2))});
    return sides;
}

// groupedSums from the sides before the period (earlierSides): the period's
// few rows are added on here, one by one in the order of the index (date,
// side, amount), as the engine's running sum of the rows up to the period's
// end adds them. So the rows before the period are walked once, with half
// the work per row. Throws DbError.
QHash<qint64, PeriodSums> carriedSums(const platform::Database &db, const QVariantList &ids,
                                      const QString &before, const QString &on,
                                      QHash<qint64, Sides> sides)
{
    QHash<qint64, PeriodSums> sums;
    for (auto it = sides.cbegin(); it != sides.cend(); ++it)
        sums.insert(it.key(), {difference(it->first, it->second), 0});
    // A value as TOTAL takes it: CAST reads it as the engine's sum does.
    const platform::RecordSet period = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, CASE WHEN DC = 'D' THEN CAST(Amount AS REAL) END, "
                       "CASE WHEN DC = 'C' THEN CAST(Amount AS REAL) END FROM \"Tran\" "
                       "WHERE AccountID IN (") +
            idMarks(ids.size(), 3) +
            QStringLiteral(") AND \"Date\" >= ?1 AND \"Date\" < ?2 "
                           "ORDER BY AccountID, \"Date\", DC, Amount, VoucherID"),
        QVariantList{before, on} + ids);
    for (const QVariantList &row : period.rows()) {
        Sides &side = sides[row.at(0).toLongLong()];
        if (!row.at(1).isNull())
            side.first += row.at(1).toDouble();
        if (!row.at(2).isNull())
            side.second += row.at(2).toDouble();
    }
    for (auto it = sides.cbegin(); it != sides.cend(); ++it)
        sums[it.key()].on = difference(it->first, it->second);
    return sums;
}

// Opening balance + sums, for each id of the group.
void addBalances(QHash<qint64, PeriodBalances> &balances, const platform::Database &db,
                 const QVariantList &ids, const QHash<qint64, PeriodSums> &sums)
{
    const QHash<qint64, double> opening = openingBalances(db, ids);
    for (const QVariant &id : ids) {
        const PeriodSums s = sums.value(id.toLongLong());
        const double openingBalance = opening.value(id.toLongLong());
        balances.insert(id.toLongLong(),
                        PeriodBalances{openingBalance + s.before, openingBalance + s.on});
    }
}

// postings() with AccountBalanceOn's condition, grouped by account: the
// debits - credits of each account's rows before the day (an empty day: all
// its rows); an account without rows is left out (0). Throws DbError.
QHash<qint64, double> sumsBefore(const platform::Database &db, const QVariantList &ids,
                                 const QString &day)
{
    const bool dated = !day.isEmpty();
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, TOTAL(CASE WHEN DC = 'D' THEN Amount END) - "
                       "TOTAL(CASE WHEN DC = 'C' THEN Amount END) FROM \"Tran\" "
                       "WHERE AccountID IN (") +
            idMarks(ids.size(), dated ? 2 : 1) +
            (dated ? QStringLiteral(") AND \"Date\" < ?1 GROUP BY AccountID")
                   : QStringLiteral(") GROUP BY AccountID")),
        dated ? QVariantList{day} + ids : ids);
    QHash<qint64, double> sums;
    for (const QVariantList &row : rs.rows())
        sums.insert(row.at(0).toLongLong(), row.at(1).toDouble());
    return sums;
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

namespace {

template <class T>
using SliceSums = std::function<QHash<qint64, T>(const platform::Database &, const QVariantList &)>;

// Debits - credits of every row of each account of the group, whatever its
// date; an account without rows is left out (0). Throws DbError.
QHash<qint64, double> allSums(const platform::Database &db, const QVariantList &ids)
{
    return sumsBefore(db, ids, {});
}

// The sums of every account, read slice by slice at once: the first slice
// on this connection, each other one on a read-only connection of its own,
// since the walk of years of ledger rows is the whole cost and a cold cache
// answers several readers at once about as fast as one. Only outside a
// transaction, whose rows another connection would not see; a slice whose
// reader cannot be had or fails is read on this connection. Throws DbError.
template <class T>
QHash<qint64, T> sumsInSlices(const platform::Database &db, const QVariantList &accounts,
                              const SliceSums<T> &sums)
{
    // Two readers from two accounts on, one more for each hundred up to six;
    // this connection takes the smallest slice, as it has other work.
    constexpr qsizetype Readers = 6, LeastPerReader = 100;
    const qsizetype n = accounts.size();
    const qsizetype readers = db.transactionDepth() == 0 && !db.path().isEmpty() && n >= 2
                                  ? std::clamp<qsizetype>(n / LeastPerReader, 2, Readers)
                                  : 1;
    const qsizetype per = (n + readers - 1) / readers;
    QList<QVariantList> slices;
    const qsizetype first = n - per * (readers - 1);
    slices << accounts.mid(0, first);
    for (qsizetype i = first; i < n; i += per)
        slices << accounts.mid(i, per);
    const auto readSlice = [&sums](const platform::Database &on, const QVariantList &slice) {
        QHash<qint64, T> result;
        for (const QVariantList &ids : groupsOf(slice))
            result.insert(sums(on, ids));
        return result;
    };
    std::vector<std::future<QHash<qint64, T>>> others;
    for (qsizetype i = 1; i < slices.size(); ++i) {
        try {
            others.push_back(
                std::async(std::launch::async, [path = db.path(), slice = slices.at(i), readSlice] {
                    platform::Database own =
                        platform::Database::open(path, platform::Database::Mode::ReadOnly);
                    QHash<qint64, T> result = readSlice(own, slice);
                    own.close();
                    return result;
                }));
        } catch (const std::system_error &) {
            others.emplace_back(); // no thread to be had: read here below
        }
    }
    QHash<qint64, T> result = slices.isEmpty() ? QHash<qint64, T>() : readSlice(db, slices.first());
    for (qsizetype i = 1; i < slices.size(); ++i) {
        std::future<QHash<qint64, T>> &other = others.at(std::size_t(i - 1));
        try {
            if (other.valid()) {
                result.insert(other.get());
                continue;
            }
        } catch (...) {
            // Read again here, where a failure reaches the caller.
        }
        result.insert(readSlice(db, slices.at(i)));
    }
    return result;
}

// Opening balance + the sums, for every account that is there.
QHash<qint64, double> withOpening(const platform::Database &db, const QVariantList &accounts,
                                  const QHash<qint64, double> &sums, bool missingToo)
{
    QHash<qint64, double> balances;
    for (const QVariantList &ids : groupsOf(accounts)) {
        const QHash<qint64, double> opening = openingBalances(db, ids);
        for (const QVariant &id : ids) {
            const qint64 account = id.toLongLong();
            if (missingToo || opening.contains(account))
                balances.insert(account, opening.value(account) + sums.value(account));
        }
    }
    return balances;
}

} // namespace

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
        const bool carryOn = before < on && totalIsRunningSum(db);
        if (!carryOn) {
            for (const QVariantList &ids : accountGroups(accountIds))
                addBalances(balances, db, ids, groupedSums(db, ids, before, on));
            return balances;
        }
        // The rows before the period are the long part: read in slices at
        // once; the period's few rows are added on here.
        const QVariantList accounts = distinctIds(accountIds);
        const QHash<qint64, Sides> sides = sumsInSlices<Sides>(
            db, accounts, [before](const platform::Database &reader, const QVariantList &ids) {
                return earlierSides(reader, ids, before);
            });
        for (const QVariantList &ids : groupsOf(accounts)) {
            addBalances(balances, db, ids, carriedSums(db, ids, before, on, sidesOf(sides, ids)));
        }
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
    return balances;
}

// Each group's sides before the period, read in turn on a connection of the
// worker's own; a group's future holds them, or the failure that ended the
// reading.
struct PeriodBalancesAhead::Worker
{
    std::vector<std::promise<QHash<qint64, Sides>>> sides;
    std::vector<std::future<QHash<qint64, Sides>>> ready;
    std::atomic<bool> stop{false};
    std::thread thread;

    Worker(const QString &path, const QList<QList<qint64>> &groups, const QString &before)
        : sides(groups.size())
    {
        for (auto &promise : sides)
            ready.push_back(promise.get_future());
        thread = std::thread([this, path, groups, before] { read(path, groups, before); });
    }

    void read(const QString &path, const QList<QList<qint64>> &groups, const QString &before)
    {
        qsizetype i = 0;
        try {
            platform::Database own =
                platform::Database::open(path, platform::Database::Mode::ReadOnly);
            for (; i < groups.size() && !stop; ++i) {
                QHash<qint64, Sides> group;
                for (const QVariantList &ids : accountGroups(groups.at(i)))
                    group.insert(earlierSides(own, ids, before));
                sides[i].set_value(std::move(group));
            }
            own.close();
        } catch (...) {
            // The groups left are read on the run's own connection.
            for (; i < groups.size(); ++i)
                sides[i].set_exception(std::current_exception());
        }
    }
};

PeriodBalancesAhead::PeriodBalancesAhead(const platform::Database &db,
                                         const QList<QList<qint64>> &groups, const QDate &from,
                                         const QDate &to, const QDate &postedOn)
    : m_db(db), m_groups(groups), m_from(from), m_to(to)
{
    // Inside a transaction the worker would not see its rows.
    if (!from.isValid() || !to.isValid() || !postedOn.isValid() || postedOn < from || to < from ||
        groups.isEmpty() || db.path().isEmpty() || db.transactionDepth() != 0)
        return;
    try {
        if (!totalIsRunningSum(db))
            return;
    } catch (const DbError &) {
        return;
    }
    try {
        m_worker = std::make_unique<Worker>(db.path(), groups, computed::isoDay(from));
    } catch (const std::system_error &) {
        // No thread to be had: each group is read when it is asked for.
    }
}

PeriodBalancesAhead::~PeriodBalancesAhead()
{
    if (!m_worker)
        return;
    m_worker->stop = true;
    m_worker->thread.join();
}

QHash<qint64, PeriodBalances> PeriodBalancesAhead::groupBalances(qsizetype group)
{
    const QList<qint64> accounts = m_groups.value(group);
    if (m_worker && group >= 0 && group < qsizetype(m_worker->ready.size()) &&
        m_worker->ready[group].valid()) {
        try {
            const QHash<qint64, Sides> sides = m_worker->ready[group].get();
            const QString before = computed::isoDay(m_from);
            const QString on = computed::isoDayAfter(m_to);
            QHash<qint64, PeriodBalances> balances;
            for (const QVariantList &ids : accountGroups(accounts)) {
                addBalances(balances, m_db, ids,
                            carriedSums(m_db, ids, before, on, sidesOf(sides, ids)));
            }
            return balances;
        } catch (...) {
            // Read again below, where a failure shows its box.
        }
    }
    return AccountBalancesAroundEach(m_db, accounts, m_from, m_to);
}

QHash<qint64, double> AccountBalancesOnEach(const platform::Database &db,
                                            const QList<qint64> &accountIds, const QDate &date)
{
    try {
        computed::checkDate(date);
        const QString day = computed::isoDayAfter(date);
        const QVariantList accounts = distinctIds(accountIds);
        return withOpening(
            db, accounts,
            sumsInSlices<double>(db, accounts,
                                 [day](const platform::Database &on, const QVariantList &ids) {
                                     return sumsBefore(on, ids, day);
                                 }),
            true);
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
}

QHash<qint64, double> AccountBalancesEach(const platform::Database &db,
                                          const QList<qint64> &accountIds)
{
    try {
        const QVariantList accounts = distinctIds(accountIds);
        return withOpening(db, accounts, sumsInSlices<double>(db, accounts, allSums), false);
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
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

namespace data {

QString BalanceText(double balance, ZeroSide zero)
{
    const bool debit = balance > 0 || (balance == 0 && zero == ZeroSide::Debit);
    return numbers::formatFixed(numbers::roundHalfEven(qAbs(balance), 2), 2) +
           (debit ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

} // namespace data
