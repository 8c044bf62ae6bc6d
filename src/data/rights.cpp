#include "rights.h"

#include "session.h"

namespace modVoucherModify {

QString UserRight(const platform::Database &db, const QString &position, const QString &entry,
                  const QString &action)
{
    static const QStringList actions = {QStringLiteral("Add"), QStringLiteral("Modify"),
                                        QStringLiteral("Delete"), QStringLiteral("View"),
                                        QStringLiteral("Print")};
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral(
            "SELECT \"Add\", \"Modify\", \"Delete\", \"View\", \"Print\" FROM UserProfile "
            "WHERE Position = ? AND Entry = ?"),
        {position, entry});
    if (rs.isEmpty())
        return QStringLiteral("Y");
    const int column = static_cast<int>(actions.indexOf(action));
    if (column < 0)
        return {};
    const QVariant value = rs.value(column);
    return (!value.isNull() && value.toString() == QLatin1String("N")) ? QStringLiteral("N")
                                                                       : QStringLiteral("Y");
}

} // namespace modVoucherModify
