/*
 * Reads, adds, changes and deletes rows of Items. Each change runs in a write transaction that
 * also covers the check or key it depends on, so no other writer can slip in between the two. A
 * refusal returns before the commit, with nothing written. ItemsByNameQuery only hands out SQL
 * text for its caller to run.
 */
#include "itemsmaster.h"

#include "data/lookups.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace stock {

using platform::Database;

std::optional<StoredItem> ReadItem(const Database &db, qint64 itemId)
{
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT ItemID, ItemName, SalePrice FROM Items WHERE ItemID = ?"), {itemId});
    if (rs.isEmpty())
        return std::nullopt;
    // Null reads back as empty text, but UpdateItem stores an empty rate as 0, so reading and
    // saving such an item turns its Null price into 0.
    const QVariant price = rs.value(2);
    return StoredItem{rs.value(0).toLongLong(), rs.value(1).toString(),
                      price.isNull() ? QString() : numbers::plainNumber(price.toDouble())};
}

qint64 AddItem(const Database &db, const QString &name, const QString &rate)
{
    platform::WriteTransaction tx(db);
    // The key is taken inside the transaction; outside it, two screens adding at once could both
    // get the same ItemID.
    const qint64 id = data::NextKey(db, QStringLiteral("Items"), QStringLiteral("ItemID"));
    // A new item starts with no opening stock, stored as 0 so that every
    // stock figure counts from a number.
    db.execute(QStringLiteral(
                   "INSERT INTO Items (ItemID, ItemName, SalePrice, OpStock) VALUES (?, ?, ?, 0)"),
               {id, name, numbers::valOf(rate)});
    tx.commit();
    return id;
}

bool UpdateItem(const Database &db, qint64 itemId, const QString &name, const QString &rate)
{
    platform::WriteTransaction tx(db);
    // An UPDATE on an absent id succeeds and changes nothing, so the row is counted first to tell
    // the caller.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM Items WHERE ItemID = ?"), {itemId})
            .toLongLong() == 0)
        return false;
    db.execute(QStringLiteral("UPDATE Items SET ItemName = ?, SalePrice = ? WHERE ItemID = ?"),
               {name, numbers::valOf(rate), itemId});
    tx.commit();
    return true;
}

bool ItemInUse(const Database &db, qint64 itemId)
{
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Transaction\" WHERE ItemID = "
                                    "?)"),
                     {itemId})
               .toLongLong() != 0;
}

ItemDeletion DeleteItem(const Database &db, qint64 itemId)
{
    platform::WriteTransaction tx(db);
    // Use is tested before existence: an id that item lines name but Items lacks answers InUse,
    // not Missing.
    if (ItemInUse(db, itemId))
        return ItemDeletion::InUse;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM Items WHERE ItemID = ?"), {itemId})
            .toLongLong() == 0)
        return ItemDeletion::Missing;
    db.execute(QStringLiteral("DELETE FROM Items WHERE ItemID = ?"), {itemId});
    tx.commit();
    return ItemDeletion::Deleted;
}

QString ItemsByNameQuery()
{
    return QStringLiteral("SELECT ItemID, ItemName FROM Items ORDER BY ItemName");
}

} // namespace stock
