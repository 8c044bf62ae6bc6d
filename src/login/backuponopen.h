#pragma once

#include <QDate>
#include <QString>

// The compressed copy of a company's data file made when it is opened, before
// the program opens the file: below the program folder's Backup folder, at
// most one a day, one per weekday (".bk", the HE3 stream). It reports its own
// failure and always returns: a backup never stops the opening.
namespace data {
class Session;
}

namespace login {

void BackupOnOpen(const data::Session &session, const QString &companyName,
                  const QString &folderName, const QDate &today = QDate::currentDate());

} // namespace login
