#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace modVoucherModify {

// Lower-cases the text, capitalises the first letter and every letter after
// a blank, trims the blanks (U+0020 only) at the ends.
QString ProperCase(const QString &text);
// Removes ' [ ] and the blanks (U+0020 only) at the ends.
QString StripQuotes(const QString &text);
// Removes ` ~ ! # $ ^ ' [ ] (ends kept).
QString StripSymbols(const QString &text);
// Removes ` ~ ! @ # $ % ^ & * ( ) _ \ / , ; : ' [ ] | { } (ends kept).
QString StripAllSymbols(const QString &text);
// "Jan".."Dec" (exact case) give "1".."12"; any other text comes back as is.
QString MonthNumber(const QString &text);

// Replaces every Null of the table's rows (the first column excepted) by its
// kind's default: 0 for numbers and bytes, the zero date for dates, the
// empty text otherwise. The table must be one of the company file's; errors
// are ignored.
void FixNulls(const platform::Database &db, const QString &table);

} // namespace modVoucherModify

namespace data {

// The longest file or folder name (one path component) that the file
// systems we write to accept, in bytes of UTF-8.
inline constexpr qsizetype MaxFileNameBytes = 255;
// A name the program makes is first written under a longer one: a mark of
// its own (".<random>.snapshot", ".part", "~ .tmp") and the engine's
// "-journal" of such a copy. The name leaves room for the longest of them.
inline constexpr qsizetype TemporaryMarkBytes = 32;
inline constexpr qsizetype MadeFileNameBytes = MaxFileNameBytes - TemporaryMarkBytes;

// The text without the characters that Windows or Linux refuse in file
// names: \ / : * ? " < > | and control characters.
QString WithoutRefusedFileCharacters(const QString &text);
// A name built from data (a company name in a backup file or folder name),
// made fit to stand before `suffix`: without the refused characters and,
// where needed, cut at a whole character so that the part and the suffix
// together take at most maxBytes (never more than MaxFileNameBytes) of
// UTF-8. The suffix is never cut; returns the part only. Every name the
// program makes from data is cut here, to MadeFileNameBytes unless the
// caller needs it shorter.
QString FileNamePart(const QString &text, QStringView suffix,
                     qsizetype maxBytes = MadeFileNameBytes);

// The date a day-first text spells ("05-01-2020", "5/1/20", "5.1.75",
// "5-Jan-2020"), or an invalid QDate. A part that is not a number throws
// platform::DbError 13 (type mismatch). A year above 9999 is no date.
QDate ParseDateText(const QString &text);

} // namespace data
