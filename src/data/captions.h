#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

// Captions in the regional language, from the active row (Show = "Y") of the
// optional language pack LanguagePack12.mdb in the program folder. The data
// files always store the English shift and milk-type words, whatever the
// screens show.
namespace modVoucherModify {

// The value of the key's column in the active row ("" for Null). Without a
// pack or an active row: "Times New Roman" for "FontName", "12" for
// "FontSize", "" for every other key. A key that is not a column of the
// active row, or a damaged pack, throws platform::DbError to the caller.
// A change of the active row shows at the next call.
QString LanguageText(const QString &key);

// The stored word of the entry at position in a list filled as above:
// "Morning"/"Evening", "Buffalo"/"Cow", or "" for the "Both" entry and any
// other position. Taken from the position, never from the shown text, so two
// equal or empty captions can never store the wrong word.
QString ShiftKey(int position, bool withBoth = false);
QString MilkTypeKey(int position, bool withBoth = false);

} // namespace modVoucherModify

namespace data {

// Closes the language pack's kept connection; the next caption opens it
// again. dbModule::CloseAll calls it with the other connections, so none is
// left open when Qt's SQL layer goes away at the end of the program.
void ClosePackCache();

// The English word of a caption key ("Morning", "Both", "Milk Purchase",
// ...), "" for a key without one.
QString EnglishCaption(const QString &key);
// The regional caption, or the English word where the pack gives none (no
// pack, no active row, an empty caption, an unreadable pack). Never throws.
// For lists and headings, which must never show an empty entry.
QString CaptionOrEnglish(const QString &key);

// The entries of a shift list ("Morning", "Evening") and a milk-type list
// ("Buffalo", "Cow"), regional where the pack has them; withBoth puts the
// "Both" entry of the register filters first.
QStringList ShiftCaptions(bool withBoth = false);
QStringList MilkTypeCaptions(bool withBoth = false);

// The position of the shift the clock is in: the morning shift (0) before
// noon, the evening shift (1) from noon on.
int ShiftIndexAt(const QTime &time);

} // namespace data
