#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Engine error numbers that callers test for. They keep the numbers of the
// engine the data files were first written for, so code that tests "missing
// table" or "duplicate key" reads the same everywhere.
namespace dberr {
constexpr int Generic = 3000;
constexpr int FileNotFound = 3024;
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

// The one exception of the data layer: a number callers can test and the
// engine's description for the error box.
class DbError : public std::runtime_error
{
public:
    DbError(int number, const QString &description);

    int number() const { return m_number; }
    QString description() const { return m_description; }

    // Maps an SQLite message (and native code, when known) to the numbers above.
    static DbError fromSqlite(const QString &engineText, const QString &nativeCode = {});

private:
    int m_number;
    QString m_description;
};

} // namespace platform
