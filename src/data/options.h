#pragma once

#include "schema.h"

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The company's settings: the single row of the company data file's Options
// table, its column catalogue, its typed meanings and its writer.
namespace data {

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

// How the settings screen shows a column and what it stores.
enum class OptionControl
{
    None,      // not on the screen
    Flag,      // ticked for "Y"; stores "Y" or "N"
    Switch,    // ticked for a number other than 0; stores 1 or 0
    Number,    // the stored number; stores the box's leading number
    ZeroEmpty, // a number whose 0 shows as an empty box
    Text,      // stored and shown as it stands
    Letter,    // a text of one letter, y or n
    List,      // the entry spelled as stored; stores the entry ("" for none)
    PairList,  // a list that stores nothing while no entry is chosen
    Divisor,   // the weight divisor list; Null or 0 choose 1000
    Language,  // the main language: the pack's languages
};

// One column of the row: its kind, the names it may hold, what a Null (or
// for some columns an empty, zero or unlisted) value stands for, its column
// in the company file, the value a new company starts with and the control
// the settings screen edits it in.
struct OptionColumn
{
    QString name;
    OptionKind kind;
    QStringList values;   // the names of a Name column, in the screen's order
    QVariant nullMeaning; // the value a Null stands for; invalid: none
    bool hidden = false;  // edited in the settings screen's hidden group
    schema::ColumnType type = schema::ColumnType::Text;
    // What a new company's row holds: what the screen stores over a Null,
    // so opening and saving the settings of a new company changes nothing.
    // Invalid: Null.
    QVariant start{};
    OptionControl control = OptionControl::None;
    bool positive = false; // the screen refuses a value of 0 or less
};

// Every column of the row, in the settings screen's order.
const QList<OptionColumn> &optionColumns();
const OptionColumn *optionColumn(QStringView name); // any case; nullptr if none

using TextSetting = std::optional<QString>;  // Null is nullopt
using NumberSetting = std::optional<double>; // Null is nullopt
// A stored value as a setting, its Null kept. SQLite keeps what was stored:
// a number column may hand back a text, which then reads as its leading
// number.
TextSetting textSetting(const QVariant &value);
NumberSetting numberSetting(const QVariant &value);

// The settings the milk rate routines read, each as stored (Null kept),
// under its column's name. Only these columns: the rate routines read the
// row again on every key.
struct RateOptions
{
    // Rate method
    TextSetting GetMilkRates; // "Set Wise", "List Wise", "Seperate", "Combined"
    TextSetting OT11;         // buffalo method under "Seperate"
    TextSetting OT12;         // cow method under "Seperate"
    TextSetting BuffaloMilkPurchaseSet;
    TextSetting CowMilkPurchaseSet;
    // Input method
    TextSetting OT15; // "FAT/SNF", "FAT/CLR"
    TextSetting OT6;  // "Y": chart lookups derive SNF from CLR
    // Defaults loaded with the milk type, and read by some formulas
    NumberSetting DefaultSNFAddition;
    NumberSetting DefaultSNFAdditionCow;
    TextSetting BillFooter4;            // buffalo fat rate, as typed
    TextSetting MaintainBillingDetails; // buffalo SNF rate, as typed
    TextSetting BillFooter2;            // cow fat rate, as typed
    TextSetting BillFooter3;            // cow SNF rate, as typed
    // Milk rates of the settings
    TextSetting OT14;  // "Y": milk rates from the settings
    NumberSetting ON1; // buffalo milk rate
    NumberSetting ON2; // cow milk rate
    // Refinements of a farmer's own rate
    NumberSetting ON6;  // minimum fat
    NumberSetting ON7;  // cut below the minimum fat
    NumberSetting ON8;  // 1: whole fat units
    NumberSetting ON9;  // litres in one kilogram of milk
    NumberSetting ON10; // 1: Enter in the milk rate box gives litres × rate
    // Previous-rate reuse
    TextSetting PartyLastPrice; // "Y": copy the farmer's last rates
    TextSetting OT1;            // "Y": also FAT, CLR and SNF addition
    // Rate chart axes
    NumberSetting BFatMin, BFatMax, BFatInterval;
    NumberSetting BSNFMin, BSnfMax, BSnfInterval;
    NumberSetting CFatMin, CFatMax, CFatInterval;
    NumberSetting CSNFMin, CSNFMax, CSNFInterval;

