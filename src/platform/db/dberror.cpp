#include "dberror.h"

namespace platform {

DbError::DbError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

DbError DbError::fromSqlite(const QString &engineText, const QString &nativeCode)
{
    const QString text = engineText.trimmed();
    auto has = [&](const char *needle) {
        return text.contains(QLatin1String(needle), Qt::CaseInsensitive);
    };

    int number = dberr::Generic;
    if (has("no such table"))
        number = dberr::MissingTable;
    else if (has("no such column") || has("has no column named"))
        number = dberr::MissingColumn;
    else if (has("UNIQUE constraint failed") || has("PRIMARY KEY must be unique") ||
             has("is not unique"))
        number = dberr::DuplicateKey;
    else if (has("file is not a database") || has("file is encrypted"))
        number = dberr::NotADatabase;
    else if (has("malformed"))
        number = dberr::Corrupt;
    else if (has("readonly") || has("read-only"))
        number = dberr::ReadOnly;
    else if (has("database is locked") || has("database table is locked") ||
             nativeCode == QLatin1String("5"))
        number = dberr::Locked;
    else if (has("unable to open database"))
        number = dberr::FileNotFound;
    else if (has("syntax error") || has("incomplete input") || has("unrecognized token"))
        number = dberr::SyntaxError;
    return DbError(number, text.isEmpty() ? QStringLiteral("Unknown database error.") : text);
}

} // namespace platform
