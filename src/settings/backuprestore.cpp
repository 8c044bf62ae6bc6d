#include "backuprestore.h"

#include "platform/he3/clshuffman.h"
#include "platform/he3/he3internal.h"

#include "data/companycheck.h"
#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "data/session.h"
#include "data/texthelpers.h"
#include "platform/db/database.h"
#include "startup/moddatabaseupdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace settings {

namespace {

const QString BackupSuffix = QStringLiteral("_Backup.bk");

CompanyChoice choiceOf(const platform::RecordSet &rs, int row)
{
    const QVariantList &r = rs.rows().at(row);
    return {QDir::cleanPath(r.at(2).toString()), r.at(0).toString(), r.at(1).toString()};
}

// The name a company's own data file gives it; empty when it gives none.
QString storedName(const QString &folder)
{
    try {
        platform::Database file = platform::Database::open(
            QDir(folder).filePath(QLatin1String(dbModule::CompanyFileName)),
            platform::Database::Mode::ReadOnly);
        const QString name =
            file.scalar(QStringLiteral("Select CompanyName From Company")).toString();
        file.close();
        return name;
    } catch (const platform::DbError &) {
        return {};
    }
}

const QString DecodeSource = QStringLiteral("clsHuffman.DecodeFile()");

// What a backup cut short leaves beside its file, with these marks.
const QStringList BackupMarks{QStringLiteral(".snapshot"), QStringLiteral(".part")};

He3Error notACompanyBackup(const QString &why)
{
    return He3Error(he3::ErrorNumber, DecodeSource,
                    QStringLiteral("The file is not a backup of a company: ") + why);
}

// The clerk is told which folder could not take the backup, and why.
[[noreturn]] void throwNamingFolder(const platform::DbError &error, const QString &folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    if (error.number() == platform::dberr::ReadOnly)
        throw platform::DbError(error.number(),
                                QStringLiteral("The folder %1 cannot be written: the backup "
                                               "cannot be made there. Choose another folder.")
                                    .arg(where));
    if (error.number() == platform::dberr::DiskFull)
        throw platform::DbError(error.number(), QStringLiteral("The disk is full: the backup "
                                                               "could not be written in %1. Free "
                                                               "some space on the disk and try "
                                                               "again.")
                                                    .arg(where));
    throw error;
}

// The name of the company a decoded backup holds; refuses one without a
// Company row or a financial year.
QString companyIn(const QString &file)
{
    platform::Database db = platform::Database::open(file, platform::Database::Mode::ReadOnly);
    const platform::RecordSet company = db.query(QStringLiteral("Select CompanyName From Company"));
    const qint64 years =
        db.scalar(QStringLiteral("Select Count(*) From FinancialYear")).toLongLong();
    db.close();
    if (company.isEmpty())
        throw notACompanyBackup(QStringLiteral("it holds no company."));
    if (years == 0)
        throw notACompanyBackup(QStringLiteral("it holds no financial year."));
    return company.value(QStringLiteral("CompanyName")).toString();
}

const char *const SideFiles[] = {"", "-journal", "-wal", "-shm"};

// A plain copy taken as the way station, through the engine; one it cannot
// read is no backup.
void copyPlain(const QString &backupFile, const QString &wayStation,
               const platform::Progress &progress)
{
    try {
        platform::snapshotDatabase(backupFile, wayStation, progress);
    } catch (const platform::DbError &error) {
        if (data::IsDamagedFile(error))
            throw notACompanyBackup(QStringLiteral("what it holds is no sound company data file."));
        throw;
    }
}

// Renames a data file with its engine's side files; false (and nothing
// renamed) when any of them cannot be.
bool renameWithSideFiles(const QString &from, const QString &to)
{
    QStringList done;
    for (const char *side : SideFiles) {
        const QString name = from + QLatin1String(side);
        if (!QFileInfo::exists(name))
            continue;
        if (!QFile::rename(name, to + QLatin1String(side))) {
            for (const QString &back : std::as_const(done))
                QFile::rename(to + back, from + back);
            return false;
        }
        done << QLatin1String(side);
    }
    return true;
}

// Puts the decoded file in place of a company file the engine cannot read,
// which is kept under its own name; with either rename failing, the company
// file is as it was.
void replaceByName(const QString &companyFile, const QString &wayStation, const QString &kept)
{
    platform::removeWithSideFiles(kept);
    const He3Error failed(he3::detail::FileAccessNumber, DecodeSource,
                          QStringLiteral("The restored file could not take the place of the "
                                         "company file."));
    if (!renameWithSideFiles(companyFile, kept))
        throw failed;
    if (!QFile::rename(wayStation, companyFile)) {
        renameWithSideFiles(kept, companyFile);
        throw failed;
    }
}

// The first bytes of a plain file; none of a data file this program has
// open, which is never read by path: closing the read would drop the
// engine's locks on it.
QByteArray headOf(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || platform::isLiveDataFile(path) ||
        !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(bytes);
}

// The form of the day's plain copies: a consistent snapshot, checked as an
// opening checks the company file, named as the backup only then.
void writePlainCopy(const QString &companyFile, const QString &target,
                    const platform::Progress &progress)
{
    platform::removeBesideNames(target, BackupMarks);
    const QString part = platform::besideName(target, QStringLiteral(".part"));
    try {
        platform::snapshotDatabase(companyFile, part, platform::part(progress, 0, 50));
        if (!data::CompanyFileSound(part, platform::part(progress, 50, 100)))
            throw data::DamagedCompany();
        // Over an earlier backup of the name at once, never without one.
        if (std::rename(QFile::encodeName(part).constData(),
                        QFile::encodeName(target).constData()) != 0)
            throw platform::fileWriteError(errno, QStringLiteral("the backup"));
    } catch (const platform::DbError &error) {
        platform::removeWithSideFiles(part);
        throwNamingFolder(error, QFileInfo(target).absolutePath());
    } catch (...) {
        platform::removeWithSideFiles(part);
        throw;
    }
}

bool sameCompany(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Refuses a file that cannot be a backup of a company, before anything is
// read from it past its first bytes; true for a plain copy, false for a
// stream.
bool refuseUnfitBackup(const QString &backupFile)
{
    if (!QFileInfo::exists(backupFile))
        throw He3Error(he3::ErrorNumber, DecodeSource,
                       QStringLiteral("Source file does not exist"));
    // A pipe or a device would be read for ever.
    if (!QFileInfo(backupFile).isFile())
        throw notACompanyBackup(QStringLiteral("only a plain file can be restored."));
    if (platform::isLiveDataFile(backupFile))
        throw notACompanyBackup(QStringLiteral("it is a data file this program has open."));
    const bool plain = LooksLikePlainCopy(backupFile);
    if (!plain && !LooksLikeStream(backupFile))
        throw He3Error(he3::ErrorNumber, DecodeSource,
                       QStringLiteral("The file is not a backup of a company (no HE3 stream)."));
    return plain;
}

// The files of one restore in the company's folder, and what the restore
// has done to them.
class RestoreFiles
{
public:
    explicit RestoreFiles(const QString &folder)
        : companyFile(QDir(folder).filePath(QLatin1String(dbModule::CompanyFileName))),
          wayStation(QDir(folder).filePath(QStringLiteral("Kalvex12_bk.mdb"))),
          kept(QDir(folder).filePath(QStringLiteral("Kalvex12_replaced.mdb")))
    {
    }

    // Decodes (or copies) the backup to the way station, checks it and puts
    // it in the company file's place, the old content kept as a copy. False,
    // with nothing changed, when agrees (given the backup's company) does
    // not agree to restore another company's backup. Throws, leaving nothing
    // beside the file.
    bool replace(const QString &backupFile, bool plain, const Runner &run,
                 const std::function<bool(const QString &)> &agrees);
    // The company's own file back in the place of the restored one.
    void putBack();
    // The copy of the old content goes once the restored file opened.
    void dropKept()
    {
        if (m_keptCopy)
            platform::removeWithSideFiles(kept);
    }

    const QString companyFile;
    const QString wayStation;
    const QString kept;

    // The company's name as its own file gives it; the register's name for
    // a file that cannot say (a damaged one).
    QString replacedCompany(const CompanyChoice &company) const
    {
        const QString stored =
            QFileInfo::exists(companyFile) ? storedName(company.folder) : QString();
        return stored.isEmpty() ? company.name : stored;
    }

private:
    void decode(const QString &backupFile, bool plain, const Runner &run);
    // Through the engine, the old content kept as a copy first (unless the
    // file was made empty).
    void replaceHeld(platform::HeldDataFile &held, const Runner &run);

    bool m_keptCopy = false;
    bool m_byName = false;
};

void RestoreFiles::replaceHeld(platform::HeldDataFile &held, const Runner &run)
{
    run([&](const platform::Progress &progress) {
        if (!held.madeEmpty()) {
            platform::removeWithSideFiles(kept);
            held.copyTo(kept, platform::part(progress, 0, 30));
            m_keptCopy = true;
        }
        held.replaceWith(wayStation, platform::part(progress, m_keptCopy ? 30 : 0, 100));
    });
}

void RestoreFiles::decode(const QString &backupFile, bool plain, const Runner &run)
{
    bool sound = false;
    run([&](const platform::Progress &progress) {
        platform::Progress decoding = platform::part(progress, 0, 60);
        if (plain)
            copyPlain(backupFile, wayStation, decoding);
        else
            he3::decodeFile(backupFile, wayStation, decoding ? &he3::callProgress : nullptr,
                            &decoding);
        sound = data::CompanyFileSound(wayStation, platform::part(progress, 60, 100));
    });
    if (!sound)
        throw notACompanyBackup(QStringLiteral("what it holds is no sound company data file."));
}

bool RestoreFiles::replace(const QString &backupFile, bool plain, const Runner &run,
                           const std::function<bool(const QString &)> &agrees)
{
    try {
        // A file the engine cannot read at all is of no use to any program:
        // it is replaced by name instead of being held.
        std::optional<platform::HeldDataFile> held;
        try {
            held.emplace(companyFile);
        } catch (const platform::DbError &error) {
            if (!data::IsDamagedFile(error))
                throw;
        }
        platform::removeWithSideFiles(wayStation);
        decode(backupFile, plain, run);
        if (!agrees(companyIn(wayStation))) {
            held.reset();
            platform::removeWithSideFiles(wayStation);
            return false;
        }
        if (!held) {
            replaceByName(companyFile, wayStation, kept);
            m_keptCopy = m_byName = true;
        } else {
            replaceHeld(*held, run);
        }
    } catch (...) {
        platform::removeWithSideFiles(wayStation);
        dropKept();
        throw;
    }
    platform::removeWithSideFiles(wayStation);
    return true;
}

void RestoreFiles::putBack()
{
    if (!m_keptCopy)
        return;
    if (m_byName) {
        platform::removeWithSideFiles(companyFile);
        renameWithSideFiles(kept, companyFile);
    } else {
        platform::HeldDataFile(companyFile).replaceWith(kept);
        platform::removeWithSideFiles(kept);
    }
}

} // namespace

QList<CompanyChoice> RegisteredCompanies()
{
    dbModule::OpenCompanyListDb();
    const platform::RecordSet rs = dbModule::OpenCompanyListRecordset(
        QStringLiteral("Select CompanyID, CompanyName, Path From Company Order By CompanyID"));
    QList<CompanyChoice> companies;
    for (int i = 0; i < rs.recordCount(); ++i)
        companies << choiceOf(rs, i);
    return companies;
}

CompanyChoice CompanyOfFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(folder);
    try {
        for (const CompanyChoice &c : RegisteredCompanies())
            if (QFileInfo(c.folder) == QFileInfo(clean))
                return {clean, c.id, name.isEmpty() ? c.name : name};
    } catch (const platform::DbError &) {
        // Without a readable register the folder still names the company.
    }
    return {clean, QString(), name.isEmpty() ? storedName(clean) : name};
}

