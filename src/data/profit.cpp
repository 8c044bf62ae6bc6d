#include "profit.h"

#include "balances.h"
#include "session.h"

namespace modVoucherModify {

namespace {

using data::computed::Result;

// The group ids are fixed by the company template's chart of groups.
const QString TradingAccounts = QStringLiteral(
    "SELECT AccountID FROM Account WHERE AccountsGroupID IN (22,23,24,26) OR AccountsGroupID IN "
    "(SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (22,23,24,26))");
// AND binds tighter than OR: the groups directly under 9 (trading groups
// excepted), or the groups two levels under 9 that do not sit directly
// under a trading group. Accounts in group 9 itself are not selected.
const QString OtherProfitAccounts = QStringLiteral(
    "SELECT AccountID FROM Account WHERE AccountsGroupID IN (SELECT AccountsGroupID FROM "
    "AccountsGroup WHERE UnderGroupID = 9) AND AccountsGroupID NOT IN (22,23,24,26) OR "
    "AccountsGroupID IN (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN "
    "(SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID = 9) AND AccountsGroupID "
    "NOT IN (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (22,23,24,26)))");

// Debit and credit totals of balances on the day.
struct Totals
{
    double debit = 0;
    double credit = 0;

    void add(double balance)
    {
        if (balance > 0)
            debit += balance;
        else if (balance < 0)
            credit += -balance;
    }
};

// Adds the balance of every account the query selects. False when a balance
// failed (its own box was shown). Query errors throw.
bool addBalances(const platform::Database &db, const QString &accountsSql, const QDate &date,
                 Totals &totals)
{
    const platform::RecordSet accounts = data::openRecordset(db, accountsSql);
    for (const QVariantList &row : accounts.rows()) {
        const Result balance = data::AccountBalanceOnResult(db, row.at(0).toLongLong(), date);
        if (!balance.ok())
            return false;
        if (balance.state == Result::State::Value)
            totals.add(balance.value);
    }
    return true;
}

Result stockValue(const platform::Database &db)
{
    try {
        const QString valuation = data::Options::read(db).requireRow().closingStockValuation();
        if (valuation == QLatin1String("Automatic"))
            return Result::of(
                data::openRecordset(db, QStringLiteral("SELECT TOTAL(OpStockValue) FROM Items"))
                    .value(0)
                    .toDouble());
        if (valuation != QLatin1String("Manual"))
            return Result::none();
        const platform::RecordSet stock = data::openRecordset(
            db, QStringLiteral("SELECT OPBal, DC FROM Account WHERE AccountID = 2"));
        const double value = stock.value(0).toDouble();
        const QString side = stock.value(1).toString();
        if (side == QLatin1String("D"))
            return Result::of(value);
        if (side == QLatin1String("C"))
            return Result::of(-value);
        return Result::none();
    } catch (const platform::DbError &error) {
        data::computed::showError(error);
        return Result::failed();
    }
}

Result grossProfit(const platform::Database &db, const QDate &date)
{
    const Result stock = stockValue(db);
    if (!stock.ok())
        return Result::failed();
    try {
        data::computed::checkDate(date);
        Totals totals;
        if (!addBalances(db, TradingAccounts, date, totals))
            return Result::failed();
        return Result::of(totals.credit - totals.debit - stock.value);
    } catch (const platform::DbError &error) {
        data::computed::showError(error);
        return Result::failed();
    }
}

} // namespace

std::optional<double> ClosingStockValue(const platform::Database &db)
{
    return stockValue(db).optional();
}

std::optional<double> GrossProfitOn(const platform::Database &db, const QDate &date)
{
    return grossProfit(db, date).optional();
}

std::optional<double> NetProfitOn(const platform::Database &db, const QDate &date)
{
    const Result gross = grossProfit(db, date);
    if (!gross.ok())
        return std::nullopt;
    try {
        Totals totals;
        totals.add(-gross.value); // a profit starts the credit side, a loss the debit side
        if (!addBalances(db, OtherProfitAccounts, date, totals))
            return std::nullopt;
        return totals.credit - totals.debit;
    } catch (const platform::DbError &error) {
        data::computed::showError(error);
        return std::nullopt;
    }
}

} // namespace modVoucherModify

namespace data {

QList<qint64> ProfitAccountIds(const platform::Database &db)
{
    QList<qint64> ids;
    for (const QString &sql :
         {modVoucherModify::TradingAccounts, modVoucherModify::OtherProfitAccounts}) {
        const platform::RecordSet accounts = data::openRecordset(db, sql);
        for (const QVariantList &row : accounts.rows())
            ids << row.at(0).toLongLong();
    }
    return ids;
}

} // namespace data