    // The Options columns above.
    static QStringList columnNames();
};

// The company's settings as one value: the stored row and what each column
// means to the program. A session keeps one, read when the company opens and
// again after every save through writeOptions; code handed only a connection
// (a save in its transaction, the rate routines, devices, tools) reads its
// own with Options::read.
class Options
{
public:
    // The first row of the table in the order rows were stored (the row the
    // company template writes; a table has one). Throws platform::DbError,
    // the closed error (3420) when db is not open; a table without a row
    // gives the meanings of an all-Null row with found() false.
    static Options read(const platform::Database &db);
    // The row given as column -> stored value (found() is true).
    static Options fromRow(const QVariantMap &row);

    // Whether the table held a row at all.
    bool found() const { return m_found; }
    // This value, for a reader that cannot go on without a row: a table
    // without one throws platform::DbError 3021 ("No current record.").
    const Options &requireRow() const;
    // A column as stored (Null is an invalid QVariant), for the settings
    // screen, which shows Null and stored values its own way.
    QVariant stored(QStringView column) const;
    // A column's meaning by its catalogue entry (Null settled).
    QVariant meaning(QStringView column) const;

    // Milk entry
    // A milk entry is posted to the farmer's account as it is saved, unless
    // the setting holds anything but "N" (Null posts too); otherwise it waits
    // for the farmer bill.
    bool postsAtEntry() const;
    bool collectsWithoutDevices() const; // OT18
    bool reusesPreviousRates() const;    // PartyLastPrice
    QString purchaseDefaultSnf() const;  // OT22, as typed
    QString saleDefaultSnf() const;      // OT23, as typed
    bool speaksFarmerName() const;       // OT8
    QString speechHelper() const;        // OT9, as stored
    QString mainLanguage() const;        // OT10
    QString milkReading() const;         // OT15: "FAT/SNF" (also for Null), "FAT/CLR"
    QVariant commissionRate() const;     // ON3 as stored
    // The rate settings a slip shows, as stored.
    QString buffaloFatRateText() const; // BillFooter4
    QString buffaloSnfRateText() const; // MaintainBillingDetails
    QString cowFatRateText() const;     // BillFooter2
    QString cowSnfRateText() const;     // BillFooter3
    QVariant buffaloMilkRate() const;   // ON1 as stored
    QVariant cowMilkRate() const;       // ON2 as stored
    // Devices, as the device set-up reads them.
    bool analyzerInUse() const;    // OT5
    QString analyzerModel() const; // OT24: Null and empty are "Eko Milk Machine"
    QString analyzerPort() const;  // OT7 as stored, Null empty
    bool scaleInUse() const;       // OT20
    QString scalePort() const;     // OT21 as stored, Null empty
    double weightDivisor() const;  // ON5: Null and 0 are 1000
    // Printing and registers
    bool printsSlip() const;           // OT2
    bool sharesSlip() const;           // OT25: the WhatsApp share
    bool asksBeforeSlip() const;       // AskForBillPrinting
    bool asksBeforeBill() const;       // AskForBillPrinting, "y" too
    bool slipFromDesign() const;       // OT3: the external slip design
    bool slipToPrinter() const;        // OT4
    bool printsDesignDirect() const;   // OT19: the design's own print, not the viewer
    bool detailedRegisters() const;    // OT17
    bool printsCompanyName() const;    // PrintCompanyName: the letterhead on reports
    bool printsPassBookDirect() const; // ON11, exactly 1
    // The values that store the pass book's direct print choice.
    static QVariantMap passBookDirectPrint(bool direct);
    // Stock and accounting
    QString closingStockValuation() const; // "Automatic", "Manual" or as stored
    // Milk rates
    RateOptions rateOptions() const;

private:
    bool flag(const char *column) const;    // exactly "Y"
    QString text(const char *column) const; // as stored, Null empty

    QVariantMap m_stored;
    bool m_found = false;
};

// Stores the given columns (names from optionColumns(), any case) in the row
// read() reads, adding the row when the table has none, in one transaction.
// Throws platform::DbError: 3061 naming a column the catalogue does not know
// (nothing is written), or the engine's error (rolled back).
void writeOptions(const platform::Database &db, const QVariantMap &values);

} // namespace data
