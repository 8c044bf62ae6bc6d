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

// Where BackUpCompanyFile puts the plain copy of a file past the limit:
// target with ".bkp" in place of ".bk".
QString PlainBackupPath(const QString &target);

// Makes the backup of the data file at companyFile (which may be open in
// this program): a consistent snapshot beside the target, coded under a
// temporary name, checked to decode to the snapshot and only then renamed
// over target; an earlier backup of that name stays until the new one is
// complete, and what a backup of that name cut short left beside it goes.
// A file past CompressedLimit gets the form of the day's plain copies
// instead: the snapshot itself, checked as a company file is when it is
// opened (data::CompanyFileSound), renamed to PlainBackupPath(target).
// Returns the path written. For a worker thread. Throws He3Error or
// platform::DbError (a folder that cannot be written and a full disk named
// with the folder, a damaged company file as data::DamagedCompany());
// nothing is left behind on failure.
QString BackUpCompanyFile(const QString &companyFile, const QString &target,
                          const platform::Progress &progress = {});

// Whether the file starts as a compressed stream does ("HE3\r" or "HE0\r").
bool LooksLikeStream(const QString &path);
// Whether the file starts as the engine's data files do (a plain copy).
bool LooksLikePlainCopy(const QString &path);

// Restores the stream, or the plain copy, at backupFile over the company's
// data file. Refused with nothing changed: a file that is no regular file,
// neither a stream nor a plain copy, a company file another program has
// open, and a backup that does not give a sound company file with its
// Company row and a financial year. The company file is held for the whole
// restore (no other program can open it meanwhile), the session's
// connection to it closed first; the stream is decoded, or the plain copy
// copied through the engine, beside it (the way station Kalvex12_bk.mdb),
// which then passes those checks; the old content is kept as a copy, and the
// file's content replaced through the engine. The copy goes once the
// restored file has opened (the session's company is opened again and
// brought up to date); a file that does not open is put back as it was. A
// backup whose Company row names another company than the file it replaces
// is restored only when restoreOther (given both names) agrees; false when
// it did not. run carries the long steps (a progress bar on the screen;
// tests run them at once). Throws He3Error or platform::DbError.
using Runner = std::function<void(const std::function<void(const platform::Progress &)> &)>;
using RestoreOther =
    std::function<bool(const QString &backupsCompany, const QString &replacedCompany)>;
bool RestoreCompanyFile(data::Session &session, const QString &backupFile,
                        const CompanyChoice &company, const Runner &run,
                        const RestoreOther &restoreOther);

} // namespace settings
