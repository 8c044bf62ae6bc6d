#include "itemstock.h"

#include "computed.h"
#include "session.h"

namespace modVoucherModify {

namespace {

// Line types by their effect on stock. Any other type (the farmer bill's
// milk lines, "Bill", share the table) leaves the stock alone.
const QString Inward =
    QStringLiteral("('Purchase', 'Sale Return', 'Production', 'Milling Prod', 'Unassemble Prod', "
                   "'Items Received', 'Items Receive', 'Party Prod')");
const QString Outward =
    QStringLiteral("('Sale', 'Purchase Return', 'Consumption', 'Milling Cons', 'Unassemble Cons', "
                   "'Items Issued', 'Items Issue', 'Party Cons')");

std::optional<double> stock(const platform::Database &db, qint64 itemId, const QDate &date,
                            bool onTheDay)
{
    try {
        computed::checkDate(date);
        const platform::RecordSet item = data::openRecordset(
            db, QStringLiteral("SELECT OpStock FROM Items WHERE ItemID = ?"), {itemId});
        const double opening = item.value(0).toDouble(); // Null counts as 0
        const QString day = onTheDay ? computed::isoDayAfter(date) : computed::isoDay(date);
        const platform::RecordSet lines = data::openRecordset(
            db,
            QStringLiteral("SELECT TOTAL(CASE WHEN TransactionType IN ") + Inward +
                QStringLiteral(" THEN Qty END) - TOTAL(CASE WHEN TransactionType IN ") + Outward +
                QStringLiteral(" THEN Qty END) FROM \"Transaction\" "
                               "WHERE ItemID = ? AND \"Date\" < ?"),
            {itemId, day});
        return opening + lines.value(0).toDouble();
    } catch (const platform::DbError &error) {
        computed::showError(error);
        return std::nullopt;
    }
}

} // namespace

std::optional<double> ItemStockBefore(const platform::Database &db, qint64 itemId,
                                      const QDate &date)
{
    return stock(db, itemId, date, false);
}

std::optional<double> ItemStockOn(const platform::Database &db, qint64 itemId, const QDate &date)
{
    return stock(db, itemId, date, true);
}

} // namespace modVoucherModify
