/*
 * Holds the program's own database handles, its folder and the password in one process-wide state.
 * An opener builds its path from the program folder, then swaps the handle only when the file
 * differs or is closed. The accessors hand out references into that state, so callers see a handle
 * change after an opener or closer runs. The record-set functions read through the same handles,
 * so the matching opener has to succeed first.
 */
#include "dbmodule.h"

#include "captions.h"
#include "errorreport.h"
#include "session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

using platform::Database;
using platform::DbError;

namespace dbModule {

namespace {

// Shared by every function here without a lock.
struct State
{
    QString programFolder;
    bool passwordLoaded = false;
    QString password;
    Database companyListDatabase;
    Database companyListConnection;
    Database languageDatabase;
    Database packageConnection;
    Database smsDatabase;
};

// Built on the first call, so nothing here depends on the order in which other static objects are
// initialised.
State &state()
{
    static State s;
    return s;
}

void showOpenError(const DbError &error)
{
    data::reportError(error);
}

// Keeps db on the file at path: left as it is when already open on it,
// else replaced by a new connection. A failure shows the box and leaves db
// as it was.
bool openInto(Database &db, const QString &path, Database::Mode mode = Database::Mode::ReadWrite)
{
    // Returning early keeps the existing connection. After SetProgramFolder the path differs, so
    // the same call moves on to the file in the new folder.
    if (db.isOpen() && db.isSameFile(path))
        return true;
    try {
        // The new file is opened before the old connection is closed: if open throws, db has not
        // been touched yet. Closing first would lose a working connection to a failed open.
        Database opened = Database::open(path, mode);
        db.close();
        db = opened;
        return true;
    } catch (const DbError &error) {
        showOpenError(error);
        return false;
    }
}

// The optional files: absent means false without a box, and db closed.
bool openOptional(Database &db, const QString &fileName,
                  Database::Mode mode = Database::Mode::ReadWrite)
{
    const QString path = ProgramPath(fileName);
    // Checked on every call, so a file removed since the last open also drops its handle instead
    // of being used further.
    if (!QFileInfo::exists(path)) {
        db.close();
        db = Database();
        return false;
    }
    return openInto(db, path, mode);
}

} // namespace

QString ProgramFolder()
{
    State &s = state();
    if (s.programFolder.isEmpty())
        s.programFolder = QCoreApplication::applicationDirPath();
    return s.programFolder;
}

void SetProgramFolder(const QString &folder)
{
    // Handles already open stay on their old files until their openers run again.
    state().programFolder = QDir::cleanPath(folder);
    // The settings file is looked up in the program folder, so a password read from the former
    // folder no longer counts.
    state().passwordLoaded = false;
}

QString ProgramPath(const QString &name)
{
    return QDir(ProgramFolder()).filePath(name);
}

QString DatabasePassword()
{
    State &s = state();
    // The flag, not an empty password, decides whether to read: a settings file without the key
    // gives an empty password, which is remembered like any other and not read again.
    if (!s.passwordLoaded) {
        QSettings settings(ProgramPath(QLatin1String(SettingsFileName)), QSettings::IniFormat);
        s.password = settings.value(QStringLiteral("Database/Password")).toString();
        s.passwordLoaded = true;
    }
    return s.password;
}

void SetDatabasePassword(const QString &password)
{
    state().password = password;
    // Without this, the next DatabasePassword call would read the settings file over the value
    // just set.
    state().passwordLoaded = true;
}

Database &CompanyListDatabase()
{
    return state().companyListDatabase;
}
Database &CompanyListConnection()
{
    return state().companyListConnection;
}
Database &LanguageDatabase()
{
    return state().languageDatabase;
}
Database &PackageConnection()
{
    return state().packageConnection;
}
Database &SmsDatabase()
{
    return state().smsDatabase;
}

bool OpenCompanyListDb()
{
    State &s = state();
    if (!openInto(s.companyListConnection, ProgramPath(QLatin1String(CompanyListFileName))))
        return false;
    // Both handles are set from one opened connection. This also runs when the file was already
    // open, so companyListDatabase is brought back in line with companyListConnection.
    s.companyListDatabase = s.companyListConnection;
    return true;
}

bool OpenLanguagePack()
{
    return openOptional(state().languageDatabase, QLatin1String(LanguagePackFileName));
}

bool OpenPackageDb()
{
    return openOptional(state().packageConnection, QLatin1String(PackageFileName),
                        Database::Mode::ReadOnly);
}

bool OpenSmsDb()
{
    return openInto(state().smsDatabase, ProgramPath(QLatin1String(SmsFileName)));
}

void CloseLanguagePack()
{
    state().languageDatabase.close();
}

void ClosePackageDb()
{
    state().packageConnection.close();
}

platform::RecordSet OpenCompanyListRecordset(const QString &sql, const QVariantList &values)
{
    return data::openRecordset(state().companyListConnection, sql, values);
}

platform::RecordSet OpenPackageRecordset(const QString &sql, const QVariantList &values)
{
    return data::openRecordset(state().packageConnection, sql, values);
}

void CloseAll()
{
    // The pack cache is closed first, before the handles below are closed and replaced.
    data::ClosePackCache();
    State &s = state();
    for (Database *db : {&s.companyListDatabase, &s.companyListConnection, &s.languageDatabase,
                         &s.packageConnection, &s.smsDatabase}) {
        db->close();
        *db = Database();
    }
}

void ResetForTests()
{
    CloseAll();
    State &s = state();
    s.passwordLoaded = false;
    s.password.clear();
}

} // namespace dbModule
