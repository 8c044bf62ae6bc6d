#include "backuponopen.h"

#include "dailybackup.h"
#include "loginbackups.h"

#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "data/session.h"
#include "platform/db/filecopy.h"
#include "platform/desktop/desktop.h"
#include "settings/clshuffman.h"
#include "ui/background.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <climits>
#include <future>

namespace login {

namespace {

const QString kExtension = QStringLiteral(".bk");

void reportError(qint64 number, const QString &description)
{
    platform::desktop::message(QStringLiteral("Error No. : ") + QString::number(number) +
                               QLatin1Char('\r') + description);
}

// The stream holds at most INT_MAX bytes.
void refusePastTheLimit(qint64 size)
{
    if (size <= INT_MAX)
        return;
    const QLocale locale;
    throw dailybackup::SkippedToday(
        int(he3::OverflowNumber),
        QStringLiteral("The company file is %1 bytes, and a compressed backup holds at most %2 "
                       "bytes: no compressed backup is made today. The plain copies of the day "
                       "are still made.")
            .arg(locale.toString(size), locale.toString(INT_MAX)));
}

// The whole of the day's work, on the worker thread: one snapshot of the
// company file, checked while it is coded, gives the compressed copy and the
// plain copies still due.
void backUp(const QString &companyFile, const QString &root, const QString &companyName,
            const QString &folderName, const QDate &today, const QStringList &plainRoots,
            const platform::Progress &progress)
{
    const qint64 size = QFileInfo(companyFile).size();
    if (size > INT_MAX) {
        dailybackup::MakeDailyCopy(
            root, companyName, folderName, today, kExtension,
            [size](const QString &, const platform::Progress &) { refusePastTheLimit(size); });
        return;
    }
    const QString snapshot = QDir(dailybackup::PrepareCompanyFolder(root, companyName, folderName))
                                 .filePath(QStringLiteral("~snapshot.db"));
    platform::removeWithSideFiles(snapshot);
    try {
        platform::snapshotDatabase(companyFile, snapshot, platform::part(progress, 0, 30));
        std::future<bool> sound = std::async(std::launch::async, [&snapshot] {
            return platform::quickCheckPasses(snapshot, "Company");
        });
        dailybackup::MakeDailyCopy(
            root, companyName, folderName, today, kExtension,
            [&](const QString &path, const platform::Progress &p) {
                refusePastTheLimit(QFileInfo(snapshot).size());
                clsHuffman().EncodeFileOrThrow(snapshot, path);
                p(90);
                if (!sound.get())
                    throw data::DamagedCompany();
            },
            platform::part(progress, 30, 90));
        for (int i = 0; i < plainRoots.size(); ++i) {
            try {
                CopySnapshot(snapshot, plainRoots.at(i), companyName, folderName, today,
                             platform::part(progress, 90 + 10 * i / plainRoots.size(),
                                            90 + 10 * (i + 1) / plainRoots.size()));
            } catch (const platform::DbError &) {
                // The login makes this copy itself, and tells the clerk why it cannot.
            }
        }
    } catch (...) {
        platform::removeWithSideFiles(snapshot);
        throw;
    }
    platform::removeWithSideFiles(snapshot);
}

} // namespace

bool BackupOnOpen(const data::Session &session, const QString &companyName,
                  const QString &folderName, const QDate &today)
{
    if (companyName.isEmpty())
        return true;
    try {
        const QString root = dbModule::ProgramPath(QStringLiteral("Backup"));
        if (dailybackup::MadeToday(root, companyName, folderName, today, kExtension))
            return true;
        const QStringList plainRoots = PlainCopiesDue(companyName, folderName, today);
        const QString companyFile = session.companyFilePath();
        ui::RunInBackground(QStringLiteral("Backing up %1 ...").arg(companyName),
                            [&](const platform::Progress &progress) {
                                backUp(companyFile, root, companyName, folderName, today,
                                       plainRoots, progress);
                            });
    } catch (const platform::DbError &error) {
        if (data::IsDamagedFile(error)) {
            platform::desktop::message(data::DamagedCompanyText(),
                                       platform::desktop::programTitle(),
                                       platform::MsgIcon::Critical);
            return false;
        }
        reportError(error.number(), error.description());
    } catch (const He3Error &error) {
        reportError(error.number(), error.description());
    }
    return true;
}

} // namespace login
