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
#include <system_error>
#include <thread>
#include <vector>

using platform::DbError;

namespace data {

namespace {

using computed::Result;
using numbers::ExactSum;

// Debits - credits of the rows that meet the condition, as the engine's
// whole-number sum of each amount in ten-thousandths: exact in any order.
// Amounts that are Null count as 0; rows with another DC count on neither
// side.
QString netUnits(const QString &condition = {})
{
    const QString units = data::UnitsSql(u"Amount");
    return QStringLiteral("SUM(CASE WHEN DC = 'D'") + condition + QStringLiteral(" THEN ") + units +
           QStringLiteral(" WHEN DC = 'C'") + condition + QStringLiteral(" THEN -") + units +
           QStringLiteral(" END)");
}

// Throws "no current record" for a missing account unless missingIsZero.
ExactSum openingBalance(const platform::Database &db, qint64 accountId, bool missingIsZero)
{
    const platform::RecordSet rs = data::openRecordset(
        db, QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = ?"), {accountId});
    if (rs.isEmpty() && missingIsZero)
        return {};
    return ExactSum::of(rs.value(0).toDouble()); // Null counts as 0
}

ExactSum postings(const platform::Database &db, qint64 accountId, const QString &condition = {},
                  const QVariantList &values = {})
{
    const platform::RecordSet rs =
        data::openRecordset(db,
                            QStringLiteral("SELECT ") + netUnits() +
                                QStringLiteral(" FROM \"Tran\" WHERE AccountID = ?") + condition,
                            QVariantList{accountId} + values);
    return data::SumOf(rs.value(0));
}

QDate voucherDate(const platform::Database &db, qint64 voucherId)
{
    const QVariant date = modVoucherModify::VoucherField(db, voucherId, QStringLiteral("Date"));
    if (date.typeId() != QMetaType::QDate)
        throw DbError(platform::dberr::SyntaxError,
                      QStringLiteral("Syntax error in date in query expression: entry %1 has "
                                     "no date.")
                          .arg(voucherId));
    return date.toDate();
}

template <typename Compute> std::optional<ExactSum> trapped(Compute compute)
{
    try {
        return compute();
    } catch (const DbError &error) {
        computed::showError(error);
        return std::nullopt;
    }
}

std::optional<double> figure(const std::optional<ExactSum> &sum)
{
    return sum ? std::optional<double>(sum->rounded()) : std::nullopt;
}

std::optional<ExactSum> dated(const platform::Database &db, qint64 accountId, const QDate &date,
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
QHash<qint64, ExactSum> openingBalances(const platform::Database &db, const QVariantList &ids)
{
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, OPBal FROM Account WHERE AccountID IN (") +
            idMarks(ids.size(), 1) + u')',
        ids);
    QHash<qint64, ExactSum> opening;
    for (const QVariantList &row : rs.rows())
        opening.insert(row.at(0).toLongLong(), ExactSum::of(row.at(1).toDouble()));
    return opening;
}

// Debits - credits of an account's rows before the period and up to its
// end; 0 without rows.
struct PeriodSums
{
    ExactSum before, on;
};

// AccountBalancesAround's statement grouped by account: the IN list seeks
// each account's rows on the index.
QHash<qint64, PeriodSums> groupedSums(const platform::Database &db, const QVariantList &ids,
                                      const QString &before, const QString &on)
{
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, ") + netUnits(QStringLiteral(" AND \"Date\" < ?1")) +
            QStringLiteral(", ") + netUnits(QStringLiteral(" AND \"Date\" < ?2")) +
            QStringLiteral(" FROM \"Tran\" WHERE AccountID IN (") + idMarks(ids.size(), 3) +
            QStringLiteral(") AND \"Date\" < MAX(?1, ?2) GROUP BY AccountID"),
        QVariantList{before, on} + ids);
    QHash<qint64, PeriodSums> sums;
    for (const QVariantList &row : rs.rows())
        sums.insert(row.at(0).toLongLong(), {data::SumOf(row.at(1)), data::SumOf(row.at(2))});
    return sums;
}

// postings() with AccountBalanceOn's condition, grouped by account: the
// debits - credits of each account's rows before the day (an empty day: all
// its rows); an account without rows is left out (0). Throws DbError.
QHash<qint64, ExactSum> sumsBefore(const platform::Database &db, const QVariantList &ids,
                                   const QString &day)
{
    const bool dated = !day.isEmpty();
    const platform::RecordSet rs =
        data::openRecordset(db,
                            QStringLiteral("SELECT AccountID, ") + netUnits() +
                                QStringLiteral(" FROM \"Tran\" WHERE AccountID IN (") +
                                idMarks(ids.size(), dated ? 2 : 1) +
                                (dated ? QStringLiteral(") AND \"Date\" < ?1 GROUP BY AccountID")
                                       : QStringLiteral(") GROUP BY AccountID")),
                            dated ? QVariantList{day} + ids : ids);
    QHash<qint64, ExactSum> sums;
    for (const QVariantList &row : rs.rows())
        sums.insert(row.at(0).toLongLong(), data::SumOf(row.at(1)));
    return sums;
}

// The sums before the period of the group's accounts among those read.
QHash<qint64, ExactSum> earlierOf(const QHash<qint64, ExactSum> &earlier, const QVariantList &ids)
{
    QHash<qint64, ExactSum> own;
    for (const QVariant &id : ids)
        if (const auto it = earlier.constFind(id.toLongLong()); it != earlier.cend())
            own.insert(it.key(), *it);
    return own;
}

// groupedSums from the sums before the period (sumsBefore, the long part,
// read elsewhere) and the period's few rows summed here: exact sums add up
// to the same whatever the split. Throws DbError.
QHash<qint64, PeriodSums> carriedSums(const platform::Database &db, const QVariantList &ids,
                                      const QString &before, const QString &on,
                                      const QHash<qint64, ExactSum> &earlier)
{
    QHash<qint64, PeriodSums> sums;
    for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
        sums.insert(it.key(), {*it, *it});
    const platform::RecordSet period = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, ") + netUnits() +
            QStringLiteral(" FROM \"Tran\" WHERE AccountID IN (") + idMarks(ids.size(), 3) +
            QStringLiteral(") AND \"Date\" >= ?1 AND \"Date\" < ?2 GROUP BY AccountID"),
        QVariantList{before, on} + ids);
    for (const QVariantList &row : period.rows())
        sums[row.at(0).toLongLong()].on += data::SumOf(row.at(1));
    return sums;
}

