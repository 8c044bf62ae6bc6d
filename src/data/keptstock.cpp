#include "keptstock.h"

#include "balances.h"
#include "computed.h"
#include "entrytypes.h"
#include "itemstock.h"
#include "session.h"

#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace schema {

namespace {

// A type's word as it stands in a trigger, where nothing can be bound.
QString literal(const QVariant &word)
{
    QString text = word.toString();
    text.replace(u'\'', QLatin1String("''"));
    return u'\'' + text + u'\'';
}

// The ten-thousandths the line of the row named moves into stock (negative:
// out of it); 0 for a line that moves none.
QString movedUnits(const QString &row = {})
{
    const QString prefix = row.isEmpty() ? QString() : row + u'.';
    return QLatin1String("COALESCE(") +
           data::StockMovedSql(prefix + QLatin1String("TransactionType"),
                               data::UnitsSql(QString(prefix + QLatin1String("Qty"))), literal) +
           QLatin1String(", 0)");
}

Trigger trigger(const char *name, const char *event, const char *row, bool minus)
{
    const QString n = QLatin1String(name);
    const QString r = QLatin1String(row);
    // A line that moves no stock (a bill's line, a Null quantity) writes
    // nothing.
    return Trigger{n, QStringLiteral("Transaction"), QStringLiteral("ItemMonthStock"),
                   QLatin1String("CREATE TRIGGER IF NOT EXISTS ") + n + QLatin1String(" AFTER ") +
                       QLatin1String(event) + QLatin1String(" ON \"Transaction\" WHEN ") + r +
                       QLatin1String(".ItemID IS NOT NULL AND ") + movedUnits(r) +
                       QLatin1String(" <> 0 BEGIN INSERT INTO ItemMonthStock (ItemID, Month, "
                                     "Units) VALUES (") +
                       r + QLatin1String(".ItemID, ") + monthKeySql(r) + QLatin1String(", ") +
                       QLatin1String(minus ? "-" : "") + movedUnits(r) +
                       QLatin1String(") ON CONFLICT (ItemID, Month) DO UPDATE SET Units = Units "
                                     "+ excluded.Units; END")};
}

// The columns a kept sum depends on; an update of any other leaves it.
constexpr auto Counted = "UPDATE OF ItemID, \"Date\", TransactionType, Qty";

// The kept sums as the lines give them now.
QString computedStock()
{
    return QLatin1String("SELECT ItemID, ") + monthKeySql() + QLatin1String(" AS Month, SUM(") +
           movedUnits() +
           QLatin1String(") AS Units FROM \"Transaction\" WHERE ItemID IS NOT NULL GROUP BY "
                         "ItemID, ") +
           monthKeySql();
}

void makeKeptStock(const platform::Database &db)
{
    platform::WriteTransaction tx(db);
    db.execute(QStringLiteral("DELETE FROM ItemMonthStock"));
    db.execute(QLatin1String("INSERT INTO ItemMonthStock (ItemID, Month, Units) SELECT * FROM (") +
               computedStock() + QLatin1String(") WHERE Units <> 0"));
    tx.commit();
}

} // namespace

Table itemMonthStock()
{
    Table t{QStringLiteral("ItemMonthStock"), {}};
    t.columns.append(Column{QStringLiteral("ItemID"), ColumnType::Long, true});
    t.columns.append(Column{QStringLiteral("Month"), ColumnType::Date, true});
    t.columns.append(Column{QStringLiteral("Units"), ColumnType::Long, false});
    t.withoutRowid = true;
    return t;
}

const QList<Trigger> &itemStockTriggers()
{
    static const QList<Trigger> triggers = {
        trigger("ItemMonthStock_Insert", "INSERT", "NEW", false),
        trigger("ItemMonthStock_Delete", "DELETE", "OLD", true),
        trigger("ItemMonthStock_UpdateFrom", Counted, "OLD", true),
        trigger("ItemMonthStock_UpdateTo", Counted, "NEW", false),
    };
    return triggers;
}

