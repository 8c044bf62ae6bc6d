#pragma once

#include "data/regionalcaptions.h"
#include "platform/db/database.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>

// The captions of the collection screens (with and without devices) and the
// milk sale screen as data: what each label reads, which of the English and
// regional labels shows, the shift and milk-type items, and the headings of
// the day's list. The screen applies them to its controls by object name
// (see daylistview.h), so every screen labels its boxes the same way.
namespace milk_purchase {

// The regional labels and their fonts from the language pack (every part
// read on its own), and the two lists: Morning/Evening and Buffalo/Cow,
// regional where the pack has them, else English. The stored word comes
// from the position.
struct LanguageCaptions : data::RegionalCaptions
{
    QStringList shiftItems;
    QStringList milkTypeItems;
};

// The pack's keys of the regional screen titles (lblX10).
inline constexpr auto MilkPurchaseTitleKey = "MilkPurchase";
inline constexpr auto MilkSaleTitleKey = "MilkSale";

// Reads the active row of the language pack; the title lblX10 takes the
// caption of titleKey. A caption the pack leaves empty, or has no pack or
// no active row for, reads as its English word, so no label or list item
// is ever blank.
LanguageCaptions ApplyLanguageCaptions(const char *titleKey = MilkPurchaseTitleKey);

// Which input captions and inputs show, by the company's main language
// (OT10, "English" exactly for the English labels) and how it reads milk
// (OT15: "FAT/SNF" or Null, or "FAT/CLR"; any other value leaves the SNF
// and CLR captions and inputs as they are).
struct InputCaptions
{
    QMap<QString, bool> visible; // control name → shown; controls absent keep their state
};

// Throws platform::DbError when the Options row cannot be read.
InputCaptions SetInputCaptions(const platform::Database &db);
// The same from the two settings' values (a null QVariant for no value).
InputCaptions InputCaptionsFor(const QVariant &mainLanguage, const QVariant &milkReading);

struct DayListHeading
{
    QString text;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The twelve headings of the day's list (English in every language): with
// FAT/CLR the name narrows and the CLR column shows beside the SNF one.
QList<DayListHeading> DayListHeadings(bool fatClr);

// The headings by the company's OT15; nullopt for a value other than
// "FAT/SNF", "FAT/CLR" or none, when the list keeps its headings. Throws
// platform::DbError when the Options row cannot be read.
std::optional<QList<DayListHeading>> SetListColumns(const platform::Database &db);

} // namespace milk_purchase
