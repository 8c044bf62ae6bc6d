#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringView>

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

} // namespace data
