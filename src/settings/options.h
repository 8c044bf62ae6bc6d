#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The company's settings: the single row of the company data file's Options
// table. Every reader takes a fresh copy when it needs a setting
// (Options::read), so a change saved on the settings screen holds for the
// next entry without a restart.
namespace settings {

enum class OptionKind
{
    Flag,      // "Y" or "N"; only exactly "Y" is on
    TypedFlag, // a letter as the operator typed it; only exactly "Y" is on
    Switch,    // number 1 or 0; any number but 0 is on, Null is off
    Number,    // a Double; Null counts as 0
    TypedText, // digits typed in a box (OT22/OT23: any text); readers convert
    Name,      // one of a fixed list of names, spelled as the list spells them
    Unused,    // kept as stored, read by nothing
};

// One column of the row: its kind, the names it may hold, and what a Null
// (or for some columns an empty, zero or unlisted) value stands for.
struct OptionColumn
{
    QString name;
    OptionKind kind;
    QStringList values;   // the names of a Name column, in the screen's order
    QVariant nullMeaning; // the value a Null stands for; invalid: none
    bool hidden = false;  // edited in the settings screen's hidden group
};

// Every column of the row, in the settings screen's order.
const QList<OptionColumn> &optionColumns();
const OptionColumn *optionColumn(QStringView name); // any case; nullptr if none

// The typed row. Members carry the stored column names; each holds the
// meaning of the stored value (Null and the other "shown as" cases already
// settled), so callers never test for Null themselves.
struct Options
{
    // clang-format off
#define ORVANTA_OPTIONS_FLAGS(X) \
    X(OT6) X(OT14) X(OT1) X(PartyLastPrice) X(OT16) X(OT18) X(OT17) X(OT5) X(OT20) \
    X(OT2) X(OT25) X(AskForBillPrinting) X(OT3) X(OT4) X(OT19) X(OT8)
#define ORVANTA_OPTIONS_SWITCHES(X) \
    X(ON8) X(ON10) X(ON11)
#define ORVANTA_OPTIONS_NUMBERS(X) \
    X(ON1) X(ON2) X(DefaultSNFAddition) X(DefaultSNFAdditionCow) \
    X(DefaultSNFAdditionVLC) X(ON6) X(ON7) X(ON9) X(ON3) X(ON4) X(BFatMin) X(BFatMax) \
    X(BFatInterval) X(BSNFMin) X(BSnfMax) X(BSnfInterval) X(CFatMin) X(CFatMax) \
    X(CFatInterval) X(CSNFMin) X(CSNFMax) X(CSNFInterval) X(ON5)
#define ORVANTA_OPTIONS_TEXTS(X) \
    X(BillFooter4) X(MaintainBillingDetails) X(BillFooter2) X(BillFooter3) X(OT22) \
    X(OT23) X(PrintCompanyName) X(AllowRestrictedEntries) X(GetMilkRates) X(OT11) \
    X(OT12) X(BuffaloMilkPurchaseSet) X(CowMilkPurchaseSet) X(VLCMilkPurchaseSet) \
    X(BuffaloMilkSaleSet) X(CowMilkSaleSet) X(VLCMilkSaleSet) X(OT15) X(OT24) X(OT7) \
    X(OT21) X(OT10) X(OT9) X(ClosingStockValuation) X(BillFooter1) X(ItemValuationPrice) \
    X(DateSelectionMethod) X(PrintWhat)
    // clang-format on

// Runs B over the flags and switches, D over the numbers, S over the texts.
#define ORVANTA_OPTIONS_ALL(B, D, S)                                                               \
    ORVANTA_OPTIONS_FLAGS(B)                                                                       \
    ORVANTA_OPTIONS_SWITCHES(B) ORVANTA_OPTIONS_NUMBERS(D) ORVANTA_OPTIONS_TEXTS(S)
#define ORVANTA_OPTIONS_BOOL(name) bool name = false;
#define ORVANTA_OPTIONS_DOUBLE(name) double name = 0;
#define ORVANTA_OPTIONS_STRING(name) QString name;
    ORVANTA_OPTIONS_ALL(ORVANTA_OPTIONS_BOOL, ORVANTA_OPTIONS_DOUBLE, ORVANTA_OPTIONS_STRING)
#undef ORVANTA_OPTIONS_BOOL
#undef ORVANTA_OPTIONS_DOUBLE
#undef ORVANTA_OPTIONS_STRING

    // The stored values as read (Null stays an invalid QVariant), for the
    // settings screen, which shows Null and stored values its own way.
    QVariantMap stored;
    // Whether the table held a row at all.
    bool found = false;

    QVariant raw(const QString &column) const
    {
        return stored.value(column);
    }

    // The first row of "Select * From Options" on db. Throws
    // platform::DbError when the table cannot be read; a table without a
    // row gives the meanings of an all-Null row with found false.
    static Options read(const platform::Database &db);
    // The same on the company data file, which must be open (else the
    // closed error).
    static Options readCompany(const platform::Database &company);
    // The typed meaning of a row given as column -> stored value.
    static Options fromRow(const QVariantMap &row);
};

} // namespace settings