// Opening balance + sums, for each id of the group.
void addBalances(QHash<qint64, PeriodBalances> &balances, const platform::Database &db,
                 const QVariantList &ids, const QHash<qint64, PeriodSums> &sums)
{
    const QHash<qint64, ExactSum> opening = openingBalances(db, ids);
    for (const QVariant &id : ids) {
        const PeriodSums s = sums.value(id.toLongLong());
        const ExactSum openingBalance = opening.value(id.toLongLong());
        balances.insert(id.toLongLong(),
                        PeriodBalances{openingBalance + s.before, openingBalance + s.on});
    }
}

} // namespace

std::optional<numbers::ExactSum> ExactBalanceOn(const platform::Database &db, qint64 accountId,
                                                const QDate &date)
{
    if (accountId == 0)
        return ExactSum();
    return dated(db, accountId, date, true);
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
        const QVariantList sums =
            data::openRecordset(
                db,
                QStringLiteral("SELECT ") + netUnits(QStringLiteral(" AND \"Date\" < ?1")) +
                    QStringLiteral(", ") + netUnits(QStringLiteral(" AND \"Date\" < ?2")) +
                    QStringLiteral(" FROM \"Tran\" WHERE AccountID = ?3 AND "
                                   "\"Date\" < MAX(?1, ?2)"),
                {before, on, accountId})
                .rows()
                .value(0);
        const ExactSum opening = openingBalance(db, accountId, true);
        balances.before = opening + data::SumOf(sums.value(0));
        balances.on = opening + data::SumOf(sums.value(1));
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
QHash<qint64, ExactSum> allSums(const platform::Database &db, const QVariantList &ids)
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
QHash<qint64, ExactSum> withOpening(const platform::Database &db, const QVariantList &accounts,
                                    const QHash<qint64, ExactSum> &sums, bool missingToo)
{
    QHash<qint64, ExactSum> balances;
    for (const QVariantList &ids : groupsOf(accounts)) {
        const QHash<qint64, ExactSum> opening = openingBalances(db, ids);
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
        if (before >= on) {
            for (const QVariantList &ids : accountGroups(accountIds))
                addBalances(balances, db, ids, groupedSums(db, ids, before, on));
            return balances;
        }
        // The rows before the period are the long part: read in slices at
        // once; the period's few rows are added on here.
        const QVariantList accounts = distinctIds(accountIds);
        const QHash<qint64, ExactSum> earlier = sumsInSlices<ExactSum>(
            db, accounts, [before](const platform::Database &reader, const QVariantList &ids) {
                return sumsBefore(reader, ids, before);
            });
        for (const QVariantList &ids : groupsOf(accounts))
            addBalances(balances, db, ids,
                        carriedSums(db, ids, before, on, earlierOf(earlier, ids)));
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
    return balances;
}

// Each group's sums before the period, read in turn on a connection of the
// worker's own; a group's future holds them, or the failure that ended the
// reading.
struct PeriodBalancesAhead::Worker
{
    std::vector<std::promise<QHash<qint64, ExactSum>>> sums;
    std::vector<std::future<QHash<qint64, ExactSum>>> ready;
    std::atomic<bool> stop{false};
    std::thread thread;

    Worker(const QString &path, const QList<QList<qint64>> &groups, const QString &before)
        : sums(groups.size())
    {
        for (auto &promise : sums)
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
                QHash<qint64, ExactSum> group;
                for (const QVariantList &ids : accountGroups(groups.at(i)))
                    group.insert(sumsBefore(own, ids, before));
                sums[i].set_value(std::move(group));
            }
            own.close();
        } catch (...) {
            // The groups left are read on the run's own connection.
            for (; i < groups.size(); ++i)
                sums[i].set_exception(std::current_exception());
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
            const QHash<qint64, ExactSum> earlier = m_worker->ready[group].get();
            const QString before = computed::isoDay(m_from);
            const QString on = computed::isoDayAfter(m_to);
            QHash<qint64, PeriodBalances> balances;
            for (const QVariantList &ids : accountGroups(accounts))
                addBalances(balances, m_db, ids,
                            carriedSums(m_db, ids, before, on, earlierOf(earlier, ids)));
            return balances;
        } catch (...) {
            // Read again below, where a failure shows its box.
        }
    }
    return AccountBalancesAroundEach(m_db, accounts, m_from, m_to);
}

