#pragma once

#include "data/entrytypes.h"
#include "rates/entryboxes.h"

#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace milk_purchase {

// How a saved entry reaches the ledger. A purchase credits the farmer, at
// once or through the farmer bill as Options.OT16 says, and carries the
// posting flag; a sale debits the party at every save and carries no flag.
enum class PostingRule
{
    CreditByOptions,
    DebitAlways,
};

// One milk purchase as a collection screen holds it when Save is pressed (or
// as a row of the milk workbook import gives it). Texts are the boxes' texts:
// the save stores the number at the start of each (an empty box stores 0).
struct MilkEntry
{
    qint64 voucherId = 0; // 0: a new entry; else the shown stored entry's id
    QString transactionType = entrytypes::word(entrytypes::Type::MilkPurchase);
    PostingRule posting = PostingRule::CreditByOptions;
    QString vchNo; // text of txtVchNo
    QDate date;
    QString shift;    // stored word: "Morning" or "Evening"
    QString milkType; // stored word: "Buffalo" or "Cow"
    qint64 accountId = 0;
    QString partyCode; // text of txtPartyCode
    QString accountName, printName, mobile;
    rates::EntryBoxes boxes; // Qty ... Subtotal as their texts
    QString milk6Percentage; // not shown; a stored entry keeps its value
    // Added water as the analyzer reported it; written to Transaction1.OT1
    // only by the screen with devices (nullopt: the column is not written).
    std::optional<QString> addedWater;
    // Read from a stored entry only: the entry time Voucher.Transport
    // (nullopt when Null: the screen keeps the time it shows) and the
    // farmer's photo file Account.OM1.
    std::optional<QString> entryTime;
    QString photo;
};

// Where the save is called from. Import: the values stored as they stand,
// always a new entry, no completion of kilograms, the posting rule kept.
enum class SaveMode
{
    Screen,
    Import,
};

struct SaveResult
{
    enum class Status
    {
        Saved,         // rows written and committed
        BillLocked,    // update refused: a bill holds the entry (billNo)
        InvalidFarmer, // no farmer, or the code no longer names the account
        EntryMissing,  // update refused: the entry was deleted meanwhile
    };
    Status status = Status::Saved;
    qint64 voucherId = 0; // the id written
    QString billNo;       // with BillLocked
    QString postingFlag;  // "Y" posted (a Tran row), "N" waiting for its bill; a sale "Y"
    QString time;         // the save's time, "hh:mm:ss AM/PM" (Voucher.Transport)
    // A new entry whose proposed number another entry took meanwhile: the
    // number it was stored under instead.
    std::optional<qint64> renumberedTo{};
};

// The completions of Save before the rows are written: fat kilograms, SNF
// from CLR and SNF kilograms when their boxes hold 0.
void CompleteEntry(rates::EntryBoxes &boxes);

// A typed value that no pour can have, found before a save: a box whose text
// is not a number (pasted past the key filter, which would store 0), litres of
// a thousand or more, FAT over 15 %. An empty box is no fault: it stores 0.
struct PourFault
{
    rates::Box box;
    QString message;
};
inline constexpr double MaxPourLitres = 1000;
inline constexpr double MaxFatPercentage = 15;
std::optional<PourFault> CheckPourValues(const rates::EntryBoxes &boxes);

// Writes one entry: the Voucher, Transaction1 and (posting flag "Y") Tran
// rows, in one transaction. A new entry takes the next voucher id inside that
// transaction; an update deletes the entry's rows and writes them again under
// its id unless a bill holds it. The farmer is resolved again from the code
// in the entry: a code that no longer names entry.accountId refuses the save.
// Nothing is written under id 0. Throws platform::DbError on an engine error
// (after rolling back). `now` is the save's time.
SaveResult SaveEntry(const platform::Database &db, const MilkEntry &entry, SaveMode mode,
                     const QDateTime &now);

// The bill number (Transaction.VchNo of a "Bill" row with ON1 = the id) that
// holds an entry, if any.
std::optional<QString> BillHolding(const platform::Database &db, qint64 voucherId);

// A stored entry, fully read from Voucher, Transaction1 and Account; nullopt
// when any of its rows is missing.
std::optional<MilkEntry> LoadStoredEntry(const platform::Database &db, qint64 voucherId);

// The proposal of txtVchNo for a new entry by VoucherNumbering.MilkPurchase,
// for milk purchases and milk sales alike (each type its own series); any
// other type gets no proposal.
struct NumberProposal
{
    enum class Kind
    {
        Number,      // write `number` into the box
        NotRequired, // grey the box, leave its text
        Typed,       // any other mode: the operator types the number
    };
    Kind kind = Kind::Typed;
    int number = 0;
};
NumberProposal
NextEntryNumber(const platform::Database &db, const QDate &date, const QString &shift,
                const QString &transactionType = entrytypes::word(entrytypes::Type::MilkPurchase));

// Does the VoucherNumbering column (a fixed name) read "Not Required"? The
// number box of a stored entry is then greyed. A missing row or a Null mode
// does not. Throws platform::DbError.
bool NumberNotRequired(const platform::Database &db, const QString &numberingColumn);

// Deletes an entry from the day list: refused (the bill number returned) when
// a bill holds it; else its Voucher, Transaction1 and Tran rows go and its id
// is logged in RawMaterial, in one transaction.
struct DeleteResult
{
    bool deleted = false;
    QString billNo;
};
DeleteResult DeleteEntry(const platform::Database &db, qint64 voucherId);

} // namespace milk_purchase
