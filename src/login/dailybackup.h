#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <functional>

namespace data {
class Session;
}

// The daily copies of a company data file: one folder per company under a
// root, one folder per weekday in it, at most one copy a day, each weekday
// folder keeping only its latest copy. Shared by the copies made at login
// and the compressed copy made when a company is opened.
namespace dailybackup {

// The company name without / \ ' , . and without the characters that file
// names refuse (\ / : * ? " < > | and control characters), trimmed.
QString CleanedName(const QString &companyName);
// Cleaned name + "_" + the company folder's own name. A long name is
// shortened (modVoucherModify::FileNamePart) so that the whole takes at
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

// Writes `write(temporaryPath)` under a temporary name in the weekday folder,
// checks it with `check`, renames it to the day's name and only then removes
// the other files of the weekday folder (today's copies of either kind stay). Today's file already
// there: nothing is written. Missing folders are made below root (root's parent must exist). Throws
// platform::DbError, whose text names no path; on failure the earlier copies
// stay.
Outcome MakeDailyCopy(const QString &root, const QString &companyName, const QString &folderName,
                      const QDate &day, const QString &extension,
                      const std::function<void(const QString &temporaryPath)> &write,
                      const std::function<bool(const QString &temporaryPath)> &check);

// The company file of the session's folder: the session's open connection
// when it is on that file, else a connection of its own.
platform::Database CompanySource(const data::Session &session);

// Does the file open as a database and pass the integrity check?
bool DatabaseSound(const QString &path);

} // namespace dailybackup
