/*
 * Reads single fields, free ids, average FAT and farmers from the open company database. The
 * one-field readers all go through fieldOf, which checks the column against the schema, builds a
 * one-row query and converts the result by the column's declared kind. The farmer searches use
 * fixed SQL with bound values. NextKey builds on NextId, and FarmerNamedBy tries AccountOfCode
 * before it compares names and mobiles.
 */
#include "lookups.h"

#include "entrytypes.h"
#include "likepattern.h"
#include "schema.h"
#include "session.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using platform::Database;
using platform::DbError;

namespace modVoucherModify {

namespace {

// Table and column names cannot be bound like values, so they are looked up in the schema before
// they go into a statement. An unknown name throws here, before any SQL is run.
const schema::Column &checkedColumn(const QString &table, const QString &column)
{
    const schema::Table *t = schema::table(schema::DataFile::Company, table);
    if (!t)
        throw DbError(platform::dberr::MissingTable,
                      QStringLiteral("The table '%1' does not exist.").arg(table));
    const schema::Column *c = t->column(column);
    if (!c)
        throw DbError(platform::dberr::MissingColumn,
                      QStringLiteral("No such column: %1.%2").arg(table, column));
    return *c;
}

// A stored value as the caller expects it: dates as dates, Null as "".
QVariant typed(const QVariant &value, schema::ColumnType kind)
{
    // Null becomes an empty text, so callers cannot tell a Null from a missing row: fieldOf gives
    // the same for both.
    if (value.isNull() || !value.isValid())
        return QString();
    switch (kind) {
    case schema::ColumnType::Date: {
        // The first ten characters drop a time part: "2024-03-05 00:00:00" gives 5 March 2024.
        // Text that is no date is handed back as stored instead of being lost.
        const QDate d = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : value;
    }
    case schema::ColumnType::DateTime: {
        const QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : value;
    }
    default:
        return value;
    }
}

// An empty keyColumn leaves out the WHERE and reads a row of the table without looking at id;
// CompanyField relies on this.
QVariant fieldOf(const platform::Database &db, const QString &table, const QString &keyColumn,
                 const QVariant &id, const QString &column)
{
    const schema::Column &c = checkedColumn(table, column);
    QString sql = QStringLiteral("SELECT ") + Database::quoted(c.name) + QStringLiteral(" FROM ") +
                  Database::quoted(table);
    QVariantList values;
    if (!keyColumn.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + Database::quoted(keyColumn) + QStringLiteral(" = ?");
        values << id;
    }
    sql += QStringLiteral(" LIMIT 1");
    const platform::RecordSet rs = data::openRecordset(db, sql, values);
    if (rs.isEmpty())
        return QString();
    return typed(rs.value(0), c.kind);
}

} // namespace

QVariant AccountField(const platform::Database &db, qint64 accountId, const QString &column)
{
    return fieldOf(db, QStringLiteral("Account"), QStringLiteral("AccountID"), accountId, column);
}

QVariant Transaction1Field(const platform::Database &db, qint64 voucherId, const QString &column)
{
    return fieldOf(db, QStringLiteral("Transaction1"), QStringLiteral("VoucherID"), voucherId,
                   column);
}

// Transaction is an SQL keyword, so this table name works in the statement because fieldOf quotes
// it.
QVariant TransactionField(const platform::Database &db, qint64 voucherId, const QString &column)
{
    return fieldOf(db, QStringLiteral("Transaction"), QStringLiteral("VoucherID"), voucherId,
                   column);
}

QVariant VoucherField(const platform::Database &db, qint64 voucherId, const QString &column)
{
    return fieldOf(db, QStringLiteral("Voucher"), QStringLiteral("VoucherID"), voucherId, column);
}

QVariant TranField(const platform::Database &db, qint64 voucherId, const QString &column)
{
    return fieldOf(db, QStringLiteral("Tran"), QStringLiteral("VoucherID"), voucherId, column);
}

QVariant CompanyField(const platform::Database &db, const QString &column)
{
    return fieldOf(db, QStringLiteral("Company"), QString(), {}, column);
}

// Reads the highest value and adds one, so 41 gives 42. Nothing is reserved: until a row is
// written under the id, another call gets the same one.
QVariant NextId(const platform::Database &db, const QString &table, const QString &column)
{
    const schema::Column &c = checkedColumn(table, column);
    // The count is needed beside the maximum, since max() is Null both for an empty table and for
    // one whose column holds nothing but Nulls. An aggregate query gives one row even on an empty
    // table, so no check for a missing row follows.
    const platform::RecordSet rs =
        data::openRecordset(db, QStringLiteral("SELECT count(*), max(") + Database::quoted(c.name) +
                                    QStringLiteral(") FROM ") + Database::quoted(table));
    if (rs.value(0).toLongLong() == 0)
        return qint64(1);
    const QVariant highest = rs.value(1);
    if (highest.isNull())
        return {};
    return highest.toLongLong() + 1;
}

QVariant AverageFat(const platform::Database &db, qint64 accountId, const QDate &date,
                    const QString &milkType)
{
    // An invalid result for "no account" stays distinct from 0.0, which means an account without
    // matching purchases.
    if (accountId == 0)
        return {};
    // The newest rows come first, with the higher VoucherID first within a day, so LIMIT cuts off
    // the oldest. The day is bound as ISO text, whose text order is also date order. Zero readings
    // are left out before the limit and use up none of the 20 places.
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT FatPercentage FROM Transaction1 WHERE AccountID = ? "
                       "AND TransactionType = ? AND milktype = ? "
                       "AND FatPercentage <> 0 AND Date <= ? "
                       "ORDER BY Date DESC, VoucherID DESC LIMIT 20"),
        {accountId, entrytypes::word(entrytypes::Type::MilkPurchase), milkType,
         date.toString(Qt::ISODate)});
    if (rs.isEmpty())
        return 0.0;
    double sum = 0;
    for (const QVariantList &row : rs.rows())
        sum += row.at(0).toDouble();
    // Divides by the rows found, not by 20: readings of 4.0, 4.5 and 5.0 give 4.5. The empty case
    // has returned above, so the divisor is at least 1.
    return sum / static_cast<double>(rs.recordCount());
}

} // namespace modVoucherModify

