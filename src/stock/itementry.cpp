/*
 * Saves, loads, deletes and lists item sales and purchases, with one set of functions for both
 * kinds. The kind picks a profile, whose stored word filters the voucher queries and whose entry
 * type goes to the shared number and party checks. A save runs in one write transaction: old
 * numbers are read, the id reserved, then header, item line and posting are written in that order.
 * Loading turns stored numbers into box texts, and the next save compares the boxes with those
 * same texts, so both directions must format alike.
 */
#include "itementry.h"

#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace stock {

using platform::Database;
using Status = SaveResult::Status;

namespace {

// ProfileOf uses the ItemKind value as the index, so the rows must stand in the order of the enum:
// Sale is 0, Purchase is 1. A new kind needs its row at the matching place, as the index is not
// checked.
constexpr ItemProfile Profiles[] = {
    {entrytypes::Type::Sale, data::rights::StockSale, "frmSale1", "SALE", "lblSale",
     "Sale Transaction Saved", "SaleSlip.rpt"},
    {entrytypes::Type::Purchase, data::rights::StockPurchase, "frmPurchase", "PURCHASE",
     "lblPurchase", "Purchase Transaction Saved", "Sales_Bill2.rpt"},
};

QString typeOf(ItemKind kind)
{
    return QLatin1String(ProfileOf(kind).entry().word);
}

// Null gives an empty text and not "0", so a box can tell a missing number from a stored zero.
QString numberText(const QVariant &v)
{
    return v.isNull() ? QString() : numbers::plainNumber(v.toDouble());
}

// A stored value to two decimals, halves to the even digit.
QString fixedText(const QVariant &v)
{
    // An exact half goes to the even digit: 0.125 reads "0.12" and 0.375 reads "0.38". A whole 5
    // reads "5.00".
    return v.isNull() ? QString()
                      : numbers::formatFixed(numbers::roundHalfEven(v.toDouble(), 2), 2);
}

// The entry's item line (its first, should there be more) into the entry;
// an entry without one keeps its item boxes empty.
void readItemLine(const Database &db, qint64 voucherId, ItemEntry &e)
{
    // The lowest rowid decides which line counts as the first. lineNumbers picks its row the same
    // way; if the two differed, a save would compare the boxes with another line's numbers.
    const platform::RecordSet line = db.query(
        QStringLiteral("SELECT ItemID, ItemName, ShortNarration, Qty, Price, Subtotal FROM "
                       "\"Transaction\" WHERE VoucherID = ? ORDER BY rowid LIMIT 1"),
        {voucherId});
    if (line.isEmpty())
        return;
    const QVariantList l = line.rows().first();
    e.itemId = l.at(0).toLongLong();
    e.itemName = l.at(1).toString();
    e.remarks = l.at(2).toString();
    e.qty = numberText(l.at(3));
    e.price = fixedText(l.at(4));
    e.amount = fixedText(l.at(5));
}

// The numbers the save writes: what the boxes read, except that a box still
// showing what the load showed keeps the stored value, so a save that
// changed nothing changes no stored number.
struct LineNumbers
{
    double qty = 0, price = 0, amount = 0;
};

// Starts from the box texts and then puts stored values back where a box is unchanged. A new entry
// (id 0 or less) or one without an item line has nothing to compare with and keeps the box values.
LineNumbers lineNumbers(const Database &db, const ItemEntry &entry, qint64 voucherId)
{
    LineNumbers n{numbers::valOf(entry.qty), numbers::valOf(entry.price),
                  numbers::valOf(entry.amount)};
    if (voucherId <= 0)
        return n;
    const platform::RecordSet stored =
        db.query(QStringLiteral("SELECT Qty, Price, Subtotal FROM \"Transaction\" "
                                "WHERE VoucherID = ? ORDER BY rowid LIMIT 1"),
                 {voucherId});
    if (stored.isEmpty())
        return n;
    // Each box is judged alone, with the formatter that filled it at load. A stored price of
    // 33.3333 shows as "33.33": left so, 33.3333 is written again; typed over with "33.34", 33.34
    // is written. A stored Null never replaces the box value.
    const auto keep = [&stored](double &value, int column, const QString &box,
                                QString (*shown)(const QVariant &)) {
        const QVariant v = stored.value(column);
        if (!v.isNull() && box == shown(v))
            value = v.toDouble();
    };
    keep(n.qty, 0, entry.qty, numberText);
    keep(n.price, 1, entry.price, fixedText);
    keep(n.amount, 2, entry.amount, fixedText);
    return n;
}

// Fourteen columns and fourteen placeholders; the values in writeLine are bound by position, so a
// column added here needs its value at the same place there. Transaction is an SQL keyword and has
// to be quoted as a table name.
const QString LineSql = QStringLiteral(
    "INSERT INTO \"Transaction\" (VoucherID, \"Date\", Shift, VchNo, PartyCode, TransactionType, "
    "AccountID, AccountName, ItemID, ItemName, ShortNarration, Qty, Price, Subtotal) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Qt tells a null QString from an empty one; this turns the null kind into an empty text and
// passes the rest unchanged.
QString textOrEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The entry's one item line, and the header's totals, which are this
// line's own: its quantity and its amount.
void writeLine(const Database &db, ItemKind kind, const ItemEntry &entry, qint64 id, double vchNo,
               const LineNumbers &line)
{
    // An UPDATE changes nothing when the row is not there, so the header must be written before
    // this runs. Both the items amount and the total take the line's amount, as the bill sundry
    // part is set to 0.
    db.execute(QStringLiteral("UPDATE Voucher SET TotalQty = ?, ItemsAmount = ?, "
                              "BillSundryAmount = 0, TotalAmount = ? WHERE VoucherID = ?"),
               {numbers::plainNumber(line.qty), line.amount, line.amount, id});
    db.execute(LineSql, {id, entry.date.toString(Qt::ISODate), textOrEmpty(entry.shift), vchNo,
                         textOrEmpty(entry.partyCode), typeOf(kind), entry.accountId,
                         textOrEmpty(entry.accountName), entry.itemId, textOrEmpty(entry.itemName),
                         textOrEmpty(entry.remarks), line.qty, line.price, line.amount});
}

} // namespace

const ItemProfile &ProfileOf(ItemKind kind)
{
    return Profiles[static_cast<int>(kind)];
}

std::optional<QString> ComputeAmount(const QString &qty, const QString &rate, qint64 itemId)
{
    const double q = numbers::valOf(qty);
    const double r = numbers::valOf(rate);
    if (q == 0 || r == 0 || itemId == 0)
        return std::nullopt;
    // Example: 2.5 x 10.25 is 25.625, an exact half, and gives "25.62".
    return numbers::plainNumber(numbers::roundHalfEven(q * r, 2));
}

std::optional<QString> RateFromAmount(const QString &qty, const QString &rate,
                                      const QString &amount, qint64 itemId)
{
    const double q = numbers::valOf(qty);
    // The rate box needs only some text, so a rate of "0" can be replaced, whereas ComputeAmount
    // refuses a zero rate. The test on q also keeps the division below from dividing by zero.
    // Example: amount 100 for quantity 8 gives "12.5".
    if (qty.isEmpty() || rate.isEmpty() || itemId == 0 || q == 0)
        return std::nullopt;
    return numbers::plainNumber(numbers::roundHalfEven(numbers::valOf(amount) / q, 2));
}

// Everything from the first read to the posting happens under the one transaction, and only the
// commit at the end makes it last. The result is the one Reserve gave, so the caller learns the id
// and any new number from it.
SaveResult SaveItemEntry(const Database &db, ItemKind kind, const ItemEntry &entry,
                         qint64 voucherId)
{
    const ItemProfile &profile = ProfileOf(kind);
    platform::WriteTransaction tx(db);
    // Read before a stored entry's rows give way to the new ones.
    const LineNumbers line = lineNumbers(db, entry, voucherId);
    const SaveResult reserved = partyentry::Reserve(
        db,
        {profile.entry(), entry.date, entry.shift, entry.vchNo, entry.partyCode, entry.accountId},
        voucherId, {vouchers::LineTable::Transaction});
    // Reserve refused the entry: its status goes back to the caller before any header, line or
    // posting is written.
    if (reserved.status != Status::Saved)
        return reserved;
    const qint64 id = reserved.voucherId;
    // When Reserve gave the entry another number, that one is stored in both the header and the
    // line in place of the typed text.
    const double vchNo =
        reserved.renumberedTo ? double(*reserved.renumberedTo) : numbers::valOf(entry.vchNo);
    const QString code = textOrEmpty(entry.partyCode);
    // The remarks are stored twice: here as the header's long narration, which feeds
    // EarlierRemarks, and as the line's ShortNarration, which the day list and the load read.
    vouchers::WriteHeader(db, {.voucherId = id,
                               .transactionType = typeOf(kind),
                               .vchNo = vchNo,
                               .date = entry.date,
                               .accountId = entry.accountId,
                               .accountName = entry.accountName,
                               .partyCode = code,
                               .longNarration = entry.remarks,
                               .shift = entry.shift});
    writeLine(db, kind, entry, id, vchNo, line);
    // Posts line.amount, the same value the header and the item line got, so the three rows agree
    // even when the box shows a rounded figure. The side is dereferenced without a test, so the
    // entry type of each profile must have one.
    vouchers::Post(db, {.voucherId = id,
                        .date = entry.date,
                        .tranType = typeOf(kind),
                        .accountId = entry.accountId,
                        .accountName = entry.accountName,
                        .amount = line.amount,
                        .side = *profile.entry().side,
                        .narration = QVariant(),
                        .partyCode = code});
    tx.commit();
    return reserved;
}

std::optional<StoredItemEntry> LoadItemEntry(const Database &db, ItemKind kind, qint64 voucherId)
{
    // The LEFT JOIN keeps a voucher whose account is no longer stored; an inner join would make
    // such an entry look missing. The type in the condition turns away an id that belongs to
    // another kind.
    const platform::RecordSet voucher =
        db.query(QStringLiteral("SELECT v.PartyCode, v.AccountID, v.VchNo, v.\"Date\", v.Shift, "
                                "a.AccountName, a.PrintName, a.Mobile, a.AccountID FROM Voucher v "
                                "LEFT JOIN Account a ON a.AccountID = v.AccountID "
                                "WHERE v.VoucherID = ? AND v.TransactionType = ?"),
                 {voucherId, typeOf(kind)});
    if (voucher.isEmpty())
        return std::nullopt;
    const QVariantList v = voucher.rows().first();
    StoredItemEntry stored;
    ItemEntry &e = stored.entry;
    e.partyCode = numberText(v.at(0));
    e.accountId = v.at(1).toLongLong();
    e.vchNo = numberText(v.at(2));
    e.date = platform::dateOf(v.at(3));
    e.shift = v.at(4).toString();
    if (e.shift == QLatin1String("Morning"))
        stored.shiftIndex = 0;
    else if (e.shift == QLatin1String("Evening"))
        stored.shiftIndex = 1;
    // Column 8 is the account's own id from the join, Null only when no account matched. The names
    // then stay empty, while accountId still holds what the voucher says.
    stored.hasParty = !v.at(8).isNull();
    if (stored.hasParty) {
        e.accountName = v.at(5).toString();
        stored.printName = v.at(6).toString();
        stored.mobile = v.at(7).toString();
    }
    readItemLine(db, voucherId, e);
    return stored;
}

bool DeleteItemEntry(const Database &db, ItemKind kind, qint64 voucherId)
{
    if (voucherId <= 0)
        return false;
    platform::WriteTransaction tx(db);
    // Ids are reused once the highest is gone: the id listed may now name
    // an entry of another kind, which this screen must not touch.
    if (db.scalar(QStringLiteral(
                      "SELECT count(*) FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"),
                  {voucherId, typeOf(kind)})
            .toLongLong() == 0)
        return false;
    // Returning here skips the commit, as does the check above; true is given only after the
    // commit has gone through.
    if (!vouchers::DeleteVoucher(db, voucherId, {vouchers::LineTable::Transaction}))
        return false;
    tx.commit();
    return true;
}

// The columns stand in the order in which ReadItemDayList fills the nine texts of a line, so the
// two must be changed together.
QList<data::ListColumn> ItemDayColumns()
{
    return {{QStringLiteral("VoucherID"), Qt::AlignLeft, 0},
            {QStringLiteral("Entry No."), Qt::AlignLeft, 80},
            {QStringLiteral("Code"), Qt::AlignCenter, 80},
            {QStringLiteral("Farmer"), Qt::AlignLeft, 200},
            {QStringLiteral("Item"), Qt::AlignLeft, 140},
            {QStringLiteral("Remarks"), Qt::AlignLeft, 140},
            {QStringLiteral("Qty"), Qt::AlignRight, 90},
            {QStringLiteral("Price"), Qt::AlignRight, 90},
            {QStringLiteral("Amount"), Qt::AlignRight, 110}};
}

ItemDayList ReadItemDayList(const Database &db, ItemKind kind, const QDate &date,
                            const QString &shift)
{
    // The day is a half-open range, from the date up to but not including the next one, so a
    // stored value with a time after the date still falls on its day. An equality test would miss
    // it.
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT VoucherID, VchNo, PartyCode, AccountName, ItemName, "
                       "ShortNarration, Qty, Price, Subtotal FROM \"Transaction\" "
                       "WHERE TransactionType = ? AND \"Date\" >= ? AND \"Date\" < ? AND "
                       "Shift = ? ORDER BY \"Date\", VchNo DESC, VoucherID DESC"),
        {typeOf(kind), date.toString(Qt::ISODate), date.addDays(1).toString(Qt::ISODate), shift});
    ItemDayList list;
    double qty = 0;
    numbers::ExactSum amount;
    list.lines.reserve(rs.recordCount());
    for (const QVariantList &row : rs.rows()) {
        // The stored values are summed, not the rounded texts of the rows. Two quantities of 1.004
        // each read "1.00", but their total 2.008 reads "2.01".
        qty += row.at(6).toDouble();
        amount.add(row.at(8).toDouble());
        list.lines.append({row.at(0).toLongLong(),
                           {row.at(0).toString(), numberText(row.at(1)), numberText(row.at(2)),
                            row.at(3).toString(), row.at(4).toString(), row.at(5).toString(),
                            fixedText(row.at(6)), fixedText(row.at(7)), fixedText(row.at(8))}});
    }
    list.totalQty = numbers::formatFixed(numbers::roundHalfEven(qty, 2), 2);
    list.amount = amount.stored();
    list.totalAmount = amount.text();
    return list;
}

