#include "dailybackup.h"

#include "data/dbmodule.h"
#include "data/session.h"
#include "data/texthelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

using platform::DbError;

namespace dailybackup {

namespace {

// The clerk sees these texts: they say what failed, never where on the
// machine.
DbError fileError(const QString &what)
{
    return DbError(75, what);
}

void makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return;
    if (!QDir().mkdir(path))
        throw DbError(76, QStringLiteral("Path not found"));
}

// The most a company's folder name or a copy's file name takes, in bytes of
// UTF-8. SQLite opens no path longer than 512 bytes, and a copy must open
// where it lies (it is checked there, and may be restored from there). Two
// names of this size, the weekday, the marks of a copy being written ("~",
// ".tmp", the snapshot's ".db") and SQLite's "-journal" leave about 230
// bytes for the backup folder itself.
constexpr qsizetype kNameBytes = 128;

// The copy at opening (".bk") and the copy at login (".bkp") share the
// weekday folder; each keeps the other's copy of the same day.
const QStringList kDailyExtensions{QStringLiteral(".bk"), QStringLiteral(".bkp")};

void removeOthers(const QDir &weekday, const QStringList &keep)
{
    const QStringList files = weekday.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files)
        if (!keep.contains(name) && !QFile::remove(weekday.filePath(name)))
            throw fileError(QStringLiteral("Permission denied"));
}

} // namespace

QString CleanedName(const QString &companyName)
{
    QString cleaned = modVoucherModify::WithoutRefusedFileCharacters(companyName);
    for (const QChar c : QStringView(u"',."))
        cleaned.remove(c);
    return cleaned.trimmed();
}

QString CompanyFolderName(const QString &cleaned, const QString &folderName)
{
    const QString suffix = QLatin1Char('_') + folderName;
    return modVoucherModify::FileNamePart(cleaned, suffix, kNameBytes) + suffix;
}

QString FileName(const QString &cleaned, const QString &folderName, const QDate &day,
                 const QString &extension)
{
    const QString suffix = QLatin1Char('_') + folderName + QLatin1Char('_') +
                           day.toString(QStringLiteral("dd-MM")) + extension;
    return modVoucherModify::FileNamePart(modVoucherModify::StripSymbols(cleaned), suffix,
                                          kNameBytes) +
           suffix;
}

QString WeekdayFolder(const QDate &day)
{
    return QLocale::system().toString(day, QStringLiteral("ddd"));
}

Outcome MakeDailyCopy(const QString &root, const QString &companyName, const QString &folderName,
                      const QDate &day, const QString &extension,
                      const std::function<void(const QString &)> &write,
                      const std::function<bool(const QString &)> &check)
{
    const QString cleaned = CleanedName(companyName);
    const QString companyFolder = QDir(root).filePath(CompanyFolderName(cleaned, folderName));
    const QDir weekday(QDir(companyFolder).filePath(WeekdayFolder(day)));
    makeFolder(root);
    makeFolder(companyFolder);
    makeFolder(weekday.path());

    const QString name = FileName(cleaned, folderName, day, extension);
    const QString target = weekday.filePath(name);
    if (QFileInfo::exists(target))
        return Outcome::AlreadyMade;
    // A partial copy never carries the day's name, or it would count as made.
    const QString temporary = weekday.filePath(QLatin1Char('~') + name + QStringLiteral(".tmp"));
    QFile::remove(temporary);
    try {
        write(temporary);
        if (!check(temporary))
            throw DbError(platform::dberr::Corrupt,
                          QStringLiteral("The backup copy did not pass its check."));
        if (!QFile::rename(temporary, target))
            throw fileError(QStringLiteral("Could not name the backup copy"));
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    QStringList todays{name};
    for (const QString &kind : kDailyExtensions)
        todays << FileName(cleaned, folderName, day, kind);
    removeOthers(weekday, todays);
    return Outcome::Written;
}

platform::Database CompanySource(const data::Session &session)
{
    const QString path = session.companyFilePath();
    if (session.company().isSameFile(path))
        return session.company();
    return platform::Database::open(path, platform::Database::Mode::ReadOnly);
}

bool DatabaseSound(const QString &path)
{
    platform::Database copy = platform::Database::open(path, platform::Database::Mode::ReadWrite);
    const bool sound = copy.integrityOk();
    copy.close();
    return sound;
}

} // namespace dailybackup