namespace data {

namespace {

// The box's text as a number, when it reads as one as a whole; a code, a
// name or a mobile number otherwise.
std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    // The C locale keeps the point as decimal sign whatever the system's settings, so "12.5" reads
    // the same everywhere.
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    // Words such as "inf" and "nan" can convert successfully, yet no code can equal them; they are
    // treated as names.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The only row a query gives, or nothing when it gives none or several.
std::optional<qint64> onlyRow(const platform::Database &db, const QString &sql,
                              const QVariantList &values)
{
    const platform::RecordSet rs = data::openRecordset(db, sql, values);
    // Several matches count as none, so that a shared name does not pick an arbitrary farmer. The
    // query must allow at least two rows, or a shared value would look unique.
    if (rs.recordCount() != 1)
        return std::nullopt;
    return rs.rows().first().at(0).toLongLong();
}

} // namespace

// An invalid NextId converts to 0 and is raised to 1. So is a result below 1, as when the highest
// stored id is negative.
qint64 NextKey(const platform::Database &db, const QString &table, const QString &column)
{
    return std::max<qint64>(1, modVoucherModify::NextId(db, table, column).toLongLong());
}

// 0 stands for "not found", and FarmerNamedBy tests for it. When accounts share a code, the lowest
// AccountID wins.
qint64 AccountOfCode(const platform::Database &db, double code)
{
    const QVariant id = db.scalar(
        QStringLiteral("SELECT AccountID FROM Account WHERE PartyCode = ? ORDER BY AccountID "
                       "LIMIT 1"),
        {code});
    return id.isValid() ? id.toLongLong() : 0;
}

QList<QVariantList> FarmersStartingWith(const platform::Database &db, const QString &text,
                                        int maxRows)
{
    // The query below names LikePattern, which must exist on this connection before the statement
    // is prepared.
    data::RegisterLikePattern(db);
    // "12" becomes "12*" and finds the codes 12 and 125 alike. Wildcards within the text work too,
    // and an empty text matches every account, giving the first maxRows by name.
    const QString pattern = text + QLatin1Char('*');
    return data::openRecordset(
               db,
               QStringLiteral("SELECT AccountName, AccountID, PartyCode, Mobile FROM Account "
                              "WHERE LikePattern(AccountName, ?) OR LikePattern(PartyCode, ?) "
                              "ORDER BY AccountName LIMIT %1")
                   .arg(maxRows),
               {pattern, pattern})
        .rows();
}

std::optional<qint64> FarmerNamedBy(const platform::Database &db, const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (const std::optional<double> code = numberOf(text)) {
        // A number that is no known code falls through to the name and mobile searches. A mobile
        // number reads as a number too, so returning nothing here would make it impossible to
        // find.
        if (const qint64 id = AccountOfCode(db, *code))
            return id;
    }
    // Two rows are enough to know that a name or a mobile is shared.
    if (const auto byName = onlyRow(
            db, QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = ? LIMIT 2"),
            {text}))
        return byName;
    // Reached when the name matches no account or several, so a text shared as a name can still be
    // settled by a single mobile. Both comparisons use the text as typed, untrimmed.
    return onlyRow(db, QStringLiteral("SELECT AccountID FROM Account WHERE Mobile = ? LIMIT 2"),
                   {text});
}

platform::RecordSet LedgerHeadingRow(const platform::Database &db, qint64 accountId)
{
    return data::openRecordset(
        db,
        QStringLiteral("SELECT PartyCode, AccountName, PrintName, Mobile FROM Account "
                       "WHERE AccountID = ?"),
        {accountId});
}

} // namespace data
