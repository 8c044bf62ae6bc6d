#include "dberror.h"

#include <sqlite3.h>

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

DbError DbError::fromSqlite(int resultCode, const QString &engineText, const QString &operation)
{
    const QString text = engineText.trimmed();
    return DbError(numberOf(resultCode, text), operation, text);
}

DbError DbError::during(const QString &operation) const
{
    return DbError(number(), operation, m_engineText);
}

} // namespace platform
