/*
 * Works out an item's stock as its opening quantity plus the signed sum of its lines, and builds
 * the SQL expression that gives each line its sign. Both public queries run through one helper and
 * differ only in the date limit they pass. The expression builder leaves the writing of each type
 * word to a callback, which here binds the word as a value. A database error ends in the error box
 * and an empty result, so a caller can tell it from a stock of 0.
 */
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

// The words go into the caller's bound values, so the expression only works in a query run with
// that same Bound.
QString signedQty(Bound &bound)
{
    return data::StockMovedSql(QStringLiteral("TransactionType"), QStringLiteral("Qty"),
                               [&](const QVariant &word) { return bound.add(word); });
}

std::optional<double> stock(const platform::Database &db, qint64 itemId, const QDate &date,
                            bool onTheDay)
{
    try {
        data::computed::checkDate(date);
        const platform::RecordSet item = data::openRecordset(
            db, QStringLiteral("SELECT OpStock FROM Items WHERE ItemID = ?"), {itemId});
        const double opening = item.value(0).toDouble(); // Null counts as 0
        // One "<" serves both questions: for 10 May the limit is 10 May itself (before) or 11 May
        // (on the day). A line without a date passes neither, since a comparison with Null is not
        // true.
        const QString day =
            onTheDay ? data::computed::isoDayAfter(date) : data::computed::isoDay(date);
        Bound bound;
        // TOTAL gives 0.0 where SUM would give Null, so an item without lines has its opening
        // stock.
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

// One CASE on the type, sales and purchases first, so most lines are told by
// one comparison (in the column's own collation, as IN would compare).
QString StockMovedSql(const QString &typeColumn, const QString &qty,
                      const std::function<QString(const QVariant &word)> &word)
{
    // The minus is put straight before the text of qty, so qty must be a single operand: "a + b"
    // would become "-a + b".
    QString sql = QStringLiteral("CASE ") + typeColumn + QStringLiteral(" WHEN ") +
                  word(entrytypes::word(entrytypes::Type::Sale)) + QStringLiteral(" THEN -") + qty +
                  QStringLiteral(" WHEN ") + word(entrytypes::word(entrytypes::Type::Purchase)) +
                  QStringLiteral(" THEN ") + qty;
    // These two already have their WHEN; CASE stops at the first match, so a second one would
    // never be reached.
    const QVariantList first{entrytypes::word(entrytypes::Type::Sale),
                             entrytypes::word(entrytypes::Type::Purchase)};
    for (const auto &[stock, sign] :
         {std::pair{entrytypes::Stock::In, ""}, std::pair{entrytypes::Stock::Out, "-"}})
        for (const QVariant &moving : entrytypes::wordsMoving(stock))
            if (!first.contains(moving))
                sql += QStringLiteral(" WHEN ") + word(moving) + QStringLiteral(" THEN ") +
                       QLatin1String(sign) + qty;
    // A Null type equals no WHEN and lands on the 0 as well.
    return sql + QStringLiteral(" ELSE 0 END");
}

} // namespace data
