#include "loginbackups.h"

#include "backuponopen.h"
#include "dailybackup.h"

#include "data/companyscan.h"
#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "data/session.h"
#include "platform/db/database.h"
#include "platform/db/filecopy.h"
#include "ui/background.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using platform::Database;
using platform::DbError;

namespace login {

namespace {

const QString kExtension = QStringLiteral(".bkp");

// The company's name from its own file; empty when it has no Company row.
QString companyName(const data::Session &session)
{
    const QString path = session.companyFilePath();
    if (session.company().isSameFile(path))
        return session.companyRecord().name();
    Database file = Database::open(path, Database::Mode::ReadOnly);
    const QString name = data::CompanyRecord::read(file).name();
    file.close();
    return name;
}

QString programRoot()
{
    return dbModule::ProgramPath(QStringLiteral("Backup"));
}

// The AutoBKP folder of the backup folder, or nothing when automatic backup
// is off. Throws when the settings say on but name no folder there.
std::optional<QString> automaticRoot()
{
    dbModule::OpenCompanyListDb();
    const platform::RecordSet path = companyscan::PathRow();
    if (path.isEmpty())
        throw DbError(3021, QStringLiteral("No current record."));
    const QString enabled = path.value(QStringLiteral("OT1")).toString();
    if (enabled.isEmpty() || enabled == QLatin1String("N"))
        return std::nullopt;
    const QString backupPath = path.value(QStringLiteral("BackupPath")).toString();
    if (backupPath.isEmpty())
        return std::nullopt;
    // The backup folder itself is the operator's choice and is never made
    // here. The message names no path: it is shown to the clerk.
    if (!QFileInfo(backupPath).isDir())
        throw DbError(76, QStringLiteral("Path not found"));
    return QDir(backupPath).filePath(QStringLiteral("AutoBKP"));
}

// A fresh consistent copy of the open company, checked before it counts.
void copyInto(const data::Session &session, const QString &root, const QString &name,
              const QDate &today)
{
    const QString folderName = QDir(session.companyFolder()).dirName();
    if (BackupOnOpenWrites(root) ||
        dailybackup::MadeToday(root, name, folderName, today, kExtension))
        return;
    const QString file = session.companyFilePath();
    ui::RunInBackground(
        QStringLiteral("Backing up %1 ...").arg(name), [&](const platform::Progress &progress) {
            dailybackup::MakeDailyCopy(
                root, name, folderName, today, kExtension,
                [&file](const QString &path, const platform::Progress &p) {
                    platform::snapshotDatabase(file, path, platform::part(p, 0, 50));
                    if (!dailybackup::DatabaseSound(path))
                        throw data::DamagedCompany();
                },
                progress);
        });
}

} // namespace

void BackupToProgramFolder(const data::Session &session, const QDate &today)
{
    const QString name = companyName(session);
    if (!name.isEmpty())
        copyInto(session, programRoot(), name, today);
}

void BackupToBackupPath(const data::Session &session, const QDate &today)
{
    const std::optional<QString> root = automaticRoot();
    if (!root)
        return;
    const QString name = companyName(session);
    if (!name.isEmpty() && !dailybackup::CleanedName(name).isEmpty())
        copyInto(session, *root, name, today);
}

QStringList PlainCopiesDue(const QString &companyName, const QString &folderName,
                           const QDate &today)
{
    QStringList roots{programRoot()};
    try {
        if (const std::optional<QString> root = automaticRoot();
            root && !dailybackup::CleanedName(companyName).isEmpty())
            roots << *root;
    } catch (const DbError &) {
        // The login tries again and tells the clerk.
    }
    QStringList due;
    for (const QString &root : roots)
        if (!dailybackup::MadeToday(root, companyName, folderName, today, kExtension))
            due << root;
    return due;
}

void CopySnapshot(const QString &snapshot, const QString &root, const QString &companyName,
                  const QString &folderName, const QDate &today, bool move,
                  const std::function<void()> &confirm)
{
    dailybackup::MakeDailyCopy(root, companyName, folderName, today, kExtension,
                               [&](const QString &path, const platform::Progress &p) {
                                   if (!move || !QFile::rename(snapshot, path))
                                       platform::copyFileContents(snapshot, path, p);
                                   confirm();
                               });
}

} // namespace login
