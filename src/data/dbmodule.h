#pragma once

#include "platform/db/database.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QVariantList>

// The program's connections to its data files, kept for the whole run, and
// the openers every screen calls. Openers report their own failures in the
// data layer's error box and never throw; record-set openers and ExecuteSql
// throw platform::DbError to the calling handler.
namespace dbModule {

inline constexpr auto CompanyFileName = "Kalvex12.mdb";
inline constexpr auto CompanyListFileName = "Companies12.mdb";
inline constexpr auto SmsFileName = "SMS.mdb";
inline constexpr auto LanguagePackFileName = "LanguagePack12.mdb";
inline constexpr auto PackageFileName = "Package.mdb";
inline constexpr auto SettingsFileName = "Orvanta.ini";

// The program folder: where the program's own databases, designs, backups
// and PDFs live. The folder of the executable unless set (tests set it).
QString ProgramFolder();
void SetProgramFolder(const QString &folder);
// A file or folder name inside the program folder.
QString ProgramPath(const QString &name);

// The one database password of the data files. Kept in the program
// folder's settings file, never in the code. SQLite files carry none, so it
// is only handed along.
QString DatabasePassword();
void SetDatabasePassword(const QString &password);

// Module variables
QString &CompanyFolder();
QString &NewYearFolder();
platform::Database &CompanyDatabase();
platform::Database &CompanyConnection();
platform::Database &NewYearDatabase();
platform::Database &NewYearConnection();
platform::Database &CompanyListDatabase();
platform::Database &CompanyListConnection();
platform::Database &LanguageDatabase();
platform::Database &PackageConnection();
platform::Database &SmsDatabase();

QString CompanyFilePath(); // CompanyFolder + Kalvex12.mdb
QString NewYearFilePath(); // NewYearFolder + Kalvex12.mdb

// Openers. A company file already open stays open unchanged; another file
// closes the old connection and opens the new one. When the open fails the
// box is shown, the previous company connection is closed (so nothing can
// go on working on another company's file) and the result is false.
bool OpenCompanyDb();
bool OpenNewYearDb();
bool OpenCompanyListDb();
bool OpenLanguagePack(); // false without the file (no box) or on failure
bool OpenPackageDb();    // false without the file (no box) or on failure
bool OpenSmsDb();
void CloseLanguagePack();
void ClosePackageDb();
// Closes the company connection (the main window's Close command).
void CloseCompanyDb();

// Record-set openers and ExecuteSql: values bound by position; they throw
// platform::DbError.
platform::RecordSet OpenCompanyRecordset(const QString &sql, const QVariantList &values = {});
platform::RecordSet OpenCompanyListRecordset(const QString &sql, const QVariantList &values = {});
platform::RecordSet OpenNewYearRecordset(const QString &sql, const QVariantList &values = {});
platform::RecordSet OpenPackageRecordset(const QString &sql, const QVariantList &values = {});
QString ExecuteSql(const QString &sql, const QVariantList &values = {});

// Closes every connection; the program calls it on its way out, while the
// SQL layer is still there.
void CloseAll();
// CloseAll, and forgets the folders and the password (tests).
void ResetForTests();

} // namespace dbModule
