/*
 * Reads and updates the first row of the Company table as a map from column name to text. One
 * fixed list of columns drives both directions, so a column has to be in it to be read or written.
 * Reading orders by rowid and saving picks the smallest rowid, which makes both work on the same
 * row.
 */
#include "companyrecord.h"

namespace settings {

namespace {
constexpr int NoCurrentRecord = 3021;
}

const QStringList &companyInfoColumns()
{
    static const QStringList columns = [] {
        QStringList c{
            QStringLiteral("CompanyName"), QStringLiteral("DealsIn"),  QStringLiteral("Address"),
            QStringLiteral("Address2"),    QStringLiteral("City"),     QStringLiteral("phone"),
            QStringLiteral("Mobile"),      QStringLiteral("Email"),    QStringLiteral("Website"),
            QStringLiteral("CSTNo"),       QStringLiteral("ITPAN"),    QStringLiteral("TINNo"),
            QStringLiteral("TANNo"),       QStringLiteral("TDSCircle")};
        // Add1 to Add22 follow the 14 named columns, 36 in all.
        for (int n = 1; n <= 22; ++n)
            c << QStringLiteral("Add%1").arg(n);
        return c;
    }();
    return columns;
}

QMap<QString, QString> readCompanyInfo(const platform::Database &db)
{
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT * FROM Company ORDER BY rowid LIMIT 1"));
    QMap<QString, QString> values;
    if (rs.isEmpty())
        return values;
    for (const QString &column : companyInfoColumns())
        values.insert(column, rs.value(column).toString());
    return values;
}

void saveCompanyInfo(const platform::Database &db, const QMap<QString, QString> &values)
{
    // An UPDATE on an empty table would succeed and change nothing, so a row is looked for first.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Company LIMIT 1")).isValid())
        throw platform::DbError(NoCurrentRecord, QStringLiteral("No current record."));
    QStringList sets;
    QVariantList bound;
    // Column names come from the fixed list above, never from the caller.
    for (const QString &column : companyInfoColumns()) {
        if (!values.contains(column))
            continue;
        // sets and bound grow together, so the nth placeholder always meets the nth value.
        sets << platform::Database::quoted(column) + QStringLiteral(" = ?");
        bound << values.value(column);
    }
    if (sets.isEmpty())
        return;
    db.execute(QStringLiteral("UPDATE Company SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE rowid = (SELECT MIN(rowid) FROM Company)"),
               bound);
}

} // namespace settings
