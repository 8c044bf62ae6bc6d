#pragma once

#include "data/entrytypes.h"
#include "platform/db/database.h"
#include "rates/ratesettings.h"

#include <QDate>
#include <QString>

#include <optional>

// What the collection screens show and prepare when a farmer is chosen in
// the code box, without a widget: the farmer's labels, the photo to show,
// the average FAT line, the duplicate-entry warning and the settings that
// the rest of the selection follows. Nothing here writes a table. Engine
// failures throw platform::DbError.
namespace milk_purchase {

// The settings a selection reads afresh each time it runs.
struct SelectionOptions
{
    bool previousRates = false; // PartyLastPrice = "Y": ApplyPreviousRates
    QString defaultSnf;         // OT22; empty when Null or empty (the SNF box keeps its text)
    bool speakName = false;     // OT8 = "Y"
    QString helper;             // OT9; empty for Null and for "----Select Helper-----"
};

struct FarmerSelection
{
    qint64 accountId = 0;
    QString name;      // AccountName
    QString printName; // PrintName
    QString mobile;    // Mobile
    QString code;      // PartyCode as the code box shows it ("12", "12.5")
    QString photo;     // OM1 as stored; empty for Null (ui::ShowFarmerPhoto shows it)
    // "Average Fat = " and the average rounded half to even to 2 decimals,
    // as plain text ("Average Fat = 6.5", "Average Fat = 0").
    QString averageFat;
    // The warning line: the language pack's DuplicateEntryMessage, or its
    // English text, when the farmer has a milk purchase on the date in the
    // shift; empty otherwise. The screen shows it as it stands, so the line
    // of a farmer chosen before never stays for the next one.
    QString duplicateWarning;
    SelectionOptions options;
    // The Options row as this selection read it: options come from it, and
    // so does the rate engine's record, so one selection reads the row once.
    data::Options settings;
    // The text to say aloud: the name when OT8 asks for it; empty otherwise.
    QString spokenText;

    // The rate engine's settings from settings. Throws platform::DbError
    // 3021 when the company has no Options row.
    rates::RateSettings rateSettings() const;
};

// The selection's settings from the company's settings; all off or empty
// without a row.
SelectionOptions ReadSelectionOptions(const data::Options &settings);

// The shift word of the entry's shift list: "Morning" for its first item,
// "Evening" for the second and when no item is chosen.
QString SelectionShift(int shiftIndex);

// The selection of the farmer with this id for an entry on date in shift
// (stored word) of milkType (stored word); no value when no farmer has the
// id, and the screen then keeps what it shows. The duplicate warning looks
// at the entries of transactionType (the milk sale screen: its sales).
std::optional<FarmerSelection>
SelectFarmer(const platform::Database &db, qint64 accountId, const QDate &date,
             const QString &shift, const QString &milkType,
             const QString &transactionType = entrytypes::word(entrytypes::Type::MilkPurchase));

// Does the farmer have an entry of the type (a milk purchase unless told) on
// the day (any time of it) in the shift?
bool HasEntryInShift(
    const platform::Database &db, qint64 accountId, const QDate &date, const QString &shift,
    const QString &transactionType = entrytypes::word(entrytypes::Type::MilkPurchase));

} // namespace milk_purchase
