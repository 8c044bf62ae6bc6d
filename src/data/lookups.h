#pragma once

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// One-field reads, the next free id and the farmer's average FAT, on the open
// company file. Table and column names come from the calling code and must be
// columns of the schema definition (anything else is refused as a missing
// column); ids and values are bound. Errors throw platform::DbError.
namespace modVoucherModify {

// The value of one column of one row, with its stored type (a date column
// gives a QDate), or an empty text when no row matches or the value is Null.
QVariant AccountField(const platform::Database &db, qint64 accountId, const QString &column);
QVariant Transaction1Field(const platform::Database &db, qint64 voucherId, const QString &column);
QVariant TransactionField(const platform::Database &db, qint64 voucherId, const QString &column);
QVariant VoucherField(const platform::Database &db, qint64 voucherId, const QString &column);
QVariant TranField(const platform::Database &db, qint64 voucherId, const QString &column);
QVariant CompanyField(const platform::Database &db, const QString &column);

// MAX(column) + 1, 1 for an empty table, an invalid QVariant when every row
// holds Null in the column.
QVariant NextId(const platform::Database &db, const QString &table, const QString &column);

// The mean FAT of the farmer's 20 newest non-zero milk purchases of the milk
// type up to the day; 0 without such rows; an invalid QVariant for account 0.
QVariant AverageFat(const platform::Database &db, qint64 accountId, const QDate &date,
                    const QString &milkType);

} // namespace modVoucherModify

namespace data {

// NextId for a new row's key: 1 where every row holds Null in the column,
// so no row is written under 0.
qint64 NextKey(const platform::Database &db, const QString &table, const QString &column);

// The first account with the code (compared as a number), ordered by id; 0
// for none.
qint64 AccountOfCode(const platform::Database &db, double code);

// A farmer's code, names and mobile as his ledger heads them: PartyCode,
// AccountName, PrintName and Mobile; empty when there is no such account.
// Throws DbError.
platform::RecordSet LedgerHeadingRow(const platform::Database &db, qint64 accountId);

// The farmers whose name or code begins with the text, by name, at most
// maxRows: per row AccountName, AccountID, PartyCode and Mobile. Name order
// walks the name index and stops at the last row wanted, so a key press
// reads a few rows of a large company, not all of them. Throws DbError.
QList<QVariantList> FarmersStartingWith(const platform::Database &db, const QString &text,
                                        int maxRows);

// The farmer a typed text names: the lowest account whose code is the
// text's number (when it reads as one as a whole: "012", " 12 ", "12.5"),
// else the only account with the text as its name, else the only one with
// it as its mobile; nothing when none or several match. Throws DbError.
std::optional<qint64> FarmerNamedBy(const platform::Database &db, const QString &text);

} // namespace data
