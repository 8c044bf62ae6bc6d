#include "itemstock.h"

#include "computed.h"
#include "session.h"

#include <utility>

namespace modVoucherModify {

namespace {

// Line types by their effect on stock. Any other type (the farmer bill's
// milk lines, "Bill", share the table) leaves the stock alone.
const char *const Inward[] = {"Purchase",        "Sale Return",    "Production",    "Milling Prod",
                              "Unassemble Prod", "Items Received", "Items Receive", "Party Prod"};
const char *const Outward[] = {"Sale",         "Purchase Return", "Consumption",
                               "Milling Cons", "Unassemble Cons", "Items Issued",
                               "Items Issue",  "Party Cons"};

// A line's effect on stock: its quantity in, its quantity out, or nothing.
// One CASE on the type, the commonest types first, so most lines are told
// by one comparison (in the column's own collation, as IN would compare).
QString signedQty()
{
    QString sql = QStringLiteral("CASE TransactionType WHEN 'Sale' THEN -Qty WHEN 'Purchase' "
                                 "THEN Qty");
    for (const auto &[types, sign] : {std::pair{&Inward, ""}, std::pair{&Outward, "-"}})
        for (const char *type : *types)
            if (qstrcmp(type, "Sale") != 0 && qstrcmp(type, "Purchase") != 0)
                sql += QStringLiteral(" WHEN '") + QLatin1String(type) + QStringLiteral("' THEN ") +
                       QLatin1String(sign) + QStringLiteral("Qty");
    return sql + QStringLiteral(" ELSE 0 END");
}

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
            QStringLiteral("SELECT TOTAL(") + signedQty() +
                QStringLiteral(") FROM \"Transaction\" WHERE ItemID = ? AND \"Date\" < ?"),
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

QHash<qint64, ItemPeriodStock> ItemStocksOfPeriod(const platform::Database &db, const QDate &from,
                                                  const QDate &to)
{
    computed::checkDate(from);
    computed::checkDate(to);
    // One pass over the lines up to the period's end, in item order through
    // the index that carries the type and quantity, so no line's row is read
    // and no item's history is walked twice. Each line's effect is worked out
    // once: before the period or in it, never both.
    const platform::RecordSet rows = data::openRecordset(
        db,
        QStringLiteral("SELECT i.ItemID, TOTAL(i.OpStock), TOTAL(m.before), TOTAL(m.bought), "
                       "TOTAL(m.sold), TOTAL(m.moved) FROM Items i LEFT JOIN ("
                       "SELECT ItemID, TOTAL(CASE WHEN \"Date\" < ?1 THEN ") +
            signedQty() +
            QStringLiteral(" END) AS before, TOTAL(CASE WHEN \"Date\" >= ?1 AND "
                           "TransactionType = 'Purchase' THEN Qty END) AS bought, "
                           "TOTAL(CASE WHEN \"Date\" >= ?1 AND TransactionType = 'Sale' "
                           "THEN Qty END) AS sold, TOTAL(CASE WHEN \"Date\" >= ?1 THEN ") +
            signedQty() +
            QStringLiteral(" END) AS moved FROM \"Transaction\" WHERE ItemID IS NOT NULL AND "
                           "\"Date\" < ?2 GROUP BY ItemID) m ON m.ItemID = i.ItemID "
                           "GROUP BY i.ItemID"),
        {computed::isoDay(from), computed::isoDayAfter(to)});
    QHash<qint64, ItemPeriodStock> stocks;
    for (const QVariantList &row : rows.rows()) {
        const double opening = row.at(1).toDouble();
        stocks.insert(row.at(0).toLongLong(),
                      {opening + row.at(2).toDouble(), row.at(3).toDouble(), row.at(4).toDouble(),
                       opening + row.at(2).toDouble() + row.at(5).toDouble()});
    }
    return stocks;
}

} // namespace modVoucherModify