bool checkKeptStock(const platform::Database &db)
{
    if (!db.tableExists(QStringLiteral("ItemMonthStock")))
        return true;
    // A month kept with a sum its lines do not give, or a month of lines
    // that moved stock and is not kept; a kept month whose lines are gone
    // sums to 0.
    const qint64 differing =
        db.scalar(QLatin1String("WITH c AS MATERIALIZED (") + computedStock() +
                  QLatin1String(") SELECT (SELECT count(*) FROM c LEFT JOIN ItemMonthStock k ON "
                                "k.ItemID = c.ItemID AND k.Month = c.Month WHERE COALESCE(k.Units, "
                                "0) <> c.Units) + (SELECT count(*) FROM ItemMonthStock k LEFT "
                                "JOIN c ON c.ItemID = k.ItemID AND c.Month = k.Month WHERE "
                                "c.Month IS NULL AND k.Units IS NOT 0)"))
            .toLongLong();
    if (differing == 0)
        return true;
    makeKeptStock(db);
    return false;
}

} // namespace schema

namespace data {

namespace {

// Each item's opening stock, its kept months before the period's month,
// then over its lines from that month's start (its "yyyy-MM", which every
// date of the month or after it follows) to the period's end: those before
// the period, its purchases and sales, and all it moved. The lines are read
// item by item through the index that carries the type and quantity, so no
// line's row is read and the work does not grow with the years before. Each
// line's effect is worked out once: before the period or in it, never both.
QString periodStockSql(entrytypes::Bound &bound, const QDate &from, const QDate &to)
{
    const QString month = bound.add(from.toString(QStringLiteral("yyyy-MM")));
    const QString from1 = bound.add(data::computed::isoDay(from));
    const QString until = bound.add(data::computed::isoDayAfter(to));
    const QString type = QStringLiteral("t.TransactionType");
    const QString moved = data::StockMovedSql(type, QStringLiteral("t.Qty"),
                                              [&](const QVariant &w) { return bound.add(w); });
    const QString bought =
        bound.in(type, entrytypes::wordsCounted(entrytypes::Counted::ItemPurchase));
    const QString sold = bound.in(type, entrytypes::wordsCounted(entrytypes::Counted::ItemSale));
    const QString inPeriod = QStringLiteral("t.\"Date\" >= ") + from1;
    // An item stands in one group with its lines, in the order of its key;
    // its own columns are the same on each of them.
    return QStringLiteral("SELECT i.ItemID, i.OpStock + 0.0, (SELECT TOTAL(Units) FROM "
                          "ItemMonthStock k WHERE k.ItemID = i.ItemID AND k.Month < ") +
           month + QStringLiteral("), TOTAL(CASE WHEN t.\"Date\" < ") + from1 +
           QStringLiteral(" THEN ") + moved + QStringLiteral(" END), TOTAL(CASE WHEN ") + inPeriod +
           QStringLiteral(" AND ") + bought + QStringLiteral(" THEN t.Qty END), TOTAL(CASE WHEN ") +
           inPeriod + QStringLiteral(" AND ") + sold +
           QStringLiteral(" THEN t.Qty END), TOTAL(CASE WHEN ") + inPeriod +
           QStringLiteral(" THEN ") + moved +
           QStringLiteral(" END) FROM Items i LEFT JOIN \"Transaction\" t ON t.ItemID = i.ItemID "
                          "AND t.\"Date\" >= ") +
           month + QStringLiteral(" AND t.\"Date\" < ") + until +
           QStringLiteral(" GROUP BY i.ItemID");
}

} // namespace

QHash<qint64, ItemPeriodStock> ItemStocksOfPeriod(const platform::Database &db, const QDate &from,
                                                  const QDate &to)
{
    data::computed::checkDate(from);
    data::computed::checkDate(to);
    entrytypes::Bound bound;
    const QString sql = periodStockSql(bound, from, to);
    const platform::RecordSet rows = data::openRecordset(db, sql, bound.values());
    QHash<qint64, ItemPeriodStock> stocks;
    for (const QVariantList &row : rows.rows()) {
        // The kept months are in ten-thousandths.
        const double before =
            row.at(1).toDouble() + row.at(2).toDouble() / 10000.0 + row.at(3).toDouble();
        stocks.insert(row.at(0).toLongLong(), {before, row.at(4).toDouble(), row.at(5).toDouble(),
                                               before + row.at(6).toDouble()});
    }
    return stocks;
}

} // namespace data
