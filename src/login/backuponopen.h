#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The compressed copy of a company's data file made when it is opened, before
// the program writes to the file: below the program folder's Backup folder,
// at most one a day, one per weekday (".bk", the HE3 stream). The moment it
// stands for is taken at once (one read transaction on the file); the copy
// of that snapshot, its check (dailybackup::DatabaseSound), the coding and
// the renaming run on a worker thread behind the clerk's work, and the
// compressed copy is kept only when it decodes back to the snapshot. The
// day's plain copies still due are made from the same snapshot, also on a
// day the file is too large for the compressed copy (past
// he3::CompressedLimit; the clerk is told so once that day). The
// progress and the outcome go to the status report; a failure is told in
// its box once the work is done.
namespace data {
class Session;
}

namespace login {

// False when the company file is damaged as far as a first look shows (the
// clerk has been told): the opening must stop. A damage only the full check
// finds is told when the work is done, and no copy made of the file then
// replaces an earlier one. An earlier opening's work still running is
// finished first.
bool BackupOnOpen(const data::Session &session, const QString &companyName,
                  const QString &folderName, const QDate &today = QDate::currentDate());

// Is the work of an opening still making its copies?
bool BackupOnOpenRunning();
// Is the running work making the day's plain copy below root? The login
// then leaves that copy to it.
bool BackupOnOpenWrites(const QString &root);
// The opening stopped after BackupOnOpen: the work keeps nothing it makes
// from then on and tells nothing.
void DropBackupOnOpen();
// Waits for the running work under a progress bar and tells its outcome;
// returns at once when none runs. The program calls it before it ends.
void FinishBackupOnOpen();
// Where the progress and the outcome are shown (the main window's status
// bar); called on the window's thread.
void SetBackupStatusReport(std::function<void(const QString &)> show);

} // namespace login
