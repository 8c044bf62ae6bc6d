// The balances of many accounts, for a run over a thousand farmers: the
// accounts are read a group at a time, and a large run in slices on
// connections of their own.
#include "balancereads.h"
#include "balances.h"

#include <algorithm>
#include <functional>
#include <future>
#include <system_error>
#include <vector>

using platform::DbError;

namespace data {

namespace {

using balancereads::distinctIds;
using balancereads::groupsOf;
using balancereads::openingBalances;
using balancereads::sumsBefore;
using numbers::ExactSum;

// Debits - credits of an account's rows before the period and up to its
// end; 0 without rows.
struct PeriodSums
{
    ExactSum before, on;
};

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

template <class T>
using SliceSums = std::function<QHash<qint64, T>(const platform::Database &, const QVariantList &)>;

// Debits - credits of every row of each account of the group, whatever its
// date; an account without rows is left out (0). Throws DbError.
QHash<qint64, ExactSum> allSums(const platform::Database &db, const QVariantList &ids)
{
    return sumsBefore(db, ids, {});
}

// The accounts cut into the slices their readers take: two readers from two
// accounts on, one more for each hundred up to six, and none but this
// connection inside a transaction, whose rows another connection would not
// see. This connection takes the first slice, the smallest, as it has other
// work.
QList<QVariantList> slicesOf(const platform::Database &db, const QVariantList &accounts)
{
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
    return slices;
}

// The sums of every account, read slice by slice at once: the first slice
// on this connection, each other one on a read-only connection of its own,
// since the walk of years of ledger rows is the whole cost and a cold cache
// answers several readers at once about as fast as one. A slice whose
// reader cannot be had or fails is read on this connection. Throws DbError.
template <class T>
QHash<qint64, T> sumsInSlices(const platform::Database &db, const QVariantList &accounts,
                              const SliceSums<T> &sums)
{
    const QList<QVariantList> slices = slicesOf(db, accounts);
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
        const QVariantList accounts = distinctIds(accountIds);
        const QHash<qint64, PeriodSums> sums = sumsInSlices<PeriodSums>(
            db, accounts, [&](const platform::Database &reader, const QVariantList &ids) {
                const QHash<qint64, ExactSum> earlier = sumsBefore(reader, ids, before);
                const QHash<qint64, ExactSum> later = sumsBefore(reader, ids, on);
                QHash<qint64, PeriodSums> both;
                for (const QVariant &id : ids)
                    both.insert(id.toLongLong(),
                                {earlier.value(id.toLongLong()), later.value(id.toLongLong())});
                return both;
            });
        for (const QVariantList &ids : groupsOf(accounts))
            addBalances(balances, db, ids, sums);
    } catch (const DbError &error) {
        computed::showError(error);
        return {};
    }
    return balances;
}

PeriodBalancesAhead::PeriodBalancesAhead(const platform::Database &db,
                                         const QList<QList<qint64>> &groups, const QDate &from,
                                         const QDate &to, const QDate &)
    : m_db(db), m_groups(groups), m_from(from), m_to(to)
{
}

PeriodBalancesAhead::~PeriodBalancesAhead() = default;

QHash<qint64, PeriodBalances> PeriodBalancesAhead::groupBalances(qsizetype group)
{
    return AccountBalancesAroundEach(m_db, m_groups.value(group), m_from, m_to);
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

} // namespace data
