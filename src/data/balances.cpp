/*
 * Works out one account's balance as its opening balance plus a signed sum of its postings, and
 * hands it on as an exact sum, a rounded double, a Result or a text. A DbError raised while a
 * balance is read ends in the error box and an empty optional. Sums stay exact until figure()
 * rounds them, after the last addition. Days go down as exclusive bounds, so a balance that
 * includes a day asks for the rows before the next one. The SQL helpers write amounts as whole
 * ten-thousandths, which SumOf takes back.
 */
#include "balances.h"

#include "platform/core/numbers.h"

#include "balancereads.h"
#include "lookups.h"

using platform::DbError;

namespace data {

namespace {

using balancereads::openingBalance;
using balancereads::sumBefore;
using computed::Result;
using numbers::ExactSum;

QDate voucherDate(const platform::Database &db, qint64 voucherId)
{
    const QVariant date = modVoucherModify::VoucherField(db, voucherId, QStringLiteral("Date"));
    // Null or a value of another type stops here, because toDate() would turn it into an invalid
    // QDate without any error.
    if (date.typeId() != QMetaType::QDate)
        throw DbError(platform::dberr::SyntaxError,
                      QStringLiteral("Syntax error in date in query expression: entry %1 has "
                                     "no date.")
                          .arg(voucherId));
    return date.toDate();
}

// Catches DbError alone; any other exception passes through to the caller.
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

// onTheDay picks the exclusive bound: for 10 March, true gives 11 March, so rows of the 10th
// count, and false gives 10 March, so they don't.
std::optional<ExactSum> dated(const platform::Database &db, qint64 accountId, const QDate &date,
                              bool onTheDay)
{
    if (accountId == 0)
        return std::nullopt;
    return trapped([&] {
        // The check stands inside the trapped call, so a DbError from it is shown like one from
        // the reads.
        computed::checkDate(date);
        const QString day = onTheDay ? computed::isoDayAfter(date) : computed::isoDay(date);
        return openingBalance(db, accountId, true) + sumBefore(db, accountId, day);
    });
}

} // namespace

std::optional<numbers::ExactSum> ExactBalanceOn(const platform::Database &db, qint64 accountId,
                                                const QDate &date)
{
    // Answered here because dated() gives no value for account 0, which the caller would take for
    // a failure.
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
        // If this second read throws, before keeps its value and only on stays unset.
        balances.on = opening + sumBefore(db, accountId, computed::isoDayAfter(to));
    } catch (const DbError &error) {
        computed::showError(error);
    }
    return balances;
}

Result AccountBalanceOnResult(const platform::Database &db, qint64 accountId, const QDate &date)
{
    // Account 0 has to be sorted out first: AccountBalanceOn gives an empty optional for it as
    // well as for a failure, and past this line an empty one can only mean a failure.
    if (accountId == 0)
        return Result::none();
    const std::optional<double> balance = modVoucherModify::AccountBalanceOn(db, accountId, date);
    return balance ? Result::of(*balance) : Result::failed();
}

// CAST cuts the fraction off, so ROUND comes first: a product of 122999.9999 must become 123000,
// not 122999. The column text goes into the SQL as given.
QString UnitsSql(QStringView column)
{
    return QStringLiteral("CAST(ROUND(") + column + QStringLiteral(" * 10000) AS INTEGER)");
}

QString SignedUnitsSql(QStringView row)
{
    const QString prefix = row.isEmpty() ? QString() : row + QLatin1Char('.');
    const QString units = UnitsSql(QString(prefix + QStringLiteral("Amount")));
    // There is no ELSE, so a row on neither side yields Null, which SUM skips. An amount of 25.50
    // counts as 255000 with DC 'D' and as -255000 with 'C'.
    return QStringLiteral("CASE WHEN ") + prefix + QStringLiteral("DC = 'D' THEN ") + units +
           QStringLiteral(" WHEN ") + prefix + QStringLiteral("DC = 'C' THEN -") + units +
           QStringLiteral(" END");
}

numbers::ExactSum SumOf(const QVariant &sum)
{
    return numbers::ExactSum::ofUnits(sum.isNull() ? 0 : sum.toLongLong());
}

// The sign is dropped and only the suffix carries it: -150.5 reads "150.50 Cr.". A balance of
// -0.004 rounds to 0.00, so with ZeroSide::Debit it reads "0.00 Dr." although it is below zero.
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
        // Both bounds apply together. For entry 50 dated 10 March, entry 40 dated 12 March is left
        // out by its day, and entry 60 dated 8 March by its number.
        const QString day = data::computed::isoDayAfter(data::voucherDate(db, voucherId));
        return opening + data::balancereads::sumAtVoucher(db, accountId, voucherId, day, include);
    }));
}

} // namespace modVoucherModify
