#pragma once

#include "platform/db/database.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QVariantList>

// The installation's own data files (company list, SMS, language pack,
// package file), kept open for the whole run, and where they live. The open
// company and the signed-in user are a data::Session's (session.h). Openers
// report their own failures in the data layer's error box and never throw;
// record-set openers throw platform::DbError to the calling handler.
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
platform::Database &CompanyListDatabase();
platform::Database &CompanyListConnection();
platform::Database &LanguageDatabase();
platform::Database &PackageConnection();
platform::Database &SmsDatabase();

// Openers: a file already open stays open unchanged.
bool OpenCompanyListDb();
bool OpenLanguagePack(); // false without the file (no box) or on failure
bool OpenPackageDb();    // false without the file (no box) or on failure
bool OpenSmsDb();
void CloseLanguagePack();
void ClosePackageDb();

// Record-set openers: values bound by position; they throw
// platform::DbError.
platform::RecordSet OpenCompanyListRecordset(const QString &sql, const QVariantList &values = {});
platform::RecordSet OpenPackageRecordset(const QString &sql, const QVariantList &values = {});

// Closes every connection; the program calls it on its way out, while the
// SQL layer is still there.
void CloseAll();
// CloseAll, and forgets the program folder and the password (tests).
void ResetForTests();

} // namespace dbModule
