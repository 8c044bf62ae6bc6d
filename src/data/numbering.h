#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Entry numbering modes (one row of VoucherNumbering, one column per entry
// type) and the renumbering of stored entries under a new mode.
namespace numbering {

inline constexpr auto Automatic = "Automatic";
inline constexpr auto Manual = "Manual";
inline constexpr auto NotRequired = "Not Required";
inline constexpr auto Separate = "Separate";
inline constexpr auto Daily = "Daily";

// The five mode words in the order of the numbering screen's list.
const QStringList &Modes();
// The twelve entry types the numbering screen lists: the column names.
const QStringList &ListEntries();
// "PurchaseReturn" -> "Purchase Return" and so on; other texts unchanged.
QString TransactionTypeOf(const QString &listEntry);
// Purchase, Sale and their returns: entries with item lines.
bool HasItemLines(const QString &listEntry);

// The stored mode of a column (a list entry, or MilkPurchase). Throws
// platform::DbError when the column is not a numbering column, the row is
// missing or the value is Null.
QString ReadMode(const platform::Database &db, const QString &column);

// The number a new entry of the type is offered under the mode: "Automatic"
// the type's highest VchNo + 1, "Daily" the highest on the date (and on the
// shift when one is given) + 1, 1 when there is none; no value (an invalid
// QVariant) under the other modes. Throws platform::DbError.
QVariant NextVoucherNumber(const platform::Database &db, const QString &mode,
                           const QString &transactionType, const QDate &date,
                           const QString &shift = {});

// True when the VoucherNumbering column (a fixed name) is "Manual" and a
// stored voucher of the type already carries the number at the start of
// vchNo, on any date. An empty vchNo is never taken. Throws platform::DbError.
bool EntryNumberTaken(const platform::Database &db, const QString &transactionType,
                      const QString &vchNo, const QString &modeColumn);

// A new entry's number checked again inside the transaction that stores it.
// Under a mode that proposes numbers ("Automatic", "Daily") the number was
// offered before the save began, so another program saving on the same file
// may have stored it meanwhile. When a stored voucher of the type already
// carries vchNo (on the date, and on the shift when one is given, under
// "Daily", as the proposal counts), the next free number is returned for the
// entry to be stored under; nothing when vchNo is free or empty, or the mode
// proposes none. Throws platform::DbError, also when no transaction is open.
std::optional<qint64> FreeNumberAtSave(const platform::Database &db, const QString &modeColumn,
                                       const QString &transactionType, const QString &vchNo,
                                       const QDate &date, const QString &shift = {});

// What the clerk is told when the entry was stored under another number
// than the one its box showed.
QString RenumberedText(const QString &shown, qint64 stored);

// Gives the stored entries of the list entry's type new numbers under the
// mode (Automatic, Daily, Not Required; Separate for Sale and SaleReturn).
// Returns the number of entries renumbered. Runs inside the caller's
// transaction when there is one. Throws platform::DbError.
qint64 Renumber(const platform::Database &db, const QString &listEntry, const QString &mode);

// Writes the mode into the list entry's column. Throws platform::DbError
// (missing row, a column that is not a numbering column).
void WriteMode(const platform::Database &db, const QString &listEntry, const QString &mode);

// Renumbers (when asked) and writes the mode in one transaction: on any
// error nothing is changed. Throws platform::DbError.
void ChangeMode(const platform::Database &db, const QString &listEntry, const QString &mode,
                bool renumber);

// Reads the VoucherNumbering table, so a table that cannot be read is
// reported as the screen opens. Throws DbError.
void ReadNumberingTable(const platform::Database &db);

} // namespace numbering
