#include "itemsbook.h"

#include "salebook.h"

#include "data/likepattern.h"
#include "data/reports.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace stock {

namespace {

// A Null name never matches the engine's pattern, so it stays out even for
// an empty search.
data::FilteredRows itemRows(const QString &search)
{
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
    platform::WriteTransaction tx(company);
    company.execute(QStringLiteral("DELETE FROM Printing"));
    platform::Statement insert = company.prepare(
        QStringLiteral("INSERT INTO Printing (t1, N1, N2, C1, c2, c3, c4, c5, "
                       "c6, c7, C8, C9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 position = 0;
    for (const ItemsBookRow &row : rows) {
        QVariantList values{row.name, ++position, numbers::valOf(row.rate)};
        values += header;
        insert.execute(values);
    }
    tx.commit();
}

} // namespace stock