QHash<qint64, numbers::ExactSum> AccountBalancesOnEach(const platform::Database &db,
                                                       const QList<qint64> &accountIds,
                                                       const QDate &date)
{
    try {
        computed::checkDate(date);
        const QString day = computed::isoDayAfter(date);
        const QVariantList accounts = distinctIds(accountIds);
        return withOpening(
            db, accounts,
            sumsInSlices<ExactSum>(db, accounts,
                                   [day](const platform::Database &on, const QVariantList &ids) {
                                       return sumsBefore(on, ids, day);
                                   }),
            true);
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
}

QHash<qint64, numbers::ExactSum> AccountBalancesEach(const platform::Database &db,
                                                     const QList<qint64> &accountIds)
{
    try {
        const QVariantList accounts = distinctIds(accountIds);
        return withOpening(db, accounts, sumsInSlices<ExactSum>(db, accounts, allSums), false);
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
}

Result AccountBalanceOnResult(const platform::Database &db, qint64 accountId, const QDate &date)
{
    if (accountId == 0)
        return Result::none();
    const std::optional<double> balance = modVoucherModify::AccountBalanceOn(db, accountId, date);
    return balance ? Result::of(*balance) : Result::failed();
}

QString UnitsSql(QStringView column)
{
    return QStringLiteral("CAST(ROUND(") + column + QStringLiteral(" * 10000) AS INTEGER)");
}

numbers::ExactSum SumOf(const QVariant &sum)
{
    return numbers::ExactSum::ofUnits(sum.isNull() ? 0 : sum.toLongLong());
}

QString BalanceText(double balance, ZeroSide zero)
{
    // The side of the figure shown: a balance that shows as zero is a zero.
    const double shown = numbers::roundHalfEven(qAbs(balance), 2);
    const bool debit = shown != 0 ? balance > 0 : zero == ZeroSide::Debit;
    return numbers::formatFixed(shown, 2) +
           (debit ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

QString BalanceText(const numbers::ExactSum &balance, ZeroSide zero)
{
    return BalanceText(balance.rounded(), zero);
}

} // namespace data

namespace modVoucherModify {

std::optional<double> AccountBalance(const platform::Database &db, qint64 accountId)
{
    return data::figure(data::trapped([&] {
        return data::openingBalance(db, accountId, false) + data::postings(db, accountId);
    }));
}

std::optional<double> AccountBalanceOn(const platform::Database &db, qint64 accountId,
                                       const QDate &date)
{
    return data::figure(data::dated(db, accountId, date, true));
}

std::optional<double> AccountBalanceBefore(const platform::Database &db, qint64 accountId,
                                           const QDate &date)
{
    return data::figure(data::dated(db, accountId, date, false));
}

std::optional<double> AccountBalanceAtVoucher(const platform::Database &db, qint64 accountId,
                                              qint64 voucherId, bool include)
{
    return data::figure(data::trapped([&] {
        const numbers::ExactSum opening = data::openingBalance(db, accountId, false);
        const QString day = data::computed::isoDayAfter(data::voucherDate(db, voucherId));
        const QString order =
            include ? QStringLiteral(" AND VoucherID <= ?") : QStringLiteral(" AND VoucherID < ?");
        return opening + data::postings(db, accountId, QStringLiteral(" AND \"Date\" < ?") + order,
                                        {day, voucherId});
    }));
}

} // namespace modVoucherModify
