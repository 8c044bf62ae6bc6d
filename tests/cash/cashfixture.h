#pragma once

#include "cash/cashvoucher.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

// The small company every cash test starts from: farmer Ramesh (code 101, owing
// the centre 100 at the opening), farmer Sita (code 102, owed 50), and the
// payment and receipt numbering modes the test gives.
namespace cashfixture {

inline constexpr qint64 Ramesh = 31;
inline constexpr qint64 Sita = 32;

inline void addFarmers(const platform::Database &db)
{
    db.execute(QStringLiteral(
        "INSERT INTO Account (AccountID, PartyCode, AccountName, PrintName, Mobile, OPBal) "
        "VALUES (31, 101, 'Ramesh Patil', 'Ramesh', '9800000001', 100), "
        "(32, 102, 'Sita & Sons', 'Sita', '9800000002', -50)"));
}

inline void setNumbering(const platform::Database &db, const QString &payment,
                         const QString &receipt)
{
    db.execute(QStringLiteral("UPDATE VoucherNumbering SET Payment = ?, Receipt = ?"),
               {payment, receipt});
}

inline cash::CashEntry entryFor(qint64 accountId, const QString &amount,
                                const QDate &date = QDate(2024, 5, 1))
{
    cash::CashEntry e;
    e.date = date;
    e.accountId = accountId;
    e.partyCode = accountId == Ramesh ? QStringLiteral("101") : QStringLiteral("102");
    e.accountName =
        accountId == Ramesh ? QStringLiteral("Ramesh Patil") : QStringLiteral("Sita & Sons");
    e.amount = amount;
    e.notes = QStringLiteral("cash");
    return e;
}

// The balance from the rows as they stand: opening + debits - credits.
inline double ledgerBalance(const platform::Database &db, qint64 accountId)
{
    return db
        .scalar(
            QStringLiteral("SELECT COALESCE((SELECT OPBal FROM Account WHERE AccountID = ?), 0) + "
                           "COALESCE((SELECT SUM(CASE DC WHEN 'D' THEN Amount ELSE -Amount END) "
                           "FROM Tran WHERE AccountID = ?), 0)"),
            {accountId, accountId})
        .toDouble();
}

} // namespace cashfixture
