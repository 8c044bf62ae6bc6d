/*
 * Inserts accounts, vouchers and milk lines with plain SQL for the ledger tests, past the checks
 * of the program's own routines. milk builds on post, so a milk purchase has a Voucher row, a Tran
 * row and a Transaction1 row under one id.
 */
#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Accounts, postings and milk lines written straight, so that a test can
// store Nulls and amounts no screen writes.
namespace ledgerstest {

inline QDate day(int d, int m = 3)
{
    return QDate(2025, m, d);
}

// The names follow from the id, so tests can predict them: id 4 gives "Farmer 4" and "print 4". An
// empty mobile is stored as Null.
inline void farmer(const platform::Database &db, qint64 id, const QVariant &code,
                   const QVariant &opBal, const QString &mobile = {})
{
    db.execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, PrintName, "
                              "Mobile, OPBal, City) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {id, code, QStringLiteral("Farmer %1").arg(id), QStringLiteral("print %1").arg(id),
                mobile.isEmpty() ? QVariant() : QVariant(mobile), opBal, QStringLiteral("Alpur")});
}

// Writes one side only, with no balancing posting. The voucher id serves as VchNo too.
inline void post(const platform::Database &db, qint64 voucherId, qint64 accountId, const char *type,
                 const char *side, const QVariant &amount, const QDate &date)
{
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, \"Date\", "
                              "AccountID, VchNo) VALUES (?, ?, ?, ?, ?)"),
               {voucherId, QLatin1String(type), date.toString(Qt::ISODate), accountId, voucherId});
    db.execute(QStringLiteral("INSERT INTO \"Tran\" (VoucherID, \"Date\", TranType, AccountID, DC, "
                              "Amount) VALUES (?, ?, ?, ?, ?, ?)"),
               {voucherId, date.toString(Qt::ISODate), QLatin1String(type), accountId,
                QLatin1String(side), amount});
}

// A milk purchase: the posting and its milk line.
inline void milk(const platform::Database &db, qint64 voucherId, qint64 accountId, double qty,
                 double fatKg, double snf, double fatRate, double amount, const QDate &date,
                 const char *type = "Milk Purchase")
{
    // A sale puts the farmer in debt; other types are credited to him.
    post(db, voucherId, accountId, type, std::string_view(type) == "Milk Sale" ? "D" : "C", amount,
         date);
    // The fat percentage is worked out from the weight: 0.6 kg in 10 litres gives 6. A quantity of
    // zero stores 0.0 instead of dividing by it.
    db.execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, TransactionType, \"Date\", "
                              "VchNo, AccountID, Qty, FatPercentage, SNFPercentage, FatKG, "
                              "FatRate, Subtotal, Shift, milktype) VALUES "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Morning', 'Buffalo')"),
               {voucherId, QLatin1String(type), date.toString(Qt::ISODate), voucherId, accountId,
                qty, qty ? 100 * fatKg / qty : 0.0, snf, fatKg, fatRate, amount});
}

} // namespace ledgerstest
