/*
 * Stores milk entries and farmers in a test database. addLine writes one Line as a Voucher row and
 * then as a Transaction1 row under the same id; addFarmer writes the Account row that an entry's
 * accountId points at. Neither works out or checks a value, so a test states whatever departs from
 * the defaults itself.
 */
#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Milk lines as the entry screens store them (a Voucher row and its one
// Transaction1 row), written straight so that a test can store Nulls and
// words no screen writes.
namespace registertest {

inline QDate day(int d, int m = 3)
{
    return QDate(2025, m, d);
}

// Tests set members with designated initializers, which C++ accepts only in declaration order, so
// moving a member breaks those calls.
struct Line
{
    qint64 id = 0;
    const char *type = "Milk Purchase";
    QDate date = day(5);
    QVariant vchNo = 1;
    QVariant shift = QStringLiteral("Morning");
    QVariant milkType = QStringLiteral("Buffalo");
    QVariant code = 12;
    QVariant name = QStringLiteral("Ram Lal");
    qint64 accountId = 7;
    // The defaults agree with each other, but none is computed: 4% of 10 litres is 0.4 kg FAT,
    // 8.5% is 0.85 kg SNF, and 10 x 40 is 400. A test that sets qty alone leaves the rest as they
    // stand.
    double qty = 10, fat = 4, clr = 28, snf = 8.5, fatKg = 0.4, snfKg = 0.85, rate = 40,
           amount = 400;
    double fatRate = 5, snfRate = 2, fatAmt = 300, snfAmt = 100;
};

inline void addLine(const platform::Database &db, const Line &l)
{
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, \"Date\", VchNo, "
                              "AccountID, AccountName, PartyCode, Shift, milktype) VALUES "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {l.id, QLatin1String(l.type), l.date.toString(Qt::ISODate), l.vchNo, l.accountId,
                l.name, l.code, l.shift, l.milkType});
    db.execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, TransactionType, \"Date\", "
                              "VchNo, AccountID, AccountName, PartyCode, Shift, milktype, Qty, "
                              "FatPercentage, CLRPercentage, SNFPercentage, FatKG, SNFKg, "
                              "MilkRate, Subtotal, FatRate, SNFRate, FATAmt, SNFAmt) VALUES "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {l.id,
                QLatin1String(l.type),
                l.date.toString(Qt::ISODate),
                l.vchNo,
                l.accountId,
                l.name,
                l.code,
                l.shift,
                l.milkType,
                l.qty,
                l.fat,
                l.clr,
                l.snf,
                l.fatKg,
                l.snfKg,
                l.rate,
                l.amount,
                l.fatRate,
                l.snfRate,
                l.fatAmt,
                l.snfAmt});
}

// The one name serves as both AccountName and PrintName, and the opening balance is 0.
inline void addFarmer(const platform::Database &db, qint64 id, double code, const QString &name,
                      const QString &mobile = {})
{
    db.execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, PrintName, "
                              "Mobile, OPBal) VALUES (?, ?, ?, ?, ?, 0)"),
               {id, code, name, name, mobile});
}

} // namespace registertest
