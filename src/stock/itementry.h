#pragma once

#include "data/listrows.h"
#include "data/partyentry.h"
#include "data/rights.h"
#include "data/vouchers.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An item sold to a farmer or bought from a party: one Voucher header, one
// Transaction item line and one Tran posting under one VoucherID, posted to
// the party's account on the kind's side. A sale takes the item out of the
// stock and the farmer owes its amount; a purchase brings it in and the
// party is owed. The two kinds differ only in their profile; everything else
// is one service for both. Engine failures throw platform::DbError.
namespace stock {

enum class ItemKind
{
    Sale,
    Purchase,
};

struct ItemProfile
{
    // Its entry type: the stored word, the side posted, the numbering
    // column, the SMS key and the language pack key of the regional title.
    entrytypes::Type type;
    data::RightsEntry rights;  // the rights entry of the screen
    const char *screenName;    // the entry screen's registered name
    const char *heading;       // the screen's title
    const char *regionalLabel; // the label of the regional title
    const char *savedMessage;  // the confirmation after a save
    const char *printDesign;   // the slip (sale) or bill (purchase) design

    constexpr const entrytypes::EntryType &entry() const { return entrytypes::of(type); }
};
const ItemProfile &ProfileOf(ItemKind kind);

// The amount of quantity x rate rounded to two decimals (half to even), as
// plain number text (12.5, not 12.50); none, so the amount box stays as it
// is, unless quantity, rate and item are all non-zero.
std::optional<QString> ComputeAmount(const QString &qty, const QString &rate, qint64 itemId);
// The rate of an amount typed for the quantity, amount / quantity rounded
// to two decimals, as plain number text; none unless the quantity and rate
// boxes hold text, an item is chosen and the quantity is not 0.
std::optional<QString> RateFromAmount(const QString &qty, const QString &rate,
                                      const QString &amount, qint64 itemId);

// An entry as the screen holds it: the boxes' texts, the item chosen and
// the party of the last successful lookup.
struct ItemEntry
{
    QDate date;
    QString shift;     // the stored word of the shift box's position
    QString vchNo;     // the number box as typed
    QString partyCode; // the code box as typed
    qint64 accountId = 0;
    QString accountName;
    qint64 itemId = 0; // 0: no item chosen
    QString itemName;
    QString remarks;
    QString qty, price, amount; // the boxes as typed
};

using SaveResult = partyentry::SaveResult;

// Saves the entry: a new voucher under the next VoucherID when voucherId is
// 0, else the stored voucher's three rows written again under its id. The
// code, and a new entry's number (numbering::FreeNumberAtSave), are checked
// again inside the transaction. The header's totals are the entry's own
// quantity and amount. A stored entry's quantity, price or amount box that
// still shows the text LoadItemEntry gave it keeps the stored value, so a
// save that changed nothing changes no stored number. One transaction: a
// failure throws and leaves the file as it was.
SaveResult SaveItemEntry(const platform::Database &db, ItemKind kind, const ItemEntry &entry,
                         qint64 voucherId);

// A stored entry of the kind as its screen shows it.
struct StoredItemEntry
{
    ItemEntry entry;
    int shiftIndex = -1; // 0 Morning, 1 Evening, -1 any other word
    bool hasParty = false;
    QString printName, mobile; // the party's, as stored now
};
// The quantity in its plain form, the price and amount to two decimals
// (halves to the even digit); nullopt when no voucher of the kind has the id.
std::optional<StoredItemEntry> LoadItemEntry(const platform::Database &db, ItemKind kind,
                                             qint64 voucherId);

// Deletes the entry's header, item line and posting and logs its id, in one
// transaction; false when no entry of the kind has the id.
bool DeleteItemEntry(const platform::Database &db, ItemKind kind, qint64 voucherId);

// The item lines of the kind on the day and shift, the highest number
// first: per line its id and the texts of the nine columns (numbers to two
// decimals, halves to the even digit), and the totals of the stored
// quantities and amounts, "0.00" (the amount an exact sum).
struct ItemDayList
{
    QList<data::DayRow> lines;
    QString totalQty, totalAmount;
    double amount = 0; // the exact total amount, unrounded
};
ItemDayList ReadItemDayList(const platform::Database &db, ItemKind kind, const QDate &date,
                            const QString &shift);
// The day list's columns.
QList<data::ListColumn> ItemDayColumns();

// The remarks of the kind's earlier entries, each once, in their order.
QStringList EarlierRemarks(const platform::Database &db, ItemKind kind);

// The number offered to a new entry on the date and shift under the kind's
// mode; no value under the other modes.
using NumberProposal = partyentry::NumberProposal;
NumberProposal ProposeNumber(const platform::Database &db, ItemKind kind, const QDate &date,
                             const QString &shift);
// Under "Manual": does an entry of the kind already carry the typed number?
bool NumberTaken(const platform::Database &db, ItemKind kind, const QString &vchNo);

// The items the item box offers, by name: id and name; an item without a
// name is left out.
struct ItemChoice
{
    qint64 id = 0;
    QString name;
};
QList<ItemChoice> ItemChoices(const platform::Database &db);

// The item's sale price as plain text (empty when Null); none when the item
// is not stored.
std::optional<QString> SalePriceOf(const platform::Database &db, qint64 itemId);

} // namespace stock
