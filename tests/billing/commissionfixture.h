/*
 * Prepares a signed-in company whose farmers, milk and commission rate are chosen by the test. The
 * constructor opens the company and empties Account, after which tests add farmers and their milk
 * and look at the stored rows by voucher id. A test should look at opened before it uses anything
 * else, because a failed opening ends the constructor early, with nobody signed in and Account not
 * emptied.
 */
#pragma once

#include "support/programfolder.h"

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

// A fresh company with farmers, milk lines and commission rows put in by
// hand, for the commission tests.
class CommissionFixture
{
public:
    CommissionFixture()
    {
        folder = std::make_unique<testsupport::ProgramFolder>();
        opened = folder->openCompany();
        if (!opened)
            return;
        folder->session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        db().execute(QStringLiteral("DELETE FROM Account"));
    }

    bool opened = false;
    std::unique_ptr<testsupport::ProgramFolder> folder;

    const platform::Database &db() const { return folder->session().company(); }

    // A Null name or mobile is put in as Null.
    void addFarmer(qint64 id, const QVariant &code, const QVariant &name,
                   const QVariant &mobile = QString()) const
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, "
                                    "Mobile, OPBal) VALUES (?, ?, ?, ?, 0)"),
                     {id, code, name, mobile});
    }

    // Fills just the columns listed here; rate, fat and amount are not set, so an entry is known
    // by its day, type, shift and litres.
    void addMilk(qint64 voucherId, qint64 accountId, const QDate &date, double litres,
                 const QString &type = QStringLiteral("Milk Purchase"),
                 const QString &shift = QStringLiteral("Morning"),
                 const QString &milkType = QStringLiteral("Buffalo")) const
    {
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, \"Date\", "
                                    "AccountID) VALUES (?, ?, ?, ?)"),
                     {voucherId, type, date.toString(Qt::ISODate), accountId});
        db().execute(
            QStringLiteral("INSERT INTO Transaction1 (VoucherID, \"Date\", "
                           "TransactionType, AccountID, Qty, Shift, milktype) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?)"),
            {voucherId, date.toString(Qt::ISODate), type, accountId, litres, shift, milkType});
    }

    // There is no WHERE, so each row of Options gets the rate. A Null can be passed as well.
    void setRate(const QVariant &rate) const
    {
        db().execute(QStringLiteral("UPDATE Options SET ON3 = ?"), {rate});
    }

    // A table name cannot be bound as a value, so it is joined into the SQL. A name that needs
    // quotes, such as Transaction, must be passed with them.
    qint64 count(const QString &table, qint64 voucherId) const
    {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM ") + table +
                        QStringLiteral(" WHERE VoucherID = ?"),
                    {voucherId})
            .toLongLong();
    }
};
