#include "balances.h"

#include "platform/core/numbers.h"

#include "lookups.h"
#include "session.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <system_error>
#include <vector>

using platform::DbError;

namespace data {

namespace {

using computed::Result;
using numbers::ExactSum;

// Debits - credits of the rows, as the engine's whole-number sum of each
// amount in ten-thousandths: exact in any order. Amounts that are Null count
// as 0; rows with another DC count on neither side.
QString netUnits()
{
    return QStringLiteral("SUM(") + data::SignedUnitsSql() + u')';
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

// The account's rows that meet the condition, read on its index.
ExactSum postings(const platform::Database &db, qint64 accountId, const QString &condition,
                  const QVariantList &values)
{
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT ") + netUnits() +
            QStringLiteral(" FROM \"Tran\" WHERE AccountID = ? AND ") + condition,
        QVariantList{accountId} + values);
    return data::SumOf(rs.value(0));
}

// The balances read the months the engine keeps summed (TranMonthTotal)
// before the month of their day, and that month's rows up to the day: a
// text dated before "yyyy-MM" has a month key before it, and one on or after
// it a key on or after it, so the two parts never overlap or leave a row
// out. The day's own month counts whole when its last date is before the
// day and not at all when its first date is on or after it; only a day
// within it reads its rows.
QString monthOf(const QString &isoDay)
{
    return isoDay.left(7);
}

// Of the kept months up to ?1, the day's month being ?1 and the day ?2: a
// month that counts whole, and one that must be read row by row (a bound
// that is Null is read too).
const QString WholeMonth = QStringLiteral("(Month < ?1 OR HighDate < ?2)");
const QString MonthToRead =
    QStringLiteral("CASE WHEN Month < ?1 OR HighDate < ?2 OR LowDate >= ?2 THEN 0 ELSE 1 END");

// The account's kept months before the month given.
ExactSum keptBefore(const platform::Database &db, qint64 accountId, const QString &month)
{
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT SUM(Units) FROM TranMonthTotal WHERE AccountID = ? AND Month < ?"),
        {accountId, month});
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

// The sums of a statement's rows "AccountID, sum" added to each account's.
void addSums(QHash<qint64, ExactSum> &sums, const platform::RecordSet &rs)
{
    for (const QVariantList &row : rs.rows())
        sums[row.at(0).toLongLong()] += data::SumOf(row.at(1));
}

// Debits - credits of each account's rows dated before the ISO day (an
// empty day: of all its rows), from the kept months and, for an account
// whose day falls within its month's dates, that month's rows up to the day;
// an account without rows is left out (0). Throws DbError.
QHash<qint64, ExactSum> sumsBefore(const platform::Database &db, const QVariantList &ids,
                                   const QString &day)
{
    QHash<qint64, ExactSum> sums;
    if (day.isEmpty()) {
        addSums(sums, data::openRecordset(db,
                                          QStringLiteral("SELECT AccountID, SUM(Units) FROM "
                                                         "TranMonthTotal WHERE AccountID IN (") +
                                              idMarks(ids.size(), 1) +
                                              QStringLiteral(") GROUP BY AccountID"),
                                          ids));
        return sums;
    }
    const QVariantList cut{monthOf(day), day};
    const platform::RecordSet kept = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, SUM(CASE WHEN ") + WholeMonth +
            QStringLiteral(" THEN Units END), MAX(") + MonthToRead +
            QStringLiteral(") FROM TranMonthTotal WHERE AccountID IN (") + idMarks(ids.size(), 3) +
            QStringLiteral(") AND Month <= ?1 GROUP BY AccountID"),
        cut + ids);
    QVariantList partly;
    for (const QVariantList &row : kept.rows()) {
        sums.insert(row.at(0).toLongLong(), data::SumOf(row.at(1)));
        if (row.at(2).toInt() != 0)
            partly << row.at(0);
    }
    if (!partly.isEmpty())
        addSums(sums, data::openRecordset(
                          db,
                          QStringLiteral("SELECT AccountID, ") + netUnits() +
                              QStringLiteral(" FROM \"Tran\" WHERE AccountID IN (") +
                              idMarks(partly.size(), 3) +
                              QStringLiteral(") AND \"Date\" >= ?1 AND \"Date\" < ?2 GROUP BY "
                                             "AccountID"),
                          cut + partly));
    return sums;
}

// sumsBefore of one account.
ExactSum sumBefore(const platform::Database &db, qint64 accountId, const QString &day)
{
    return sumsBefore(db, {accountId}, day).value(accountId);
}

std::optional<ExactSum> dated(const platform::Database &db, qint64 accountId, const QDate &date,
                              bool onTheDay)
{
    if (accountId == 0)
        return std::nullopt;
    return trapped([&] {
        computed::checkDate(date);
        const QString day = onTheDay ? computed::isoDayAfter(date) : computed::isoDay(date);
        return openingBalance(db, accountId, true) + sumBefore(db, accountId, day);
    });
}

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
        const ExactSum opening = openingBalance(db, accountId, true);
        balances.before = opening + sumBefore(db, accountId, computed::isoDay(from));
        balances.on = opening + sumBefore(db, accountId, computed::isoDayAfter(to));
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

QString SignedUnitsSql(QStringView row)
{
    const QString prefix = row.isEmpty() ? QString() : row + QLatin1Char('.');
    const QString units = UnitsSql(QString(prefix + QStringLiteral("Amount")));
    return QStringLiteral("CASE WHEN ") + prefix + QStringLiteral("DC = 'D' THEN ") + units +
           QStringLiteral(" WHEN ") + prefix + QStringLiteral("DC = 'C' THEN -") + units +
           QStringLiteral(" END");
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
        return data::openingBalance(db, accountId, false) + data::sumBefore(db, accountId, {});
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
        // The kept months that count whole and hold no posting of a later
        // entry, up to the first that does not; the rows from that one on.
        const QString month = data::monthOf(day);
        const QString earlier =
            include ? QStringLiteral("TopVoucherID <= ?3") : QStringLiteral("TopVoucherID < ?3");
        const QVariantList first =
            data::openRecordset(db,
                                QStringLiteral("SELECT MIN(CASE WHEN ") + data::WholeMonth +
                                    QStringLiteral(" AND ") + earlier +
                                    QStringLiteral(" THEN NULL WHEN Month = ?1 AND LowDate >= ?2 "
                                                   "THEN NULL ELSE Month END), SUM(CASE WHEN ") +
                                    data::WholeMonth +
                                    QStringLiteral(" THEN Units END) FROM "
                                                   "TranMonthTotal WHERE AccountID "
                                                   "= ?4 AND Month <= ?1"),
                                {month, day, voucherId, accountId})
                .rows()
                .value(0);
        if (first.value(0).isNull())
            return opening + data::SumOf(first.value(1));
        const QString from = first.value(0).toString();
        return opening + data::keptBefore(db, accountId, from) +
               data::postings(db, accountId,
                              QStringLiteral("\"Date\" >= ? AND \"Date\" < ? AND VoucherID ") +
                                  (include ? QStringLiteral("<= ?") : QStringLiteral("< ?")),
                              {from, day, voucherId});
    }));
}

} // namespace modVoucherModify
