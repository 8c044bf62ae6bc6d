#pragma once

#include "platform/db/database.h"

#include <QString>

#include <optional>

// The items the centre trades with its farmers (table Items): created,
// changed and deleted by the items master. Typed texts reach SQL only as
// bound parameters. Engine failures throw platform::DbError.
namespace stock {

struct StoredItem
{
    qint64 itemId = 0;
    QString name;
    QString salePrice; // plain number text, empty for Null
};
// nullopt when no item has the id.
std::optional<StoredItem> ReadItem(const platform::Database &db, qint64 itemId);

// Stores a new item under the highest ItemID + 1 (1 for the first), its
// rate the number the rate text begins with (0 for none), its opening stock
// 0. Returns its id. One transaction.
qint64 AddItem(const platform::Database &db, const QString &name, const QString &rate);

// Changes the item's name and rate; false when no item has the id.
bool UpdateItem(const platform::Database &db, qint64 itemId, const QString &name,
                const QString &rate);

// Is the item named by an item line of any entry?
bool ItemInUse(const platform::Database &db, qint64 itemId);

enum class ItemDeletion
{
    Deleted,
    InUse,   // an item line names it: nothing deleted
    Missing, // no item has the id
};
// Deletes the item unless an item line names it, checked and deleted in
// one transaction.
ItemDeletion DeleteItem(const platform::Database &db, qint64 itemId);

// The items a list offers by name: ItemID and ItemName, in the names' order.
QString ItemsByNameQuery();

} // namespace stock
