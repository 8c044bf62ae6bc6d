#pragma once

#include "platform/db/database.h"

#include <functional>
#include <optional>

namespace data {
class Session;
}

// Brings data files made by earlier releases up to the current layout, in
// place. Every piece is looked up in the file's catalogue and added only
// when it is missing, one column per statement, so a file that already has
// part of a block gets the rest. Nothing existing (tables, columns, rows) is
// ever removed or changed, and a current file is left untouched.
namespace modDatabaseUpdate {

// Start of the program: opens Companies12.mdb and upgrades it (the Path
// table first, then anything else its definition holds). Returns the error
// that stopped the upgrade; the start routine shows it in the
// "Information Message No. : " box and ends. A file that cannot be opened
// is reported by the opener's own box and returns no error, so the start
// goes on.
std::optional<platform::DbError> UpgradeCompanyList();
// The Path step alone: when BackupPath is missing, adds each missing
// settings column.
std::optional<platform::DbError> UpgradePathTable();

// Upgrades an open company data file: the Position and UserProfile tables,
// Batti on Transaction1, Tran and Account, the Company contact block and
// number block, in this order, then whatever else the definition holds. A
// failing step shows its error (number, line break, description) and the
// next step still runs; a piece that cannot be looked up is skipped
// silently. One fault is shown once. A file the engine finds damaged stops
// the upgrade at once: the error is thrown and nothing more is written.
void UpgradeCompanyDatabase(platform::Database &db);

// Opening a company (from the list or after creating it): reopens the file
// of the session's company folder, then upgrades it. False when the open
// failed (the opener showed its box) or the file is damaged (the clerk is
// told so, and the file is closed unchanged); the caller must then not go
// on to the login.
bool ReopenAndUpgradeCompany(data::Session &session);

// How the file of the session's company came back from ReplaceCompanyFile.
enum class Replacement
{
    Left,    // replace left the file as it was; opened again
    Opened,  // replaced, reopened and upgraded
    PutBack, // replaced, but the new file did not open: put back and opened again
};
// Work that replaces the file of the session's company: the session's
// connection is closed, replace runs (true when it replaced the file), and
// the company is opened again, by ReopenAndUpgradeCompany (its checks and
// boxes) when the file was replaced. Should that fail, putBack brings the
// previous file back, which is opened again as it was. When replace throws,
// the file is opened again as it was and the error goes on.
Replacement ReplaceCompanyFile(data::Session &session, const std::function<bool()> &replace,
                               const std::function<void()> &putBack);

// The steps, each on the database handed in. Each returns quietly when its
// piece is present or cannot be looked up, and throws platform::DbError
// when adding it fails.
void EnsurePositionTable(const platform::Database &db);
void EnsureUserProfileTable(const platform::Database &db);
void AddBattiToTransaction1(const platform::Database &db);
void AddBattiToTran(const platform::Database &db);
void AddBattiToAccount(const platform::Database &db);
void AddCompanyContactColumns(const platform::Database &db);
void AddCompanyNumberColumns(const platform::Database &db);

} // namespace modDatabaseUpdate
