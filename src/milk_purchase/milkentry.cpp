#include "milkentry.h"

#include "platform/db/dberror.h"

// Placeholder bodies: the save service is being written.
namespace milk_purchase {

void CompleteEntry(rates::EntryBoxes &) {}
SaveResult SaveEntry(const platform::Database &, const MilkEntry &, SaveMode, const QDateTime &)
{
    throw platform::DbError(5, QStringLiteral("Not built yet"));
}
std::optional<QString> BillHolding(const platform::Database &, qint64)
{
    return std::nullopt;
}
std::optional<MilkEntry> LoadStoredEntry(const platform::Database &, qint64)
{
    return std::nullopt;
}
NumberProposal NextEntryNumber(const platform::Database &, const QDate &, const QString &,
                               const QString &)
{
    return {};
}
bool EntryNumberTaken(const platform::Database &, const QString &, const QString &)
{
    return false;
}
DeleteResult DeleteEntry(const platform::Database &, qint64)
{
    return {};
}

} // namespace milk_purchase
