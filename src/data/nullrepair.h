#pragma once

#include <QString>

namespace platform {
class Database;
}

// Filling empty (Null) fields of a company file with the values the screens
// and reports expect: the empty text, or 0 for numbers.
namespace nullrepair {

enum class OnError
{
    Skip, // a column that refuses its value keeps its Nulls; the rest goes on
    Stop, // the first refusal throws platform::DbError
};

// Every Null of the table's rows, the first column excepted, becomes its
// column's default: 0 for numbers, yes/no and bytes, the zero date
// (30-12-1899) for dates, the empty text otherwise. The kind is the
// company schema's, or for a column the schema does not know, the one the
// file declares. Runs in the caller's transaction, if any.
void FillNulls(const platform::Database &db, const QString &table, OnError onError);

// The maintenance tool's repair of one table: FillNulls in one transaction
// that stops at, and reports, the first column that refuses its value.
void RepairTable(const platform::Database &db, const QString &table);
// The same on the company file at file, opened for it and closed again. A
// damaged file is refused first (data::RefuseDamagedCompanyFile) and nothing
// is written. Throws platform::DbError.
void RepairTableInFile(const QString &file, const QString &table);

// The fixed repair of the open company: the bill and cash details and long
// narration of Voucher; the address and tax numbers of Account (also where
// they hold the placeholder "1"), its TDS and payee columns; Items.OT1. One
// transaction: a column the file lacks or refuses stops it with nothing
// changed, and throws platform::DbError.
void RepairCompanyFields(const platform::Database &db);

} // namespace nullrepair
