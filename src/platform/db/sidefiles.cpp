#include "filecopy.h"

#include "engine_p.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

// The files beside a data file: the engine's own (its log and its index of
// the log), and the temporary names a copy or a repair works under.
namespace platform {

using copying::Engine;

void removeReaderSideFiles(const QString &path)
{
    const QString operation = QStringLiteral("closing the data file");
    try {
        Engine file(path, SQLITE_OPEN_READWRITE, operation);
        file.text("PRAGMA schema_version", operation);
    } catch (const DbError &) {
        // A file the engine cannot read made no log either.
    }
}

void removeWithSideFiles(const QString &path)
{
    for (const char *side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(side));
}

QString besideName(const QString &path, const QString &mark)
{
    for (;;) {
        const QString name = path + QLatin1Char('.') +
                             QString::number(QRandomGenerator::global()->generate(), 36) + mark;
        if (!QFileInfo::exists(name))
            return name;
    }
}

void removeBesideNames(const QString &path, const QStringList &marks)
{
    const QFileInfo target(path);
    QStringList escaped;
    for (const QString &mark : marks)
        escaped << QRegularExpression::escape(mark);
    const QRegularExpression made(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[0-9a-z]{1,7}(") +
        escaped.join(QLatin1Char('|')) + QStringLiteral(")")));
    const QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (made.match(name).hasMatch())
            removeWithSideFiles(folder.filePath(name));
}

} // namespace platform
