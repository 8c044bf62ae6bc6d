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

qint64 &streamLimit()
{
    static qint64 limit = INT_MAX;
    return limit;
}

dailybackup::SkippedToday pastTheLimit(qint64 size)
{
    const QLocale locale;
    return dailybackup::SkippedToday(
        int(he3::OverflowNumber),
        QStringLiteral("The company file is %1 bytes, and a compressed backup holds at most %2 "
                       "bytes: no compressed backup is made today. The plain copies of the day "
                       "are still made.")
            .arg(locale.toString(size), locale.toString(streamLimit())));
}

// The compressed copy of the snapshot, kept only when it decodes back to it.
void encodeChecked(const QString &snapshot, const QString &path, const platform::Progress &progress)
{
    platform::Progress coding = platform::part(progress, 0, 50);
    he3::encodeFile(snapshot, path, &he3::callProgress, &coding);
    platform::Progress checking = platform::part(progress, 50, 100);
    if (!he3::streamMatchesFile(path, snapshot, &he3::callProgress, &checking))
        throw He3Error(he3::ErrorNumber, QStringLiteral("clsHuffman.EncodeFile()"),
                       QStringLiteral("The coded stream does not decode to the company file"));
}

// The whole of the day's work, on the worker thread: one snapshot of the
// company file gives the compressed copy and the plain copies still due.
// The engine checks the snapshot while they are written; none is named as
// the day's copy before the check has passed.
void backUp(const QString &companyFile, const QString &root, const QString &companyName,
            const QString &folderName, const QDate &today, bool compressedDue,
            const QStringList &plainRoots, const platform::Progress &progress)
{
    const QString snapshot = QDir(dailybackup::PrepareCompanyFolder(root, companyName, folderName))
                                 .filePath(QStringLiteral("~snapshot.db"));
    platform::removeWithSideFiles(snapshot);
    std::exception_ptr compressedFailure;
    try {
        platform::snapshotDatabase(companyFile, snapshot, platform::part(progress, 0, 30));
        const std::shared_future<bool> sound = std::async(std::launch::async, [&snapshot] {
                                                   return dailybackup::DatabaseSound(snapshot);
                                               }).share();
        const auto confirmSound = [&sound] {
            if (!sound.get())
                throw data::DamagedCompany();
        };
        // The plain copies on other drives are written beside the compressed
        // one, on a thread of their own; the snapshot itself becomes the
        // program folder's copy once nothing reads it any more. Each is named
        // only once the check has passed.
        QStringList others = plainRoots;
        const bool programCopyDue = others.removeAll(root) > 0;
        const auto copyTo = [&](const QString &plainRoot, bool move) {
            try {
                CopySnapshot(snapshot, plainRoot, companyName, folderName, today, move,
                             confirmSound);
            } catch (const platform::DbError &error) {
                if (data::IsDamagedFile(error))
                    throw;
                // The login makes this copy itself, and tells the clerk why it cannot.
            }
        };
        std::future<void> plain = std::async(std::launch::async, [&] {
            for (const QString &plainRoot : others)
                copyTo(plainRoot, false);
        });
        if (compressedDue) {
            try {
                dailybackup::MakeDailyCopy(
                    root, companyName, folderName, today, kExtension,
                    [&](const QString &path, const platform::Progress &p) {
                        const qint64 size = QFileInfo(snapshot).size();
                        if (size > streamLimit())
                            throw pastTheLimit(size);
                        encodeChecked(snapshot, path, p);
                        confirmSound();
                    },
                    platform::part(progress, 30, 100));
            } catch (const platform::DbError &error) {
                if (data::IsDamagedFile(error))
                    throw;
                // Told after the plain copies, which do not depend on it.
                compressedFailure = std::current_exception();
            } catch (const He3Error &) {
                compressedFailure = std::current_exception();
            }
        }
        plain.get();
        // The check reads the snapshot by its name: it is moved only after.
        confirmSound();
        if (programCopyDue)
            copyTo(root, true);
    } catch (...) {
        platform::removeWithSideFiles(snapshot);
        throw;
    }
    platform::removeWithSideFiles(snapshot);
    if (compressedFailure)
        std::rethrow_exception(compressedFailure);
}

} // namespace

bool BackupOnOpen(const data::Session &session, const QString &companyName,
                  const QString &folderName, const QDate &today)
{
    if (companyName.isEmpty())
        return true;
    try {
        const QString root = dbModule::ProgramPath(QStringLiteral("Backup"));
        const bool compressedDue =
            !dailybackup::MadeToday(root, companyName, folderName, today, kExtension);
        const QStringList plainRoots = PlainCopiesDue(companyName, folderName, today);
        if (!compressedDue && plainRoots.isEmpty())
            return true;
        const QString companyFile = session.companyFilePath();
        ui::RunInBackground(QStringLiteral("Backing up %1 ...").arg(companyName),
                            [&](const platform::Progress &progress) {
                                backUp(companyFile, root, companyName, folderName, today,
                                       compressedDue, plainRoots, progress);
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

void SetCompressedLimitForTests(qint64 bytes)
{
    streamLimit() = bytes > 0 ? bytes : INT_MAX;
}

} // namespace login