QStringList EarlierRemarks(const Database &db, ItemKind kind)
{
    // The remarks are kept in the header's notes too, whose index gives
    // each of them once.
    return vouchers::EarlierNarrations(db, typeOf(kind));
}

// The numbering rule is shared in partyentry; the kind only chooses the entry type it is asked
// for, as in NumberTaken.
NumberProposal ProposeNumber(const Database &db, ItemKind kind, const QDate &date,
                             const QString &shift)
{
    return partyentry::ProposeNumber(db, ProfileOf(kind).entry(), date, shift);
}

bool NumberTaken(const Database &db, ItemKind kind, const QString &vchNo)
{
    return partyentry::NumberTaken(db, ProfileOf(kind).entry(), vchNo);
}

QList<ItemChoice> ItemChoices(const Database &db)
{
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT ItemID, ItemName FROM Items ORDER BY ItemName"));
    QList<ItemChoice> items;
    for (const QVariantList &row : rs.rows()) {
        // Only a Null name is left out; an empty text that is not Null is still offered.
        if (!row.at(1).isNull())
            items.append({row.at(0).toLongLong(), row.at(1).toString()});
    }
    return items;
}

std::optional<QString> SalePriceOf(const Database &db, qint64 itemId)
{
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT SalePrice FROM Items WHERE ItemID = ?"), {itemId});
    if (rs.isEmpty())
        return std::nullopt;
    // A Null price still gives a value, the empty text, so a caller can tell an item without a
    // price from one that is not stored.
    return numberText(rs.value(0));
}

} // namespace stock
