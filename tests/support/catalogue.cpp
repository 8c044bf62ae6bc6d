/*
 * Reads a database's layout back from SQLite's own schema tables as plain strings that tests can
 * compare.
 */
#include "catalogue.h"

namespace testsupport {

QStringList catalogue(const platform::Database &db)
{
    QStringList entries;
    // SQLite keeps no SQL for the indexes it makes itself, and joining text to NULL gives NULL, so
    // without ifnull their whole entry would be lost.
    const auto rs = db.query(QStringLiteral(
        "SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master ORDER BY name"));
    for (const QVariantList &row : rs.rows())
        entries << row.at(0).toString();
    return entries;
}

QStringList columnLayout(const platform::Database &db, const QString &table)
{
    QStringList columns;
    const auto rs =
        db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    for (const QVariantList &row : rs.rows())
        columns << row.at(0).toString() + QLatin1Char(' ') + row.at(1).toString();
    return columns;
}

} // namespace testsupport
