/*
 * Stores milk and item entries for the pass book tests through direct INSERTs, calculating and
 * checking nothing. Each entry becomes two rows under one VoucherID: a Voucher header, then a line
 * in Transaction1 for milk or in "Transaction" for items. Callers choose the ids, so the rows of
 * one entry can be found again by the tests.
 */
#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The rows a pass book reads, written straight, so that a test can store
// what no screen writes (a Null, an odd shift, a posting without its entry).
namespace passbooktest {

inline QDate day(int d, int m = 4)
{
    return QDate(2024, m, d);
}

// Tests fill this with designated initialisers, which must follow the order of the fields below.
// Whatever is left out keeps its default.
struct Milk
{
    qint64 id = 0;
    QString type = QStringLiteral("Milk Purchase");
    QDate date = day(5);
    // This field, shift and milkType are QVariant so that Null can be bound to their columns.
    QVariant vchNo = 1;
    QVariant shift = QStringLiteral("Morning");
    QVariant milkType = QStringLiteral("Buffalo");
    qint64 accountId = 7;
    // The defaults agree with each other (10 x 40 = 400, 6% of 10 = 0.6), but changing qty does
    // not recalculate amount, fatKg or snfKg.
    double qty = 10, fat = 6, clr = 28, snf = 8.5, fatKg = 0.6, snfKg = 0.85, rate = 40,
           amount = 400;
};

inline void addMilk(const platform::Database &db, const Milk &m)
{
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, \"Date\", VchNo, "
                              "AccountID) VALUES (?, ?, ?, ?, ?)"),
               {m.id, m.type, m.date.toString(Qt::ISODate), m.vchNo, m.accountId});
    db.execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, TransactionType, \"Date\", "
                              "VchNo, AccountID, Shift, milktype, Qty, FatPercentage, "
                              "CLRPercentage, SNFPercentage, FatKG, SNFKg, MilkRate, Subtotal) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {m.id, m.type, m.date.toString(Qt::ISODate), m.vchNo, m.accountId, m.shift,
                m.milkType, m.qty, m.fat, m.clr, m.snf, m.fatKg, m.snfKg, m.rate, m.amount});
}

// An item line of a sale or purchase entry, with its posting.
inline void addItem(const platform::Database &db, qint64 voucherId, const QString &type,
                    const QDate &date, qint64 billNo, const QString &item, double qty, double price,
                    double amount, qint64 accountId = 7)
{
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, \"Date\", VchNo, "
                              "AccountID) VALUES (?, ?, ?, ?, ?)"),
               {voucherId, type, date.toString(Qt::ISODate), billNo, accountId});
    // TRANSACTION is an SQL keyword, so this table name has to stay quoted.
    db.execute(
        QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, TransactionType, "
                       "\"Date\", VchNo, AccountID, ItemName, Qty, Price, Subtotal) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {voucherId, type, date.toString(Qt::ISODate), billNo, accountId, item, qty, price, amount});
}

} // namespace passbooktest
