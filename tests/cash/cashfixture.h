#pragma once

#include "cash/cashkinds.h"
#include "cash/cashvoucher.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QDate>
#include <QString>
#include <QTest>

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

// The company's own row, with the letterhead the slips print.
inline void setCompany(const platform::Database &db)
{
    db.execute(QStringLiteral("DELETE FROM Company"));
    db.execute(QStringLiteral(
        "INSERT INTO Company (CompanyName, Address, City, phone, Mobile, DealsIn) VALUES "
        "('Shree & Sons Dairy', 'Main Road', 'Rampur', '0121-2345', '9811111111', "
        "'Milk & Milk Products')"));
}

// The SMS gateway's three parts, the first one up to the mobile number.
inline void setGateway(const platform::Database &db, const QString &part1)
{
    db.execute(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, OM2, OM3) "
                              "VALUES (1, 'SMS Setting', ?, '&text=', '&route=2')"),
               {part1});
}

// A template of a screen key; ids from 2 on.
inline void addTemplate(const platform::Database &db, qint64 id, const QString &key,
                        const QString &text, bool enabled = true, bool isDefault = true)
{
    db.execute(
        QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, ON1, ON2) VALUES (?, ?, ?, ?, ?)"),
        {id, key, text, isDefault ? 1 : 0, enabled ? 1 : 0});
}

// Types into the box with the focus and presses Enter, as the clerk does.
inline void enterTyped(const QString &typed)
{
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace cashfixture
