/*
 * Adds item trade to a company that is already filled with farmers. The work is a callback handed
 * to topUpOnce, which receives the first and last date and returns how many entries it wrote. The
 * callback first commits the items, then walks the dates a month at a time, writing sales to
 * farmers and Monday purchases through one shared lambda. Each entry is a header, an item line and
 * a posting under the same voucher id, and the month's transaction holds them together.
 */
#include "itemtopup.h"

#include "cashtopup.h"

#include "data/vouchers.h"
#include "platform/db/transaction.h"

#include <vector>

namespace scale {

namespace {

constexpr int ItemCount = 20;

// Pads to two digits, so item 1 is "Item 01". The first item is looked up again by this name, so
// the inserts and that lookup must share it.
QString itemName(int item)
{
    return QStringLiteral("Item %1").arg(item, 2, 10, QLatin1Char('0'));
}

} // namespace

bool ensureItemsToppedUp(const QString &dir, const platform::Database &db)
{
    return topUpOnce(
        dir, db,
        {"itemsToppedUp", "itemEntries", "item sales and purchases",
         [&](const QDate &first, const QDate &last) {
             // The list must not be empty: the purchases pick their party modulo its size.
             const std::vector<Party> parties = farmersOf(db);
             qint64 written = 0;
             vouchers::Writer writer(db);
             // The table name is quoted because TRANSACTION is an SQL keyword.
             platform::Statement line = db.prepare(QStringLiteral(
                 "INSERT INTO \"Transaction\" (VoucherID, \"Date\", Shift, VchNo, PartyCode, "
                 "TransactionType, AccountID, AccountName, ItemID, ItemName, ShortNarration, Qty, "
                 "Price, Subtotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
             {
                 platform::WriteTransaction tx(db);
                 const qint64 firstItem =
                     db.scalar(QStringLiteral("SELECT COALESCE(MAX(ItemID), 0) + 1 FROM Items"))
                         .toLongLong();
                 // Ids are consecutive and prices rise by ten, from 10 for the first item to 200
                 // for the twentieth. The lambda below counts on both to get an item's id and
                 // price from its number.
                 for (int i = 0; i < ItemCount; ++i)
                     db.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, SalePrice, "
                                               "OpStock) VALUES (?, ?, ?, 100)"),
                                {firstItem + i, itemName(i + 1), 10.0 * (i + 1)});
                 tx.commit();
             }
             // The id taken in the block above is out of scope, so it is read back by name.
             const qint64 firstItem =
                 db.scalar(QStringLiteral("SELECT MIN(ItemID) FROM Items WHERE ItemName = ?"),
                           {itemName(1)})
                     .toLongLong();
             // Items are numbered from 1 here. The caller must hold a write transaction, since the
             // rows go in one after another.
             const auto write = [&](const QDate &date, bool sale, const Party &p, int item,
                                    double qty, qint64 vchNo) {
                 const qint64 id = writer.nextId();
                 const QString type = sale ? QStringLiteral("Sale") : QStringLiteral("Purchase");
                 const QString shift =
                     id % 2 ? QStringLiteral("Morning") : QStringLiteral("Evening");
                 const double price = 10.0 * item;
                 const double amount = qty * price;
                 // Every fifth voucher carries a remark, with 40 different texts at most: id 45
                 // gives "for the cows 5".
                 const QString remarks =
                     id % 5 == 0 ? QStringLiteral("for the cows %1").arg(id % 40) : QString();
                 vouchers::Header header;
                 header.voucherId = id;
                 header.transactionType = type;
                 header.vchNo = vchNo;
                 header.date = date;
                 header.accountId = p.accountId;
                 header.accountName = p.name;
                 header.partyCode = p.code;
                 header.longNarration = remarks;
                 header.shift = shift;
                 writer.writeHeader(header);
                 line.execute({id, date.toString(Qt::ISODate), shift, vchNo, p.code, type,
                               p.accountId, p.name, firstItem + item - 1, itemName(item), remarks,
                               qty, price, amount});
                 // A sale debits the party with the amount, a purchase credits it.
                 writer.post({id, date, type, p.accountId, p.name, amount,
                              sale ? vouchers::Side::Debit : vouchers::Side::Credit, QVariant(),
                              p.code});
                 ++written;
             };
             // A month at a time: each day a tenth of the farmers buy, and on
             // Mondays each item is bought in from a party.
             for (QDate month(first.year(), first.month(), 1); month <= last;
                  month = month.addMonths(1)) {
                 platform::WriteTransaction tx(db);
                 // Walks the whole calendar month and skips the days outside the range, so the
                 // first and last months may be partly filled.
                 for (QDate date = month; date.month() == month.month(); date = date.addDays(1)) {
                     if (date < first || date > last)
                         continue;
                     // Day 0 takes parties 0, 10, 20 and so on, day 3 takes 3, 13, 23, which
                     // brings each party round every ten days.
                     const std::size_t slot = std::size_t(first.daysTo(date) % 10);
                     qint64 vchNo = 0;
                     // Item and quantity hang on the party's position alone: party 23 buys 3.5 of
                     // item 4 at 40, which makes 140.
                     for (std::size_t f = slot; f < parties.size(); f += 10)
                         write(date, true, parties.at(f), int(1 + f % ItemCount),
                               0.5 + double(f % 4), ++vchNo);
                     // Purchases are numbered by item, 1 to 20, apart from the day's sales. With
                     // few parties the modulo lets one party supply several items.
                     if (date.dayOfWeek() == 1)
                         for (int i = 1; i <= ItemCount; ++i)
                             write(date, false, parties.at(std::size_t(i) % parties.size()), i, 150,
                                   i);
                 }
                 tx.commit();
             }
             return written;
         }});
}

} // namespace scale
