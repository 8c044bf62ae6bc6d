#pragma once

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QStringView>
#include <QVariantList>

// Pattern matching for the searches typed by the clerk, with the wildcards
// the search boxes take. SQLite's own LIKE folds only ASCII letters and
// knows "%" and "_" where the clerks type "*", "?", "#" and "[...]"; this one
// compares without regard to case in every script.
namespace data {

// Does the whole text match the pattern, ignoring case?
// - "*" stands for any run of characters (none too), "?" for one character,
//   "#" for one digit 0-9;
// - "[abc]" for one of the listed characters, "[a-z]" for one of a range,
//   "[!abc]" for one character not listed; "[]" for nothing at all;
// - every other character stands for itself, as does a "[" that is never
//   closed.
bool MatchesLikePattern(QStringView text, QStringView pattern);

// Makes the SQL function LikePattern(value, pattern) available on the
// connection (once; later calls find it there). The value is read as text:
// a whole number in decimal, a fraction in its plain form (12.5), and a Null
// as the empty text, so that an empty search box also lists rows whose
// column holds nothing. A Null pattern matches nothing. Throws
// platform::DbError when the engine refuses the function.
void RegisterLikePattern(const platform::Database &db);

// The rows of a table that a search list keeps, read a page at a time: the
// conditions may use LikePattern, their "?" marks bound to values in order.
struct FilteredRows
{
    QString table;
    QString where; // " WHERE ...", or empty for every row
    QVariantList values;

    // Keeps only the rows whose column matches the pattern of a search box;
    // an empty box keeps every row.
    void match(const char *column, const QString &pattern);
    // The same with the box's text as the start of the value.
    void matchStart(const char *column, const QString &typed);
};

// How many rows the filter keeps. Throws platform::DbError.
qint64 CountRows(const platform::Database &db, const FilteredRows &rows);

// The columns of the rows from offset on, at most limit of them, in the
// order given (which should end in a unique key, so that pages do not
// overlap). Throws platform::DbError.
platform::RecordSet PageOfRows(const platform::Database &db, const FilteredRows &rows,
                               const QString &columns, const QString &orderBy, qint64 offset,
                               qint64 limit);

} // namespace data
