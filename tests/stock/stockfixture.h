#pragma once

#include "data/vouchers.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Items and item lines as the item entry screens store them: a Voucher
// header, one Transaction line and one Tran posting under one VoucherID.
// A Null shift, code, name or item is stored as Null, as an old file may
// hold it.
namespace stockfixture {

inline QDate day(int d, int m = 3)
{
    return QDate(2025, m, d);
}

inline void addItem(const platform::Database &db, qint64 id, const QString &name,
                    const QVariant &opStock = 0, double salePrice = 0)
{
    db.execute(QStringLiteral(
                   "INSERT INTO Items (ItemID, ItemName, SalePrice, OpStock) VALUES (?, ?, ?, ?)"),
               {id, name, salePrice, opStock});
}

struct Line
{
    qint64 id = 0;
    const char *type = "Sale";
    QDate date = day(5);
    QVariant shift = QStringLiteral("Morning");
    QVariant code = 5;
    QVariant name = QStringLiteral("Ram Lal");
    QVariant item = QStringLiteral("Cattle Feed");
    qint64 itemId = 1;
    double qty = 2;
    double price = 150;
    QVariant remarks = QStringLiteral("");
    qint64 vchNo = 0; // 0: the id
    qint64 accountId = 7;
};

inline void addLine(const platform::Database &db, const Line &l)
{
    const bool sale = QLatin1String(l.type) == QLatin1String("Sale");
    const qint64 vchNo = l.vchNo ? l.vchNo : l.id;
    vouchers::Header header;
    header.voucherId = l.id;
    header.transactionType = QLatin1String(l.type);
    header.vchNo = vchNo;
    header.date = l.date;
    header.accountId = l.accountId;
    header.accountName = l.name.toString();
    header.partyCode = l.code;
    header.shift = l.shift.toString();
    vouchers::WriteHeader(db, header);
    db.execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, Date, Shift, VchNo, "
                              "PartyCode, TransactionType, AccountID, AccountName, ItemID, "
                              "ItemName, ShortNarration, Qty, Price, Subtotal) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {l.id, l.date.toString(Qt::ISODate), l.shift, vchNo, l.code, QLatin1String(l.type),
                l.accountId, l.name, l.itemId, l.item, l.remarks, l.qty, l.price, l.qty * l.price});
    vouchers::Post(db, {l.id, l.date, QLatin1String(l.type), l.accountId, l.name.toString(),
                        l.qty * l.price, sale ? vouchers::Side::Debit : vouchers::Side::Credit,
                        QVariant(), l.code});
}

} // namespace stockfixture