QString BackupFilePath(const QString &targetFolder, const CompanyChoice &company)
{
    const QString prefix = company.id + QLatin1Char('_');
    const QString name = data::FileNamePart(company.name, QString(prefix + BackupSuffix));
    return QDir(targetFolder).filePath(prefix + name + BackupSuffix);
}

QString PlainBackupPath(const QString &target)
{
    return target +
           (target.endsWith(QLatin1String(".bk")) ? QStringLiteral("p") : QStringLiteral(".bkp"));
}

QString BackUpCompanyFile(const QString &companyFile, const QString &target,
                          const platform::Progress &progress)
{
    if (!QFileInfo::exists(companyFile))
        throw He3Error(he3::ErrorNumber, QStringLiteral("clsHuffman.EncodeFile()"),
                       QStringLiteral("Source file does not exist"));
    if (QFileInfo(companyFile).size() > he3::CompressedLimit()) {
        const QString plain = PlainBackupPath(target);
        writePlainCopy(companyFile, plain, progress);
        return plain;
    }
    platform::removeBesideNames(target, BackupMarks);
    const QString snapshot = platform::besideName(target, QStringLiteral(".snapshot"));
    try {
        platform::snapshotDatabase(companyFile, snapshot, platform::part(progress, 0, 20));
        clsHuffman coder;
        const platform::Progress coding = platform::part(progress, 20, 100);
        if (coding)
            QObject::connect(&coder, &clsHuffman::Progress, [&coding](int p) { coding(p); });
        coder.EncodeFileOrThrow(snapshot, target);
    } catch (const platform::DbError &error) {
        platform::removeWithSideFiles(snapshot);
        throwNamingFolder(error, QFileInfo(target).absolutePath());
    } catch (const He3Error &error) {
        platform::removeWithSideFiles(snapshot);
        if (error.number() != he3::detail::DiskFullNumber)
            throw;
        try {
            throwNamingFolder(platform::DbError(platform::dberr::DiskFull, error.description()),
                              QFileInfo(target).absolutePath());
        } catch (const platform::DbError &named) {
            throw He3Error(error.number(), error.source(), named.description());
        }
    } catch (...) {
        platform::removeWithSideFiles(snapshot);
        throw;
    }
    platform::removeWithSideFiles(snapshot);
    return target;
}

