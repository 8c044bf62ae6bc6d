#include "itemstock.h"

#include "computed.h"
#include "entrytypes.h"
#include "session.h"

#include <utility>

namespace {
using entrytypes::Bound;
} // namespace

namespace modVoucherModify {

namespace {

// A line's effect on stock: its quantity in, its quantity out, or nothing.
// Any other type (the farmer bill's milk lines, "Bill", share the table)
// leaves the stock alone. One CASE on the type, sales and purchases first,
// so most lines are told by one comparison (in the column's own collation,
// as IN would compare).
QString signedQty(Bound &bound)
{
    QString sql =
        QStringLiteral("CASE TransactionType WHEN ") +
        bound.add(entrytypes::word(entrytypes::Type::Sale)) + QStringLiteral(" THEN -Qty WHEN ") +
        bound.add(entrytypes::word(entrytypes::Type::Purchase)) + QStringLiteral(" THEN Qty");
    const QVariantList first{entrytypes::word(entrytypes::Type::Sale),
                             entrytypes::word(entrytypes::Type::Purchase)};
    for (const auto &[stock, sign] :
         {std::pair{entrytypes::Stock::In, ""}, std::pair{entrytypes::Stock::Out, "-"}})
        for (const QVariant &word : entrytypes::wordsMoving(stock))
            if (!first.contains(word))
                sql += QStringLiteral(" WHEN ") + bound.add(word) + QStringLiteral(" THEN ") +
                       QLatin1String(sign) + QStringLiteral("Qty");
    return sql + QStringLiteral(" ELSE 0 END");
}

std::optional<double> stock(const platform::Database &db, qint64 itemId, const QDate &date,
                            bool onTheDay)
{
    try {
        data::computed::checkDate(date);
        const platform::RecordSet item = data::openRecordset(
            db, QStringLiteral("SELECT OpStock FROM Items WHERE ItemID = ?"), {itemId});
        const double opening = item.value(0).toDouble(); // Null counts as 0
        const QString day =
            onTheDay ? data::computed::isoDayAfter(date) : data::computed::isoDay(date);
        Bound bound;
        const QString sql = QStringLiteral("SELECT TOTAL(") + signedQty(bound) +
                            QStringLiteral(") FROM \"Transaction\" WHERE ItemID = ") +
                            bound.add(itemId) + QStringLiteral(" AND \"Date\" < ") + bound.add(day);
        const platform::RecordSet lines = data::openRecordset(db, sql, bound.values());
        return opening + lines.value(0).toDouble();
    } catch (const platform::DbError &error) {
        data::computed::showError(error);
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

namespace data {

QHash<qint64, ItemPeriodStock> ItemStocksOfPeriod(const platform::Database &db, const QDate &from,
                                                  const QDate &to)
{
    data::computed::checkDate(from);
    data::computed::checkDate(to);
    // One pass over the lines up to the period's end, in item order through
    // the index that carries the type and quantity, so no line's row is read
    // and no item's history is walked twice. Each line's effect is worked out
    // once: before the period or in it, never both.
    Bound bound;
    const QString from1 = bound.add(data::computed::isoDay(from));
    const QString until = bound.add(data::computed::isoDayAfter(to));
    const QString moved = modVoucherModify::signedQty(bound);
    const QString type = QStringLiteral("TransactionType");
    const QString bought =
        bound.in(type, entrytypes::wordsCounted(entrytypes::Counted::ItemPurchase));
    const QString sold = bound.in(type, entrytypes::wordsCounted(entrytypes::Counted::ItemSale));
    const QString sql =
        QStringLiteral("SELECT i.ItemID, TOTAL(i.OpStock), TOTAL(m.before), TOTAL(m.bought), "
                       "TOTAL(m.sold), TOTAL(m.moved) FROM Items i LEFT JOIN ("
                       "SELECT ItemID, TOTAL(CASE WHEN \"Date\" < ") +
        from1 + QStringLiteral(" THEN ") + moved +
        QStringLiteral(" END) AS before, TOTAL(CASE WHEN \"Date\" >= ") + from1 +
        QStringLiteral(" AND ") + bought +
        QStringLiteral(" THEN Qty END) AS bought, TOTAL(CASE WHEN \"Date\" >= ") + from1 +
        QStringLiteral(" AND ") + sold +
        QStringLiteral(" THEN Qty END) AS sold, TOTAL(CASE WHEN \"Date\" >= ") + from1 +
        QStringLiteral(" THEN ") + moved +
        QStringLiteral(
            " END) AS moved FROM \"Transaction\" WHERE ItemID IS NOT NULL AND \"Date\" < ") +
        until + QStringLiteral(" GROUP BY ItemID) m ON m.ItemID = i.ItemID GROUP BY i.ItemID");
    const platform::RecordSet rows = data::openRecordset(db, sql, bound.values());
    QHash<qint64, ItemPeriodStock> stocks;
    for (const QVariantList &row : rows.rows()) {
        const double opening = row.at(1).toDouble();
        stocks.insert(row.at(0).toLongLong(),
                      {opening + row.at(2).toDouble(), row.at(3).toDouble(), row.at(4).toDouble(),
                       opening + row.at(2).toDouble() + row.at(5).toDouble()});
    }
    return stocks;
}

} // namespace data
