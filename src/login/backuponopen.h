#pragma once

#include <QDate>
#include <QString>

// The compressed copy of a company's data file made when it is opened, before
// the program opens the file: below the program folder's Backup folder, at
// most one a day, one per weekday (".bk", the HE3 stream). It is made on a
// worker thread behind a progress bar, from a consistent snapshot of the file
// that passed dailybackup::DatabaseSound, and is kept only when it decodes back
// to that snapshot. The day's plain copies still due are made from the same
// snapshot, also on a day the file is too large for the compressed copy (the
// clerk is told so once that day). It reports its own failure; a backup never
// stops the opening, except when it finds the company file damaged.
namespace data {
class Session;
}

namespace login {

// False when the company file is damaged (the clerk has been told): the
// opening must stop.
bool BackupOnOpen(const data::Session &session, const QString &companyName,
                  const QString &folderName, const QDate &today = QDate::currentDate());

// Test seam: the largest file the compressed copy takes (0: the stream's own
// limit, 2 GB).
void SetCompressedLimitForTests(qint64 bytes);

} // namespace login
