#pragma once

#include "platform/db/database.h"
#include "platform/db/filecopy.h"

#include <QDate>
#include <QString>

#include <functional>

// The daily copies of a company data file: one folder per company under a
// root, one folder per weekday in it, at most one copy a day, each weekday
// folder keeping only its latest copy. Shared by the copies made at login
// and the compressed copy made when a company is opened.
namespace dailybackup {

// The company name without / \ ' , . and without the characters that file
// names refuse (\ / : * ? " < > | and control characters), trimmed.
QString CleanedName(const QString &companyName);
// Cleaned name + "_" + the company folder's own name. A long name is
// shortened (data::FileNamePart) so that the whole takes at
// most 128 bytes; the rest is kept whole.
QString CompanyFolderName(const QString &cleaned, const QString &folderName);
// StripSymbols of the cleaned name + "_" + folder name + "_" + dd-MM + ext,
// the name shortened likewise.
QString FileName(const QString &cleaned, const QString &folderName, const QDate &day,
                 const QString &extension);
// The weekday folder: the short day name of the computer's regional settings.
QString WeekdayFolder(const QDate &day);

enum class Outcome
{
    Written,
    AlreadyMade
};

// A reason to make no copy today (a file past what the copy can hold). It is
// told once: a note of it stays in the weekday folder under the day's name,
// and the day counts as done.
class SkippedToday : public platform::DbError
{
public:
    using platform::DbError::DbError;
};

// Writes a complete, checked copy at the temporary path or throws.
using Write = std::function<void(const QString &temporaryPath, const platform::Progress &progress)>;

// Makes root (its parent must exist) and the company's folder below it, and
// returns the company's folder: a place for work files of the day's copies
// that the weekday folders' cleaning never touches.
QString PrepareCompanyFolder(const QString &root, const QString &companyName,
                             const QString &folderName);

// Is today's copy (or today's note of a skipped copy) there already?
bool MadeToday(const QString &root, const QString &companyName, const QString &folderName,
               const QDate &day, const QString &extension);

// Writes the copy under a temporary name in the weekday folder (a leftover
// of an earlier run is replaced), renames it to the day's name and only then
// removes the other files of the weekday folder (today's copies of either
// kind stay, and an earlier copy of the other kind while today's of that
// kind is not there yet). Today's file already there: nothing is written. Missing
// folders are made below root (root's parent must exist). Throws
// platform::DbError, whose text names no path; on failure the earlier copies
// stay and no file carries the day's name. Runs on any thread.
Outcome MakeDailyCopy(const QString &root, const QString &companyName, const QString &folderName,
                      const QDate &day, const QString &extension, const Write &write,
                      const platform::Progress &progress = {});

// Is a copy of a company file fit to replace the older copies? The check
// every company file passes before it is worked on (data::CompanyFileSound).
bool DatabaseSound(const QString &path);

} // namespace dailybackup
