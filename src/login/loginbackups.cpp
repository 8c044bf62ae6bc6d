#include "loginbackups.h"

#include "dailybackup.h"

#include "data/dbmodule.h"
#include "data/session.h"
#include "platform/db/database.h"

#include <QDir>
#include <QFileInfo>

using platform::Database;
using platform::DbError;

namespace login {

namespace {

const QString kExtension = QStringLiteral(".bkp");

// The company's name from its own file; empty when it has no Company row.
QString companyName(const Database &db)
{
    const platform::RecordSet rs = db.query(QStringLiteral("SELECT CompanyName FROM Company"));
    return rs.isEmpty() ? QString() : rs.value(0).toString();
}

void copyInto(const data::Session &session, const QString &root, const QDate &today,
              bool skipEmptyCleanedName)
{
    const Database source = dailybackup::CompanySource(session);
    const QString name = companyName(source);
    if (name.isEmpty())
        return;
    if (skipEmptyCleanedName && dailybackup::CleanedName(name).isEmpty())
        return;
    const QString folderName = QDir(session.companyFolder()).dirName();
    dailybackup::MakeDailyCopy(
        root, name, folderName, today, kExtension,
        [&source](const QString &path) { source.copyTo(path); }, &dailybackup::DatabaseSound);
}

} // namespace

void BackupToProgramFolder(const data::Session &session, const QDate &today)
{
    copyInto(session, dbModule::ProgramPath(QStringLiteral("Backup")), today, false);
}

void BackupToBackupPath(const data::Session &session, const QDate &today)
{
    dbModule::OpenCompanyListDb();
    const platform::RecordSet path =
        dbModule::OpenCompanyListRecordset(QStringLiteral("Select * From Path"));
    if (path.isEmpty())
        throw DbError(3021, QStringLiteral("No current record."));
    const QString enabled = path.value(QStringLiteral("OT1")).toString();
    if (enabled.isEmpty() || enabled == QLatin1String("N"))
        return;
    const QString backupPath = path.value(QStringLiteral("BackupPath")).toString();
    if (backupPath.isEmpty())
        return;
    // The backup folder itself is the operator's choice and is never made
    // here. The message names no path: it is shown to the clerk.
    if (!QFileInfo(backupPath).isDir())
        throw DbError(76, QStringLiteral("Path not found"));
    copyInto(session, QDir(backupPath).filePath(QStringLiteral("AutoBKP")), today, true);
}

} // namespace login
