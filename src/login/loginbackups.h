#pragma once

#include "platform/db/filecopy.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The two automatic plain copies of the open company's data file (".bkp"),
// at most one a day, one per weekday: always below the program folder's
// Backup folder, and below the backup folder's AutoBKP folder when automatic
// backup is on. The login screen makes those the opening did not already
// make. Each is a consistent copy, checked before it replaces anything, made
// on a worker thread behind a progress bar. Errors throw platform::DbError;
// a damaged company file throws data::DamagedCompany().
namespace data {
class Session;
}

namespace login {

void BackupToProgramFolder(const data::Session &session, const QDate &today = QDate::currentDate());
void BackupToBackupPath(const data::Session &session, const QDate &today = QDate::currentDate());

// The roots of the plain copies of a company that are still due today, for
// the opening to make them from its own checked snapshot. Settings that
// cannot be read, or an automatic backup folder that is not there, leave
// that copy to the login, which reports them.
QStringList PlainCopiesDue(const QString &companyName, const QString &folderName,
                           const QDate &today);

// Makes one plain copy of a finished snapshot (worker thread): a copy of it,
// or the snapshot itself moved into place when `move` (on the same drive,
// when nothing reads it any more). confirm throws when the snapshot did not
// pass its check, and is called before the copy is named as the day's.
void CopySnapshot(const QString &snapshot, const QString &root, const QString &companyName,
                  const QString &folderName, const QDate &today, bool move,
                  const std::function<void()> &confirm);

} // namespace login
