#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rights of a position: rows of the company file's UserProfile table,
// one per entry, with "Y" or "N" under each action. The rule is permissive:
// only a stored "N" refuses; an entry without a row allows everything.
namespace data {

// The actions of a rights row, in its column order.
enum class Action
{
    Add,
    Modify,
    Delete,
    View,
    Print,
};

// The column names of the actions, in their order.
const QStringList &actionNames();
QString actionName(Action action);

// An entry of the rights table, by the name stored in UserProfile.Entry.
struct RightsEntry
{
    const char *name;
    QString text() const { return QLatin1String(name); }
};

namespace rights {
// The entries of the positions grid, in their stored order.
inline constexpr RightsEntry MilkPurchase{"Milk Purchase"};
inline constexpr RightsEntry MilkSale{"Milk Sale"};
inline constexpr RightsEntry StockPurchase{"Stock Purchase"};
inline constexpr RightsEntry StockSale{"Stock Sale"};
inline constexpr RightsEntry FarmerMasters{"Farmer Masters"};
inline constexpr RightsEntry ItemMasters{"Item Masters"};
inline constexpr RightsEntry PaymentReceipts{"Payment / Receipts"};
inline constexpr RightsEntry Users{"Users"};
inline constexpr RightsEntry Settings{"Settings"};
// Entries some screens ask that the grid never stores, so every position
// may do everything on them. Their spelling is the stored one.
inline constexpr RightsEntry AccountVouchers{"Acocunt Vouchers"};
inline constexpr RightsEntry Purchase{"Purchase"};
inline constexpr RightsEntry Sale{"Sale"};
inline constexpr RightsEntry User{"User"};
inline constexpr RightsEntry AccountReports{"Account Reports"};
inline constexpr RightsEntry InventoryReports{"Inventory Reports"};
inline constexpr RightsEntry OrderRegister{"Order Register"};
inline constexpr RightsEntry BillRegister{"Bill Register"};
} // namespace rights

// The nine entries of the positions grid, in their stored order.
const QList<RightsEntry> &gridEntries();

// A stored right as the rule reads it: refused only by exactly "N".
bool allows(const QVariant &stored);
// The word a right is stored as.
QString storedRight(bool allowed);

// May a position do an action on an entry? Reads the company file db afresh.
// Position and entry match without regard to case. Throws
// platform::DbError when the company file cannot answer (the closed error
// when it is not open).
bool may(const platform::Database &db, const QString &position, RightsEntry entry, Action action);

} // namespace data
