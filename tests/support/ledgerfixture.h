/*
 * Gives a test an open company database in a temporary folder and short calls that insert the rows
 * its calculations read. Each writer runs one SQL statement with bound values on the session's
 * company connection, so a row is there for the next read. The writers do not look at each other's
 * rows: a test picks the ids itself and keeps them matching between accounts, groups, vouchers and
 * items.
 */
#pragma once

#include "data/dbmodule.h"
#include "support/programfolder.h"

#include <QDate>
#include <QVariant>

#include <optional>

// Computed values are compared as optionals in tables of cases.
Q_DECLARE_METATYPE(std::optional<double>)

// A fresh company file, open as the company connection, with writers for the
// rows the computed values read. Dates go in as stored: ISO days. Tests
// hold a ScriptedDesktop beside it, so that a box nobody expected fails.
class CompanyFixture
{
public:
    CompanyFixture() { m_folder.openCompany(); }

    const platform::Database &db() const { return m_folder.session().company(); }
    data::Session &session() const { return m_folder.session(); }
    testsupport::ProgramFolder &folder() { return m_folder; }

    // The remaining columns are derived from the id so that accounts can be told apart: id 7
    // without a name becomes "Farmer 7" with party code 107, print name "print 7" and mobile
    // "987657". A given name replaces just the account name.
    void account(qint64 id, const QVariant &opBal, const QVariant &group = {},
                 const QString &name = {})
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, OPBal, AccountsGroupID, "
                                    "AccountName, PartyCode, PrintName, Mobile) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {id, opBal, group, name.isEmpty() ? QStringLiteral("Farmer %1").arg(id) : name,
                      id + 100, QStringLiteral("print %1").arg(id),
                      QStringLiteral("98765%1").arg(id)});
    }

    // Amount is a QVariant, so a test can pass an empty value as well as a number. A voucher id
    // left out is stored as 0.
    void tran(qint64 accountId, const QString &dc, const QVariant &amount, const QDate &date,
              qint64 voucherId = 0, const QString &tranType = QStringLiteral("Payment"))
    {
        db().execute(QStringLiteral("INSERT INTO \"Tran\" (AccountID, DC, Amount, \"Date\", "
                                    "VoucherID, TranType) VALUES (?, ?, ?, ?, ?, ?)"),
                     {accountId, dc, amount, date.toString(Qt::ISODate), voucherId, tranType});
    }

    void voucher(qint64 id, const QDate &date, const QVariant &ot16 = {})
    {
        // ISO text sorts in date order, so stored days can be compared as strings.
        db().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, \"Date\", OT16) VALUES (?, ?, ?)"),
            {id, date.toString(Qt::ISODate), ot16});
    }

    void group(qint64 id, qint64 under)
    {
        db().execute(QStringLiteral(
                         "INSERT INTO AccountsGroup (AccountsGroupID, UnderGroupID) VALUES (?, ?)"),
                     {id, under});
    }

    // The opening value defaults to 0.0, not to an empty QVariant as the optional arguments of
    // account() and voucher() do.
    void item(qint64 id, const QString &name, const QVariant &opStock,
              const QVariant &opStockValue = 0.0)
    {
        db().execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, OpStock, OpStockValue) "
                                    "VALUES (?, ?, ?, ?)"),
                     {id, name, opStock, opStockValue});
    }

    void line(qint64 itemId, const QString &type, const QVariant &qty, const QDate &date)
    {
        // Transaction is an SQL keyword, so the table name has to stay in quotes.
        db().execute(QStringLiteral("INSERT INTO \"Transaction\" (ItemID, TransactionType, Qty, "
                                    "\"Date\") VALUES (?, ?, ?, ?)"),
                     {itemId, type, qty, date.toString(Qt::ISODate)});
    }

    void valuation(const QString &how)
    {
        // Without a WHERE clause this sets every Options row, and it changes nothing when the
        // table has none.
        db().execute(QStringLiteral("UPDATE Options SET ClosingStockValuation = ?"), {how});
    }

private:
    // Destroying the fixture destroys this folder, which closes the session and removes the files,
    // so references from db() and session() must not outlive it.
    testsupport::ProgramFolder m_folder;
};
