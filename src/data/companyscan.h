#pragma once

#include "platform/db/dberror.h"
#include "platform/db/filecopy.h"
#include "platform/db/recordset.h"

#include <QList>
#include <QString>

#include <functional>

namespace data {
class Session;
}

namespace platform {
class Database;
}

// Finding the company data files below the data folder, and refreshing one
// file in place. Widget-free: the company list shows what these return.
namespace companyscan {

struct CompanyRow
{
    QString name;       // Company.CompanyName
    QString file;       // full path of the data file
    QString folder;     // the folder that holds it, without a trailing separator
    QString fyFrom;     // FinancialYear.StartDate as dd-MM-yyyy, or empty
    QString folderName; // the folder's own name
    QString problem;    // why the file cannot be read; empty for a readable one
};

// The company list's Path row: the data and backup folders and the
// automatic-backup flag (OT1); empty when the list has none. Throws DbError.
platform::RecordSet PathRow();
// Stores the data and backup folders and the automatic-backup flag in the
// first Path row. Throws DbError.
void SavePathRow(const QString &dataFolder, const QString &backupFolder, bool autoBackup);

// A company file's FinancialYear row; empty when it has none. Throws DbError.
platform::RecordSet FinancialYearRow(const platform::Database &db);

// The data folder of the stored Path row: the program folder when there is
// no row or DefaultPath is Null, empty or exactly "Data". Throws DbError when
// the settings file cannot be read.
QString DataFolder();

// Called for a folder that cannot be read; the scan goes on.
using BadFile = std::function<void(const QString &path, const platform::DbError &error)>;

// Every file named exactly Kalvex12.mdb in folder and below, each folder's
// own file before its subfolders (by name). Folder links are not followed,
// so a link cycle cannot make the scan endless. A file whose Company table
// has no row gives no row; a file that cannot be read gives a row named by
// its folder, with the problem, so that it can still be refreshed.
QList<CompanyRow> ListFolders(const QString &folder, const BadFile &badFile);

// Rebuilds a data file: compacts it into "tmp" + its name in the same folder,
// checks the copy, then puts it in place of the original, which is kept
// until the new file is there and put back when the swap fails. A link is
// followed: the file it names is rebuilt where it stands. Refuses a damaged
// file with the opening's message before anything is written
// (data::RefuseDamagedCompanyFile), a file the session holds open (when
// there is one), a file another program has open and a leftover temporary
// file. The progress follows the check, the copy and the copy's check.
// Throws DbError.
void CompactRepairAccessDB(const QString &sDBFILE, const QString &sPASSWORD,
                           const data::Session *session = nullptr,
                           const platform::Progress &progress = {});

// Test seam: called after each step of the refresh ("copied", "checked",
// "aside"); a test makes a step fail by throwing from it.
void SetCompactionStepHook(std::function<void(const QString &step)> hook);

} // namespace companyscan
