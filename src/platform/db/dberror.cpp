#include "dberror.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

namespace platform {

namespace {

QString describe(const QString &operation, const QString &engineText)
{
    const QString text =
        engineText.isEmpty() ? QStringLiteral("Unknown database error.") : engineText;
    return operation.isEmpty() ? text : operation + QLatin1String(": ") + text;
}

int numberOf(int resultCode, const QString &engineText)
{
    switch (resultCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return dberr::DuplicateKey;
    default:
        break;
    }
    switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
        return dberr::NotADatabase;
    case SQLITE_CORRUPT:
        return dberr::Corrupt;
    case SQLITE_READONLY:
        return dberr::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return dberr::Locked;
    case SQLITE_CANTOPEN:
        return dberr::FileNotFound;
    case SQLITE_FULL:
        return dberr::DiskFull;
    case SQLITE_ERROR:
        // The engine reports a missing table and a missing column with the
        // same code as any other bad statement, and callers branch on the
        // two (schema upgrades, optional columns); only its message tells
        // them apart. The wording has been the same for every SQLite 3.
        if (engineText.startsWith(QLatin1String("no such table")))
            return dberr::MissingTable;
        if (engineText.startsWith(QLatin1String("no such column")) ||
            engineText.contains(QLatin1String(" has no column named ")))
            return dberr::MissingColumn;
        return dberr::Generic;
    default:
        return dberr::Generic;
    }
}

// The engine says "database or disk is full" for a write that found no room,
// and only "disk I/O error" when growing a side file failed for want of room;
// the system's error number tells the second apart from other I/O faults.
bool diskIsFull(int resultCode, int systemError)
{
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return true;
    case SQLITE_IOERR:
        return systemError == ENOSPC || systemError == EDQUOT;
    default:
        return false;
    }
}

QString diskFullText(const QString &file)
{
    if (file.isEmpty())
        return QStringLiteral("The disk is full. Free some space on the disk and try again.");
    const QFileInfo info(file);
    return QStringLiteral("The disk is full: there is no room left in %1 for %2. Free some space "
                          "on the disk and try again.")
        .arg(QDir::toNativeSeparators(info.absolutePath()), info.fileName());
}

} // namespace

DbError::DbError(int number, const QString &description)
    : NumberedError(number, description), m_engineText(description)
{
}

DbError::DbError(int number, const QString &operation, const QString &engineText)
    : DbError(number, describe(operation, engineText))
{
    m_engineText = engineText;
}

DbError DbError::fromSqlite(int resultCode, const QString &engineText, const QString &operation,
                            const QString &file, int systemError)
{
    if (diskIsFull(resultCode, systemError))
        return DbError(dberr::DiskFull, operation, diskFullText(file));
    const QString text = engineText.trimmed();
    return DbError(numberOf(resultCode, text), operation, text);
}

DbError DbError::during(const QString &operation) const
{
    return DbError(number(), operation, m_engineText);
}

} // namespace platform
