/*
 * Decides whether a position may do an action on an entry. may() fetches the one UserProfile row
 * and allows() judges the cell under the action. The Action values serve as indexes into both
 * actionNames() and the column list of may(), so the three must keep the same order.
 */
#include "rights.h"

#include "session.h"

namespace data {

const QStringList &actionNames()
{
    static const QStringList names{QStringLiteral("Add"), QStringLiteral("Modify"),
                                   QStringLiteral("Delete"), QStringLiteral("View"),
                                   QStringLiteral("Print")};
    return names;
}

QString actionName(Action action)
{
    return actionNames().at(static_cast<int>(action));
}

const QList<RightsEntry> &gridEntries()
{
    using namespace rights;
    static const QList<RightsEntry> entries{MilkPurchase,    MilkSale,      StockPurchase,
                                            StockSale,       FarmerMasters, ItemMasters,
                                            PaymentReceipts, Users,         Settings};
    return entries;
}

bool allows(const QVariant &stored)
{
    // The comparison is case-sensitive, so a stored "n" allows, as Null does.
    return stored.isNull() || stored.toString() != QLatin1String("N");
}

QString storedRight(bool allowed)
{
    return allowed ? QStringLiteral("Y") : QStringLiteral("N");
}

bool may(const platform::Database &db, const QString &position, RightsEntry entry, Action action)
{
    const platform::RecordSet rs = openRecordset(
        db,
        QStringLiteral(
            "SELECT \"Add\", \"Modify\", \"Delete\", \"View\", \"Print\" FROM UserProfile "
            "WHERE Position = ? AND Entry = ?"),
        {position, entry.text()});
    // Print has the value 4 and so reads the fifth selected column. The empty test comes first, as
    // without a row there is no cell to judge.
    return rs.isEmpty() || allows(rs.value(static_cast<int>(action)));
}

} // namespace data
