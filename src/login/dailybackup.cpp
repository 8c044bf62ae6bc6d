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

DbError fileError(const QString &what, const QString &path)
{
    return DbError(75, what + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

void makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return;
    if (!QDir().mkdir(path))
        throw DbError(76, QStringLiteral("Path not found: ") + QDir::toNativeSeparators(path));
}

// The copy at opening (".bk") and the copy at login (".bkp") share the
// weekday folder; each keeps the other's copy of the same day.
const QStringList kDailyExtensions{QStringLiteral(".bk"), QStringLiteral(".bkp")};

void removeOthers(const QDir &weekday, const QStringList &keep)
{
    const QStringList files = weekday.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files)
        if (!keep.contains(name) && !QFile::remove(weekday.filePath(name)))
            throw fileError(QStringLiteral("Permission denied"), weekday.filePath(name));
}

} // namespace

QString CleanedName(const QString &companyName)
{
    static const QString removed = QStringLiteral("/\\',.:*?\"<>|");
    QString cleaned;
    for (const QChar c : companyName)
        if (!removed.contains(c) && c.category() != QChar::Other_Control)
            cleaned += c;
    return cleaned.trimmed();
}

QString CompanyFolderName(const QString &cleaned, const QString &folderName)
{
    return cleaned + QLatin1Char('_') + folderName;
}

QString FileName(const QString &cleaned, const QString &folderName, const QDate &day,
                 const QString &extension)
{
    return modVoucherModify::StripSymbols(cleaned) + QLatin1Char('_') + folderName +
           QLatin1Char('_') + day.toString(QStringLiteral("dd-MM")) + extension;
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
                          QStringLiteral("The backup copy did not pass its check: ") +
                              QDir::toNativeSeparators(temporary));
        if (!QFile::rename(temporary, target))
            throw fileError(QStringLiteral("Could not name the backup copy"), target);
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
