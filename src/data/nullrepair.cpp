/*
 * Replaces Nulls in company tables with a default that suits each column. FillNulls walks the
 * columns a table has in the file and picks the default from the schema, or from the declared type
 * where the schema does not know the column. RepairCompanyFields instead works through fixed lists
 * of columns, some of which also lose a placeholder value. Both write through setWhereNull, and
 * the repair functions put a write transaction around the updates so that they are committed
 * together.
 */
#include "nullrepair.h"

#include "companycheck.h"
#include "schema.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <QScopeGuard>
#include <QVariant>

using platform::Database;
using platform::DbError;

namespace nullrepair {

namespace {

// Empty but not a null QString: Qt's SQL classes bind a null string as Null, which would leave the
// column as it was.
const QVariant EmptyText = QString(QLatin1String(""));

// Dates and times are written as ISO text, the form in which the field lookups parse them back.
QVariant defaultFor(schema::ColumnType kind)
{
    switch (kind) {
    case schema::ColumnType::Long:
    case schema::ColumnType::Double:
    case schema::ColumnType::Numeric:
    case schema::ColumnType::Byte:
        return 0;
    case schema::ColumnType::Date:
        return QStringLiteral("1899-12-30");
    case schema::ColumnType::DateTime:
        return QStringLiteral("1899-12-30 00:00:00");
    case schema::ColumnType::Time:
        return QStringLiteral("00:00:00");
    default:
        return EmptyText;
    }
}

// A column the schema does not know: numbers of every kind (integers,
// reals, yes/no, currency) take 0, everything else the empty text.
QVariant defaultForDeclared(const QString &declared)
{
    // Parts of type names, searched for anywhere in the declared type: "INT" covers INTEGER and
    // BIGINT, "DEC" covers DECIMAL. The type is put in upper case first, so the entries must be
    // upper case as well.
    static const char *const numeric[] = {"INT",  "REAL", "NUM",  "DOUB", "FLOA",
                                          "BOOL", "BIT",  "CURR", "BYTE", "DEC"};
    const QString type = declared.toUpper();
    for (const char *word : numeric) {
        if (type.contains(QLatin1String(word)))
            return 0;
    }
    // Also catches DATETIME, which gets the date without a time part here, unlike a DateTime
    // column known to the schema.
    if (type.contains(QLatin1String("DATE")))
        return QStringLiteral("1899-12-30");
    return EmptyText;
}

// Touches only rows that hold Null, or the placeholder where asked, so running it again changes no
// real values. The names are quoted into the SQL because they cannot be bound; the value is bound.
void setWhereNull(const Database &db, const QString &table, const QString &column,
                  const QVariant &value, bool alsoPlaceholder = false)
{
    const QString name = Database::quoted(column);
    QString sql = QStringLiteral("UPDATE ") + Database::quoted(table) + QStringLiteral(" SET ") +
                  name + QStringLiteral(" = ? WHERE ") + name + QStringLiteral(" IS NULL");
    // The placeholder is compared as the exact text: "12" or " 1" stay.
    if (alsoPlaceholder)
        sql += QStringLiteral(" OR CAST(") + name + QStringLiteral(" AS TEXT) = '1'");
    db.execute(sql, {value});
}

} // namespace

void FillNulls(const Database &db, const QString &table, OnError onError)
{
    const schema::Table *known = schema::table(schema::DataFile::Company, table);
    // For a table that does not exist this gives no rows instead of an error, which is why the
    // emptiness is tested next. When not told to stop, the function then simply does nothing.
    const platform::RecordSet columns = db.query(
        QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table});
    if (columns.isEmpty() && onError == OnError::Stop)
        throw DbError(platform::dberr::MissingTable,
                      QStringLiteral("The table '%1' is not in the file.").arg(table));
    // Starts at 1, so the first column of the table is left untouched, Nulls included.
    for (qsizetype i = 1; i < columns.rows().size(); ++i) {
        const QString name = columns.rows().at(i).at(0).toString();
        const schema::Column *column = known ? known->column(name) : nullptr;
        const QVariant value = column ? defaultFor(column->kind)
                                      : defaultForDeclared(columns.rows().at(i).at(1).toString());
        // Each column is an update of its own, so when errors are to be passed over, a refused
        // column keeps its Nulls and the others are still filled.
        try {
            setWhereNull(db, table, name, value);
        } catch (const DbError &) {
            if (onError == OnError::Stop)
                throw;
        }
    }
}

void RepairTable(const Database &db, const QString &table)
{
    // With Stop, the first failing column throws past the commit, so a table is not committed half
    // repaired.
    platform::WriteTransaction transaction(db);
    FillNulls(db, table, OnError::Stop);
    transaction.commit();
}

void RepairTableInFile(const QString &file, const QString &table)
{
    // Comes before the open, so a file refused here is not opened for writing.
    data::RefuseDamagedCompanyFile(file);
    // Opening never makes a file: a missing one is the open's error.
    Database db = Database::open(file, Database::Mode::ReadWrite);
    // Closes the connection on a throw as well. The transaction lives inside RepairTable and has
    // ended by the time this runs.
    const auto closing = qScopeGuard([&db] { db.close(); });
    RepairTable(db, table);
}

void RepairCompanyFields(const Database &db)
{
    static const char *const voucherTexts[] = {"PurchaseBillNo", "PurchaseBillDate",
                                               "CashDetails1",   "CashDetails2",
                                               "CashDetails3",   "LongNarration"};
    // In these columns the exact text "1" is cleared along with Null, so a real value of "1" would
    // be lost. Add a column only where "1" cannot be meant.
    static const char *const accountPlaceholders[] = {"Address", "City",  "Address2", "State",
                                                      "phone",   "ITPAN", "TINNo",    "CSTNo"};
    static const char *const accountTexts[] = {"TDSCategoryName", "PayeeName"};
    static const char *const accountNumbers[] = {"TDSCategoryID", "PayeeID", "HalfYearlyDR",
                                                 "AnnualDR"};
    const QString voucher = QStringLiteral("Voucher");
    const QString account = QStringLiteral("Account");

    // One transaction spans both voucher and account columns as well as the item column. Any
    // failing update, a missing column included, throws before the commit.
    platform::WriteTransaction transaction(db);
    for (const char *column : voucherTexts)
        setWhereNull(db, voucher, QLatin1String(column), EmptyText);
    for (const char *column : accountPlaceholders)
        setWhereNull(db, account, QLatin1String(column), EmptyText, true);
    for (const char *column : accountNumbers)
        setWhereNull(db, account, QLatin1String(column), 0);
    for (const char *column : accountTexts)
        setWhereNull(db, account, QLatin1String(column), EmptyText);
    setWhereNull(db, QStringLiteral("Items"), QStringLiteral("OT1"), EmptyText);
    transaction.commit();
}

} // namespace nullrepair
