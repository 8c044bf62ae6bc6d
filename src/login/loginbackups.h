#pragma once

#include <QDate>

// The two automatic copies of the open company's data file made when the
// login screen loads: always below the program folder's Backup folder, and
// below the backup folder's AutoBKP folder when automatic backup is on.
// Each is a consistent copy of the open file (".bkp"), at most one a day,
// one per weekday. Errors throw platform::DbError.
namespace data {
class Session;
}

namespace login {

void BackupToProgramFolder(const data::Session &session, const QDate &today = QDate::currentDate());
void BackupToBackupPath(const data::Session &session, const QDate &today = QDate::currentDate());

} // namespace login
