#include "companyscan.h"

#include "companycheck.h"
#include "dbmodule.h"
#include "platform/db/database.h"
#include "schema.h"
#include "session.h"
#include "stephook.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::Database;
using platform::DbError;

namespace companyscan {

namespace {

data::StepHook compactionSteps;

QString dayText(const QVariant &stored)
{
    const QDate date = QDate::fromString(stored.toString().left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// One company file read with its own connection, closed before the next.
std::optional<CompanyRow> readCompany(const QFileInfo &file)
{
    Database db = Database::open(file.filePath(), Database::Mode::ReadOnly);
    const platform::RecordSet company = db.query(QStringLiteral("SELECT * FROM Company"));
    if (company.isEmpty()) {
        db.close();
        return std::nullopt;
    }
    CompanyRow row;
    row.name = company.value(QStringLiteral("CompanyName")).toString();
    row.file = QDir::toNativeSeparators(file.absoluteFilePath());
    row.folder = QDir::toNativeSeparators(file.absolutePath());
    row.folderName = file.absoluteDir().dirName();
    const platform::RecordSet year = FinancialYearRow(db);
    if (!year.isEmpty())
        row.fyFrom = dayText(year.value(QStringLiteral("StartDate")));
    db.close();
    return row;
}

void scan(const QDir &dir, const BadFile &badFile, QList<CompanyRow> &rows)
{
    if (!QFileInfo(dir.path()).isReadable()) {
        badFile(dir.path(), DbError(70, QStringLiteral("Permission denied")));
        return;
    }
    const QFileInfo file(dir.filePath(QLatin1String(dbModule::CompanyFileName)));
    // The name is compared exactly: other spellings are no company files.
    if (dir.entryList(QDir::Files).contains(QLatin1String(dbModule::CompanyFileName))) {
        try {
            if (std::optional<CompanyRow> row = readCompany(file))
                rows.append(*row);
        } catch (const DbError &error) {
            CompanyRow row;
            row.name = file.absoluteDir().dirName();
            row.file = QDir::toNativeSeparators(file.absoluteFilePath());
            row.folder = QDir::toNativeSeparators(file.absolutePath());
            row.folderName = file.absoluteDir().dirName();
            row.problem = error.description();
            rows.append(row);
        }
    }
    const QFileInfoList subfolders = dir.entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo &sub : subfolders) {
        // A company still being made ("~Data 5.creating") is no company yet.
        if (sub.fileName().startsWith(QLatin1Char('~')) &&
            sub.fileName().endsWith(QLatin1String(".creating")))
            continue;
        scan(QDir(sub.filePath()), badFile, rows);
    }
}

DbError fileError(const QString &what, const QString &path)
{
    return DbError(75, what + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

bool heldOpen(const data::Session *session, const QString &path)
{
    return session && (session->company().isSameFile(path) || session->newYear().isSameFile(path));
}

// The file a compaction rebuilds and the names beside it that it writes.
struct CompactionFiles
{
    QString file;      // the company file, a link followed
    QString temporary; // the compacted copy until it is checked
    QString aside;     // the original until the copy is in place
};

// Throws when the file is missing, open in this program, or a name beside
// it is taken.
CompactionFiles compactionFiles(const QString &sDBFILE, const data::Session *session)
{
    const QFileInfo named(sDBFILE);
    if (!named.exists())
        throw DbError(platform::dberr::FileNotFound,
                      QStringLiteral("Could not find file '%1'.").arg(sDBFILE));
    // A link is followed: the file it names is rebuilt in its own folder, so
    // the link goes on naming the rebuilt file.
    const QString file = named.canonicalFilePath();
    const QFileInfo original(file);
    const CompactionFiles files{
        file, original.dir().filePath(QStringLiteral("tmp") + original.fileName()),
        original.dir().filePath(QStringLiteral("old") + original.fileName())};
    if (heldOpen(session, file))
        throw DbError(platform::dberr::Locked,
                      QStringLiteral("The file '%1' is open in this program.").arg(sDBFILE));
    if (QFileInfo::exists(files.temporary))
        throw DbError(58, QStringLiteral("File already exists: ") + files.temporary);
    if (QFileInfo::exists(files.aside))
        throw DbError(58, QStringLiteral("File already exists: ") + files.aside);
    return files;
}

// The compacted copy, checked; a copy that fails is removed.
void writeCheckedCopy(const CompactionFiles &files, const QString &sDBFILE,
                      const platform::Progress &progress)
{
    try {
        // Closing the last connection folds the write-ahead log into the file;
        // a log still there means another program has the file open, and
        // swapping the file under it would corrupt the data.
        Database source = Database::open(files.file, Database::Mode::ReadWrite);
        // The repair also sets the balances' kept monthly sums right, should
        // they ever differ from the postings they sum.
        schema::checkKeptSums(source);
        source.copyTo(files.temporary, platform::part(progress, 35, 70));
        source.close();
        if (QFileInfo::exists(files.file + QStringLiteral("-wal")))
            throw DbError(
                platform::dberr::Locked,
                QStringLiteral("The file '%1' is in use by another program.").arg(sDBFILE));
        compactionSteps.reached(QStringLiteral("copied"));
        if (!platform::integrityCheckPasses(files.temporary, platform::part(progress, 70, 100)))
            throw DbError(platform::dberr::Corrupt,
                          QStringLiteral("The compacted copy did not pass its check."));
        compactionSteps.reached(QStringLiteral("checked"));
    } catch (...) {
        QFile::remove(files.temporary);
        throw;
    }
}

// The original stays whole under another name until the new file is in place.
void putCopyInPlace(const CompactionFiles &files, const QString &sDBFILE)
{
    if (!QFile::rename(files.file, files.aside)) {
        QFile::remove(files.temporary);
        throw fileError(QStringLiteral("Could not move the original aside"), sDBFILE);
    }
    try {
        compactionSteps.reached(QStringLiteral("aside"));
        if (!QFile::rename(files.temporary, files.file))
            throw fileError(QStringLiteral("Could not put the compacted file in place"), sDBFILE);
    } catch (...) {
        QFile::rename(files.aside, files.file);
        QFile::remove(files.temporary);
        throw;
    }
    QFile::remove(files.aside);
}

} // namespace

platform::RecordSet PathRow()
{
    return dbModule::OpenCompanyListRecordset(QStringLiteral("Select * From Path"));
}

void SavePathRow(const QString &dataFolder, const QString &backupFolder, bool autoBackup)
{
    dbModule::CompanyListDatabase().execute(
        QStringLiteral("UPDATE Path SET DefaultPath = ?, BackupPath = ?, OT1 = ? "
                       "WHERE rowid = (SELECT MIN(rowid) FROM Path)"),
        {dataFolder, backupFolder, autoBackup ? QStringLiteral("Y") : QStringLiteral("N")});
}

platform::RecordSet FinancialYearRow(const platform::Database &db)
{
    return data::openRecordset(db, QStringLiteral("SELECT * FROM FinancialYear"));
}

QString DataFolder()
{
    dbModule::OpenCompanyListDb();
    const platform::RecordSet rs = PathRow();
    if (rs.isEmpty())
        return dbModule::ProgramFolder();
    const QVariant stored = rs.value(QStringLiteral("DefaultPath"));
    const QString text = stored.toString();
    if (stored.isNull() || text.isEmpty() || text == QLatin1String("Data"))
        return dbModule::ProgramFolder();
    return text;
}

QList<CompanyRow> ListFolders(const QString &folder, const BadFile &badFile)
{
    QList<CompanyRow> rows;
    scan(QDir(folder), badFile, rows);
    return rows;
}

void CompactRepairAccessDB(const QString &sDBFILE, const QString &sPASSWORD,
                           const data::Session *session, const platform::Progress &progress)
{
    Q_UNUSED(sPASSWORD) // SQLite files carry no password; the copy opens as the original does
    const CompactionFiles files = compactionFiles(sDBFILE, session);
    // A damaged file is not rebuilt: the copy would carry its damage, or
    // leave out what could not be read, under the good file's name.
    data::RefuseDamagedCompanyFile(files.file, platform::part(progress, 0, 35));
    writeCheckedCopy(files, sDBFILE, progress);
    putCopyInPlace(files, sDBFILE);
}

void SetCompactionStepHook(std::function<void(const QString &step)> hook)
{
    compactionSteps.set(std::move(hook));
}

} // namespace companyscan
