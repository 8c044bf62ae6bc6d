#include "balancereads.h"

#include "balances.h"
#include "session.h"
#include "lookups.h"

#include <QSet>
#include <QStringList>

namespace data::balancereads {

using numbers::ExactSum;

namespace {

// The accounts in statements of at most this many, well inside the
// engine's limit on bound values.
constexpr qsizetype AccountsPerStatement = 400;

// Debits - credits of the rows, as the engine's whole-number sum of each
// amount in ten-thousandths: exact in any order. Amounts that are Null count
// as 0; rows with another DC count on neither side.
QString netUnits()
{
    return QStringLiteral("SUM(") + SignedUnitsSql() + u')';
}

// The account's rows that meet the condition, read on its index.
ExactSum postings(const platform::Database &db, qint64 accountId, const QString &condition,
                  const QVariantList &values)
{
    const platform::RecordSet rs =
        openRecordset(db,
                      QStringLiteral("SELECT ") + netUnits() +
                          QStringLiteral(" FROM \"Tran\" WHERE AccountID = ? AND ") + condition,
                      QVariantList{accountId} + values);
    return SumOf(rs.value(0));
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
    const platform::RecordSet rs = openRecordset(
        db,
        QStringLiteral("SELECT SUM(Units) FROM TranMonthTotal WHERE AccountID = ? AND Month < ?"),
        {accountId, month});
    return SumOf(rs.value(0));
}

// The sums of a statement's rows "AccountID, sum" added to each account's.
void addSums(QHash<qint64, ExactSum> &sums, const platform::RecordSet &rs)
{
    for (const QVariantList &row : rs.rows())
        sums[row.at(0).toLongLong()] += SumOf(row.at(1));
}

} // namespace

ExactSum openingBalance(const platform::Database &db, qint64 accountId, bool missingIsZero)
{
    const platform::RecordSet rs = openRecordset(
        db, QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = ?"), {accountId});
    if (rs.isEmpty() && missingIsZero)
        return {};
    return ExactSum::of(rs.value(0).toDouble()); // Null counts as 0
}

QHash<qint64, ExactSum> openingBalances(const platform::Database &db, const QVariantList &ids)
{
    const platform::RecordSet rs =
        openRecordset(db,
                      QStringLiteral("SELECT AccountID, OPBal FROM Account WHERE AccountID IN (") +
                          idMarks(ids.size(), 1) + u')',
                      ids);
    QHash<qint64, ExactSum> opening;
    for (const QVariantList &row : rs.rows())
        opening.insert(row.at(0).toLongLong(), ExactSum::of(row.at(1).toDouble()));
    return opening;
}

QString idMarks(qsizetype count, int firstMark)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?") + QString::number(firstMark + i);
    return marks.join(QStringLiteral(", "));
}

QHash<qint64, ExactSum> sumsBefore(const platform::Database &db, const QVariantList &ids,
                                   const QString &day)
{
    QHash<qint64, ExactSum> sums;
    if (day.isEmpty()) {
        addSums(sums,
                openRecordset(db,
                              QStringLiteral("SELECT AccountID, SUM(Units) FROM "
                                             "TranMonthTotal WHERE AccountID IN (") +
                                  idMarks(ids.size(), 1) + QStringLiteral(") GROUP BY AccountID"),
                              ids));
        return sums;
    }
    const QVariantList cut{monthOf(day), day};
    const platform::RecordSet kept = openRecordset(
        db,
        QStringLiteral("SELECT AccountID, SUM(CASE WHEN ") + WholeMonth +
            QStringLiteral(" THEN Units END), MAX(") + MonthToRead +
            QStringLiteral(") FROM TranMonthTotal WHERE AccountID IN (") + idMarks(ids.size(), 3) +
            QStringLiteral(") AND Month <= ?1 GROUP BY AccountID"),
        cut + ids);
    QVariantList partly;
    for (const QVariantList &row : kept.rows()) {
        sums.insert(row.at(0).toLongLong(), SumOf(row.at(1)));
        if (row.at(2).toInt() != 0)
            partly << row.at(0);
    }
    if (!partly.isEmpty())
        addSums(sums,
                openRecordset(db,
                              QStringLiteral("SELECT AccountID, ") + netUnits() +
                                  QStringLiteral(" FROM \"Tran\" WHERE AccountID IN (") +
                                  idMarks(partly.size(), 3) +
                                  QStringLiteral(") AND \"Date\" >= ?1 AND \"Date\" < ?2 GROUP BY "
                                                 "AccountID"),
                              cut + partly));
    return sums;
}

ExactSum sumBefore(const platform::Database &db, qint64 accountId, const QString &day)
{
    return sumsBefore(db, {accountId}, day).value(accountId);
}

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

QList<QVariantList> groupsOf(const QVariantList &ids)
{
    QList<QVariantList> groups;
    for (qsizetype i = 0; i < ids.size(); i += AccountsPerStatement)
        groups << ids.mid(i, AccountsPerStatement);
    return groups;
}

ExactSum sumAtVoucher(const platform::Database &db, qint64 accountId, qint64 voucherId,
                      const QString &day, bool include)
{
    // The kept months that count whole and hold no posting of a later
    // entry, up to the first that does not; the rows from that one on.
    const QString month = monthOf(day);
    const QString earlier =
        include ? QStringLiteral("TopVoucherID <= ?3") : QStringLiteral("TopVoucherID < ?3");
    const QVariantList first =
        openRecordset(db,
                      QStringLiteral("SELECT MIN(CASE WHEN ") + WholeMonth +
                          QStringLiteral(" AND ") + earlier +
                          QStringLiteral(" THEN NULL WHEN Month = ?1 AND LowDate >= ?2 "
                                         "THEN NULL ELSE Month END), SUM(CASE WHEN ") +
                          WholeMonth +
                          QStringLiteral(" THEN Units END) FROM "
                                         "TranMonthTotal WHERE AccountID "
                                         "= ?4 AND Month <= ?1"),
                      {month, day, voucherId, accountId})
            .rows()
            .value(0);
    if (first.value(0).isNull())
        return SumOf(first.value(1));
    const QString from = first.value(0).toString();
    return keptBefore(db, accountId, from) +
           postings(db, accountId,
                    QStringLiteral("\"Date\" >= ? AND \"Date\" < ? AND VoucherID ") +
                        (include ? QStringLiteral("<= ?") : QStringLiteral("< ?")),
                    {from, day, voucherId});
}

} // namespace data::balancereads
