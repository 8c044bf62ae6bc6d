#pragma once

#include "platform/db/filecopy.h"

#include <QList>
#include <QString>

namespace data {
class Session;
}

// Backup of a company's data file into the compressed stream, and the
// restore of such a stream over the file, apart from the screens.
namespace settings {

// A company of the register: its folder, register id and name.
struct CompanyChoice
{
    QString folder;
    QString id;
    QString name;
    bool isEmpty() const { return folder.isEmpty(); }
};

// Every company of the register (Companies12.mdb) by id. Throws
// platform::DbError.
QList<CompanyChoice> RegisteredCompanies();
// The company in folder: the register's row of that folder, or, for a
// folder the register does not hold, no id and the name given (or the
// name stored in the folder's data file). An empty folder gives none.
CompanyChoice CompanyOfFolder(const QString &folder, const QString &name = {});

// <folder>/<id>_<name>_Backup.bk, the name without the characters file
// names refuse.
QString BackupFilePath(const QString &targetFolder, const CompanyChoice &company);

// Makes the backup of the data file at companyFile (which may be open in
// this program): a consistent snapshot beside the target, coded under a
// temporary name, checked to decode to the snapshot and only then renamed
// over target; an earlier backup of that name stays until the new one is
// complete. For a worker thread. Throws He3Error or platform::DbError;
// nothing is left behind on failure.
void BackUpCompanyFile(const QString &companyFile, const QString &target,
                       const platform::Progress &progress = {});

// Whether the file starts as a compressed stream does ("HE3\r" or "HE0\r").
bool LooksLikeStream(const QString &path);

// Restores the stream at backupFile over the company's data file: refuses a
// file that is no stream, closes the session's connection when it holds
// that file, refuses a file another program has open, decodes the stream
// through its way station Kalvex12_bk.mdb (checked to be a sound data file
// before it replaces the company's), then opens the session's company
// again. run carries the decoding (a progress bar on the screens; tests run
// it at once). Throws He3Error or platform::DbError; on any failure the
// company's file is as it was.
using Runner = std::function<void(const std::function<void(const platform::Progress &)> &)>;
void RestoreCompanyFile(data::Session &session, const QString &backupFile,
                        const QString &companyFolder, const Runner &run);

} // namespace settings
