#include "dailybackup.h"

#include "data/companycheck.h"
#include "data/dbmodule.h"
#include "data/texthelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>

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
    if (QDir().mkdir(path))
        return;
    const QFileInfo parent(QFileInfo(path).absolutePath());
    if (parent.isDir() && !parent.isWritable())
        throw platform::fileWriteError(EACCES, QStringLiteral("the backup folder"));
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
    QString cleaned = data::WithoutRefusedFileCharacters(companyName);
    for (const QChar c : QStringView(u"',."))
        cleaned.remove(c);
    return cleaned.trimmed();
}

QString CompanyFolderName(const QString &cleaned, const QString &folderName)
{
    const QString suffix = QLatin1Char('_') + folderName;
    return data::FileNamePart(cleaned, suffix, kNameBytes) + suffix;
}

QString FileName(const QString &cleaned, const QString &folderName, const QDate &day,
                 const QString &extension)
{
    const QString suffix = QLatin1Char('_') + folderName + QLatin1Char('_') +
                           day.toString(QStringLiteral("dd-MM")) + extension;
    return data::FileNamePart(modVoucherModify::StripSymbols(cleaned), suffix, kNameBytes) + suffix;
}

QString WeekdayFolder(const QDate &day)
{
    return QLocale::system().toString(day, QStringLiteral("ddd"));
}

namespace {

QString dayFile(const QString &root, const QString &companyName, const QString &folderName,
                const QDate &day, const QString &extension)
{
    const QString cleaned = CleanedName(companyName);
    return QDir(root).filePath(CompanyFolderName(cleaned, folderName) + QLatin1Char('/') +
                               WeekdayFolder(day) + QLatin1Char('/') +
                               FileName(cleaned, folderName, day, extension));
}

// The note left for a day whose copy was skipped.
QString noteOf(const QString &file)
{
    return file + QStringLiteral(".skipped.txt");
}

// The name a copy is written under until it is complete.
QString temporaryOf(const QString &file)
{
    return QLatin1Char('~') + file + QStringLiteral(".tmp");
}

void writeNote(const QString &path, const QString &text)
{
    QFile note(path);
    if (note.open(QIODevice::WriteOnly | QIODevice::Text))
        note.write(text.toUtf8() + '\n');
}

} // namespace

QString PrepareCompanyFolder(const QString &root, const QString &companyName,
                             const QString &folderName)
{
    const QString folder =
        QDir(root).filePath(CompanyFolderName(CleanedName(companyName), folderName));
    makeFolder(root);
    makeFolder(folder);
    return folder;
}

bool MadeToday(const QString &root, const QString &companyName, const QString &folderName,
               const QDate &day, const QString &extension)
{
    const QString file = dayFile(root, companyName, folderName, day, extension);
    return QFileInfo::exists(file) || QFileInfo::exists(noteOf(file));
}

Outcome MakeDailyCopy(const QString &root, const QString &companyName, const QString &folderName,
                      const QDate &day, const QString &extension, const Write &write,
                      const platform::Progress &progress)
{
    const QString cleaned = CleanedName(companyName);
    const QDir weekday(
        QDir(PrepareCompanyFolder(root, companyName, folderName)).filePath(WeekdayFolder(day)));
    makeFolder(weekday.path());

    const QString name = FileName(cleaned, folderName, day, extension);
    const QString target = weekday.filePath(name);
    if (QFileInfo::exists(target) || QFileInfo::exists(noteOf(target)))
        return Outcome::AlreadyMade;
    // A partial copy never carries the day's name, or it would count as made.
    const QString temporary = weekday.filePath(temporaryOf(name));
    platform::removeWithSideFiles(temporary);
    try {
        write(
            temporary, progress ? progress : [](int) {});
        if (!QFile::rename(temporary, target))
            throw fileError(QStringLiteral("Could not name the backup copy"));
    } catch (const SkippedToday &skipped) {
        platform::removeWithSideFiles(temporary);
        writeNote(noteOf(target), skipped.description());
        throw;
    } catch (...) {
        platform::removeWithSideFiles(temporary);
        throw;
    }
    // Today's copy of the other kind may be in the writing beside this one;
    // until it is there, the earlier copy of that kind stays.
    QStringList todays;
    for (const QString &kind : kDailyExtensions) {
        const QString file = FileName(cleaned, folderName, day, kind);
        todays << file << noteOf(file) << temporaryOf(file);
        if (kind != extension && !weekday.exists(file) && !weekday.exists(noteOf(file)))
            todays << weekday.entryList({QLatin1Char('*') + kind}, QDir::Files);
    }
    removeOthers(weekday, todays);
    // A copy cut short on an earlier day left its temporary file in the
    // folder of that weekday.
    QDir company(QFileInfo(weekday.path()).absolutePath());
    for (const QString &folder : company.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir other(company.filePath(folder));
        for (const QString &file : other.entryList({QStringLiteral("~*.tmp")}, QDir::Files))
            if (!todays.contains(file))
                platform::removeWithSideFiles(other.filePath(file));
    }
    return Outcome::Written;
}

bool DatabaseSound(const QString &path)
{
    return data::CompanyFileSound(path);
}

} // namespace dailybackup