bool LooksLikeStream(const QString &path)
{
    const QByteArray head = headOf(path, 4);
    return head == QByteArrayLiteral("HE3\r") || head == QByteArrayLiteral("HE0\r");
}

bool LooksLikePlainCopy(const QString &path)
{
    return headOf(path, 16) == QByteArrayLiteral("SQLite format 3\0");
}

bool RestoreCompanyFile(data::Session &session, const QString &backupFile,
                        const CompanyChoice &company, const Runner &run,
                        const RestoreOther &restoreOther)
{
    using modDatabaseUpdate::Replacement;
    const bool plain = refuseUnfitBackup(backupFile);
    RestoreFiles files(company.folder);
    const bool ours = session.company().isSameFile(files.companyFile);
    const QString replacedCompany = files.replacedCompany(company);
    const auto replace = [&] {
        return files.replace(backupFile, plain, run, [&](const QString &backupsCompany) {
            return sameCompany(backupsCompany, replacedCompany) ||
                   restoreOther(backupsCompany, replacedCompany);
        });
    };
    Replacement outcome = Replacement::Left;
    if (ours)
        outcome = modDatabaseUpdate::ReplaceCompanyFile(session, replace, [&] { files.putBack(); });
    else if (replace())
        outcome = data::HoldsCompanyEssentials(files.companyFile) ? Replacement::Opened
                                                                  : Replacement::PutBack;
    switch (outcome) {
    case Replacement::Left:
        return false;
    case Replacement::Opened:
        files.dropKept();
        return true;
    case Replacement::PutBack:
        break;
    }
    if (!ours)
        files.putBack();
    throw He3Error(he3::ErrorNumber, DecodeSource,
                   QStringLiteral("The restored company file did not open; the company file is "
                                  "as it was before the restore."));
}

} // namespace settings
