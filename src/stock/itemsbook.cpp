/*
 * Finds items by the start of their name, counts them, reads them a page at a time and writes
 * listed rows out for printing. The count and the page take their condition from one helper, so
 * for the same search text they cover the same rows. The print works from the rows handed to it
 * and does not query Items again.
 */
#include "itemsbook.h"

#include "salebook.h"

#include "data/likepattern.h"
#include "data/printing.h"
#include "data/reports.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"

namespace stock {

namespace {

// A Null name never matches the engine's pattern, so it stays out even for
// an empty search.
data::FilteredRows itemRows(const QString &search)
{
    // Typing "ri" binds "ri*", which finds "Rice"; an empty box binds "*", and "*oil" binds
    // "*oil*", which finds the text anywhere in a name.
    return {QStringLiteral("Items"),
            QStringLiteral(" WHERE ItemName IS NOT NULL AND LikePattern(ItemName, ?)"),
            {QString(search + u'*')}};
}

} // namespace

qint64 CountItems(const platform::Database &db, const QString &search)
{
    return data::CountRows(db, itemRows(search));
}

QList<ItemsBookRow> ItemsPage(const platform::Database &db, const QString &search, qint64 offset,
                              qint64 limit)
{
    // ItemID settles the order of equal names, so paging does not repeat or skip one of them.
    const platform::RecordSet rs =
        data::PageOfRows(db, itemRows(search), QStringLiteral("ItemID, ItemName, SalePrice"),
                         QStringLiteral("ItemName, ItemID"), offset, limit);
    QList<ItemsBookRow> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows())
        rows.append({r.at(0).toLongLong(), r.at(1).toString(), TwoDecimals(r.at(2).toDouble())});
    return rows;
}

void FillItemsPrint(const platform::Database &company, const QList<ItemsBookRow> &rows)
{
    const QVariantList header = data::LetterheadColumns(company);
    QList<data::PrintRow> print;
    qint64 position = 0;
    for (const ItemsBookRow &row : rows) {
        print << data::PrintRow()
                     .add("t1", row.name)
                     .add("N1", ++position)
                     .add("N2", numbers::valOf(row.rate))
                     .addLetterhead(header);
    }
    data::ReplacePrintRows(company, print);
}

} // namespace stock
