#include "backuprestore.h"

#include "clshuffman.h"
#include "he3internal.h"

#include "data/dbmodule.h"
#include "data/session.h"
#include "data/texthelpers.h"
#include "platform/db/database.h"
#include "startup/moddatabaseupdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

QString besideName(const QString &path, const QString &suffix)
{
    for (;;) {
        const QString name = path + QLatin1Char('.') +
                             QString::number(QRandomGenerator::global()->generate(), 36) + suffix;
        if (!QFileInfo::exists(name))
            return name;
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
    const QString name =
        modVoucherModify::FileNamePart(company.name, QString(prefix + BackupSuffix));
    return QDir(targetFolder).filePath(prefix + name + BackupSuffix);
}

void BackUpCompanyFile(const QString &companyFile, const QString &target,
                       const platform::Progress &progress)
{
    if (!QFileInfo::exists(companyFile))
        throw He3Error(he3::ErrorNumber, QStringLiteral("clsHuffman.EncodeFile()"),
                       QStringLiteral("Source file does not exist"));
    // Refused before the long snapshot, with the coder's own words.
    if (const qint64 size = QFileInfo(companyFile).size(); size > he3::detail::MaxInput)
        he3::detail::throwTooLarge(size, QStringLiteral("clsHuffman.EncodeFile()"));
    const QString snapshot = besideName(target, QStringLiteral(".snapshot"));
    try {
        platform::snapshotDatabase(companyFile, snapshot, platform::part(progress, 0, 20));
        clsHuffman coder;
        const platform::Progress coding = platform::part(progress, 20, 100);
        if (coding)
            QObject::connect(&coder, &clsHuffman::Progress, [&coding](int p) { coding(p); });
        coder.EncodeFileOrThrow(snapshot, target);
    } catch (...) {
        platform::removeWithSideFiles(snapshot);
        throw;
    }
    platform::removeWithSideFiles(snapshot);
}

bool LooksLikeStream(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArrayLiteral("HE3\r") || head == QByteArrayLiteral("HE0\r");
}

void RestoreCompanyFile(data::Session &session, const QString &backupFile,
                        const QString &companyFolder, const Runner &run)
{
    const QString source = QStringLiteral("clsHuffman.DecodeFile()");
    if (!QFileInfo::exists(backupFile))
        throw He3Error(he3::ErrorNumber, source, QStringLiteral("Source file does not exist"));
    if (!LooksLikeStream(backupFile))
        throw He3Error(he3::ErrorNumber, source,
                       QStringLiteral("The file is not a backup of a company (no HE3 stream)."));
    const QDir folder(companyFolder);
    const QString companyFile = folder.filePath(QLatin1String(dbModule::CompanyFileName));
    const QString wayStation = folder.filePath(QStringLiteral("Kalvex12_bk.mdb"));
    const bool ours = session.company().isSameFile(companyFile);
    if (ours)
        session.closeCompany();
    try {
        // Closing the last connection folds the log into the file; a log
        // still there means another program has the file open.
        if (QFileInfo::exists(companyFile + QStringLiteral("-wal")))
            throw platform::DbError(
                platform::dberr::Locked,
                QStringLiteral("The company file is in use by another program; close it there "
                               "and restore again."));
        run([&](const platform::Progress &progress) {
            clsHuffman coder;
            if (progress)
                QObject::connect(&coder, &clsHuffman::Progress,
                                 [&progress](int p) { progress(p); });
            coder.DecodeFile(backupFile, wayStation, companyFile);
        });
    } catch (...) {
        if (ours)
            session.openCompany();
        throw;
    }
    // A backup of an older program version is brought up to date as an
    // opening from the company list does.
    if (ours)
        modDatabaseUpdate::ReopenAndUpgradeCompany(session);
}

} // namespace settings
