/*
 * Builds the stored state that bill screens read, without running the billing code itself. Milk
 * entries have to be in the database before the bill that covers them, since writing the bill also
 * updates their rows. The same list of Milk values feeds both steps: addMilk stores an entry as it
 * stands, and addBill derives the bill's lines and totals from it. For tests that need no detail,
 * addSmallBill does both steps in the right order.
 */
#pragma once

#include "platform/core/numbers.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

// Farmers, milk purchases waiting for their bill, and bills written as the
// bill run writes them: a "Bill" voucher with its period, one bill line per
// milk entry (ON1 = the entry's VoucherID, litres and fat rounded to two
// decimals, rate and amount as stored), one Tran credit, the entries marked
// billed.
namespace billfixture {

// The same value describes an entry when it is stored and when it is billed, so id and vchNo must
// be the same in both calls. The default amount is 10 litres at rate 50, that is 500, and is not
// worked out again when qty or rate changes.
struct Milk
{
    qint64 id = 0;
    QDate date;
    QString shift = QStringLiteral("Morning");
    QString type = QStringLiteral("Buffalo");
    double qty = 10, fat = 6.5, fatKg = 0.65, rate = 50, amount = 500;
    qint64 vchNo = 1;
};

inline void addFarmer(const platform::Database &db, qint64 id, qint64 code, const QString &name,
                      const QString &mobile = {})
{
    db.execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, Mobile, "
                              "OPBal) VALUES (?, ?, ?, ?, 0)"),
               {id, code, name, mobile});
}

// OT16 starts as 'N' in both tables, and addBill turns it to 'Y' when the entry is billed. The CLR
// and SNF figures are fixed at 27 and 8.5, the same ones addBill puts on its lines.
inline void addMilk(const platform::Database &db, qint64 accountId, const Milk &m)
{
    const QString date = m.date.toString(Qt::ISODate);
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                              "AccountID, Shift, milktype, OT16) "
                              "VALUES (?, 'Milk Purchase', ?, ?, ?, ?, ?, 'N')"),
               {m.id, m.vchNo, date, accountId, m.shift, m.type});
    db.execute(
        QStringLiteral("INSERT INTO Transaction1 (VoucherID, Date, VchNo, TransactionType, "
                       "AccountID, Shift, milktype, Qty, FatPercentage, FatKG, "
                       "CLRPercentage, SNFPercentage, MilkRate, Subtotal, OT16) "
                       "VALUES (?, ?, ?, 'Milk Purchase', ?, ?, ?, ?, ?, ?, 27, 8.5, ?, ?, "
                       "'N')"),
        {m.id, date, m.vchNo, accountId, m.shift, m.type, m.qty, m.fat, m.fatKg, m.rate, m.amount});
}

struct Bill
{
    qint64 id = 0;
    qint64 billNo = 0;
    QDate date;
    qint64 accountId = 0;
    qint64 code = 0;
    QString name;
    QDate from, to;
    QString mobile;
};

// Goes through text with two decimals and back to a number, so 123.456 comes out as 123.46.
inline double round2(double x)
{
    return numbers::valOf(numbers::formatFixed(x, 2));
}

// An empty milk list still gives a voucher and a Tran credit, both with zero totals, but no bill
// lines.
inline void addBill(const platform::Database &db, const Bill &b, const QList<Milk> &milk)
{
    const QString date = b.date.toString(Qt::ISODate);
    double litres = 0, fatKg = 0, amount = 0;
    // Litres and fat are rounded per entry before they are added, so the header equals the sum of
    // its lines: two entries of 1.006 litres give 2.02, not 2.01. Amounts are added unrounded.
    for (const Milk &m : milk) {
        litres += round2(m.qty);
        fatKg += round2(m.fatKg);
        amount += m.amount;
    }
    // Some columns hold something other than their names say: OT1 and OT2 take the period's first
    // and last day as dd-MM-yyyy text, ItemsAmount takes the litres and BillSundryAmount the fat
    // in kg. Date itself stays an ISO day.
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                              "PurchaseTypeID, AccountID, AccountName, PartyCode, Mobile, "
                              "LongNarration, Shift, milktype, OT16, OT1, OT2, ItemsAmount, "
                              "BillSundryAmount, TotalAmount) "
                              "VALUES (?, 'Bill', ?, ?, 0, ?, ?, ?, ?, '', '', '', '', ?, ?, ?, ?, "
                              "?)"),
               {b.id, b.billNo, date, b.accountId, b.name, b.code, b.mobile,
                b.from.toString(QStringLiteral("dd-MM-yyyy")),
                b.to.toString(QStringLiteral("dd-MM-yyyy")), litres, fatKg, amount});
    for (const Milk &m : milk) {
        // ON1 and ON2 lead back to the milk entry by its voucher id and voucher number, and OT1
        // keeps the entry's own day. The Date column carries the bill's day instead.
        db.execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, Date, VchNo, "
                                  "TransactionType, AccountID, PartyCode, AccountName, Qty, "
                                  "FatPercentage, CLRPercentage, SNFPercentage, FatKG, MilkRate, "
                                  "Subtotal, Shift, milktype, ON1, ON2, OT1) "
                                  "VALUES (?, ?, ?, 'Bill', ?, ?, ?, ?, ?, 27, 8.5, ?, ?, ?, ?, ?, "
                                  "?, ?, ?)"),
                   {b.id, date, b.billNo, b.accountId, b.code, b.name, round2(m.qty), round2(m.fat),
                    round2(m.fatKg), m.rate, m.amount, m.shift, m.type, m.id, m.vchNo,
                    m.date.toString(QStringLiteral("dd-MM-yyyy"))});
        // Both rows of the entry are marked, its line and its voucher. An update finds nothing to
        // change if addMilk has not run for this id.
        db.execute(QStringLiteral("UPDATE Transaction1 SET OT16 = 'Y' WHERE VoucherID = ?"),
                   {m.id});
        db.execute(QStringLiteral("UPDATE Voucher SET OT16 = 'Y' WHERE VoucherID = ?"), {m.id});
    }
    db.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                              "AccountName, Amount, DC, ShortNarration) "
                              "VALUES (?, ?, 'Bill', ?, ?, ?, 'C', ?)"),
               {b.id, date, b.accountId, b.name, amount,
                QString(QStringLiteral("Bill No. : ") + QString::number(b.billNo))});
}

// A bill of one milk entry; the entry takes the id after the bill's.
inline void addSmallBill(const platform::Database &db, const Bill &b, double amount = 500)
{
    Milk m;
    // Bill and entry are both rows of Voucher, so the entry's id is moved well away: bill 4 gets
    // entry 100004. Bill ids in one test must not lie 100000 apart.
    m.id = b.id + 100000;
    m.date = b.from;
    // Quantity and rate keep their defaults, so the amount need not equal litres times rate. Tests
    // use this to put awkward figures such as 123.456 on a bill.
    m.amount = amount;
    addMilk(db, b.accountId, m);
    addBill(db, b, {m});
}

} // namespace billfixture
