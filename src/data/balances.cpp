#include "balances.h"

#include "lookups.h"
#include "session.h"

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
