#pragma once

#include "platform/core/numberederror.h"

namespace platform {

// Engine error numbers that callers test for. They are fixed numbers rather
// than SQLite's result codes, so code that tests "missing table" or
// "duplicate key" reads the same everywhere and an error box shows the same
// number for the same failure whatever the engine's version.
namespace dberr {
constexpr int Generic = 3000;
constexpr int FileNotFound = 3024;
constexpr int DiskFull = 3026;
constexpr int ReadOnly = 3051;
constexpr int TooManyOpen = 3014;
constexpr int Locked = 3260;
constexpr int DuplicateKey = 3022;
constexpr int MissingColumn = 3061;
constexpr int MissingTable = 3078;
constexpr int SyntaxError = 3075;
constexpr int NotADatabase = 3343;
constexpr int Corrupt = 3049;
constexpr int NotOpen = 3420;
} // namespace dberr

// The one exception of the data layer: a number callers can test and a
// description for the error box that names what was being done
// ("opening Kalvex12.mdb: file is not a database").
class DbError : public NumberedError
{
public:
    DbError(int number, const QString &description);

    // Maps an SQLite result code (extended or primary) to the numbers above.
    // `operation` says what failed; `engineText` is the engine's message.
    // `file` is the data file the engine was working on and `systemError`
    // the system's error number it saw (0 for none), when known: a full
    // disk, which the engine reports as "database or disk is full" or as a
    // bare "disk I/O error", is then told as such, naming the file's folder.
    static DbError fromSqlite(int resultCode, const QString &engineText, const QString &operation,
                              const QString &file = {}, int systemError = 0);
    // The same engine failure, reported as part of a larger operation.
    DbError during(const QString &operation) const;

private:
    DbError(int number, const QString &operation, const QString &engineText);

    QString m_engineText;
};

} // namespace platform
