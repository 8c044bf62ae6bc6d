/*
 * Puts rows straight into a newly opened company with SQL, so a bill test can start from ledger
 * and milk data whose values it chose itself. Farmers come first: a milk entry looks up its
 * farmer's code and name in Account while it is being written. Ledger rows stand alone and bring
 * no voucher with them. Everything goes through the session held by the fixture's program folder,
 * and tests read results back through scalar or through the separate company list database.
 */
#pragma once

#include "data/dbmodule.h"
#include "support/programfolder.h"

#include <QDate>
#include <QVariant>

// A fresh company for the bill tests, with writers for farmers, milk
// purchases waiting for their bill and ledger rows. Dates go in as stored:
// ISO days.
class BillFixture
{
public:
    // The template's own accounts make way for the farmers the tests name by
    // small ids.
    BillFixture()
    {
        // The company has to be open before db() is used, because db() reaches the database
        // through this folder's session.
        m_folder.openCompany();
        db().execute(QStringLiteral("DELETE FROM Account"));
    }

    const platform::Database &db() const { return m_folder.session().company(); }
    data::Session &session() const { return m_folder.session(); }
    QString programFolder() const { return m_folder.path(); }

    // Code, opening balance, mobile and print name are QVariants, so a test can store a number, a
    // text or no value at all in them.
    void farmer(qint64 id, const QVariant &code, const QString &name, const QVariant &opBal = 0.0,
                const QVariant &mobile = {}, const QVariant &printName = {})
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, "
                                    "OPBal, Mobile, PrintName) VALUES (?, ?, ?, ?, ?, ?)"),
                     {id, code, name, opBal, mobile, printName});
    }

    struct Milk
    {
        qint64 voucherId;
        qint64 accountId;
        QDate date;
        // The defaults agree with each other: 10 litres at 6.5 percent give 0.65 kg of fat, and 10
        // at rate 40 give 400. They are plain values, so a test that changes qty must set fatKg
        // and amount too.
        double qty = 10, fat = 6.5, fatKg = 0.65, clr = 27, snf = 8.9, rate = 40, amount = 400;
        QString shift = QStringLiteral("Morning");
        QString milkType = QStringLiteral("Buffalo");
        QString ot16 = QStringLiteral("N");
        QString type = QStringLiteral("Milk Purchase");
        QVariant vchNo = {};
    };

    // A milk entry: its Voucher row and its Transaction1 line.
    void milk(const Milk &m)
    {
        // A voucher number left out becomes the voucher id. The check is for an invalid QVariant,
        // so a given empty text is kept as it is.
        const QVariant vchNo = m.vchNo.isValid() ? m.vchNo : QVariant(m.voucherId);
        const QString day = m.date.toString(Qt::ISODate);
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                    "\"Date\", AccountID, Shift, milktype, OT16) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {m.voucherId, m.type, vchNo, day, m.accountId, m.shift, m.milkType, m.ot16});
        // The account id is bound three times: once for its own column and once for each lookup.
        // If the farmer is not in Account yet, the lookups give Null for code and name.
        db().execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, VchNo, \"Date\", Shift, "
                                    "milktype, TransactionType, AccountID, PartyCode, "
                                    "AccountName, Qty, FatPercentage, FatKG, CLRPercentage, "
                                    "SNFPercentage, MilkRate, Subtotal, OT16) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, "
                                    "(SELECT PartyCode FROM Account WHERE AccountID = ?), "
                                    "(SELECT AccountName FROM Account WHERE AccountID = ?), "
                                    "?, ?, ?, ?, ?, ?, ?, ?)"),
                     {m.voucherId, vchNo, day, m.shift, m.milkType, m.type, m.accountId,
                      m.accountId, m.accountId, m.qty, m.fat, m.fatKg, m.clr, m.snf, m.rate,
                      m.amount, m.ot16});
    }

    void tran(qint64 voucherId, qint64 accountId, const QDate &date, const QString &type,
              const QString &dc, double amount, const QVariant &narration = {})
    {
        db().execute(
            QStringLiteral("INSERT INTO \"Tran\" (VoucherID, \"Date\", TranType, "
                           "AccountID, DC, Amount, ShortNarration) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {voucherId, date.toString(Qt::ISODate), type, accountId, dc, amount, narration});
    }

    void company(const QString &name)
    {
        // Old rows go first, so that the new name is the one row left in Company.
        db().execute(QStringLiteral("DELETE FROM Company"));
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES (?, ?)"),
                     {name, QStringLiteral("Alpur")});
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {}) const
    {
        return db().scalar(sql, values);
    }

    // The rows of Printing in Companies12.mdb, in the order written.
    platform::RecordSet printing() const
    {
        // This reads the company list database, not the one db() returns.
        return dbModule::CompanyListDatabase().query(
            QStringLiteral("SELECT * FROM Printing ORDER BY rowid"));
    }

private:
    testsupport::ProgramFolder m_folder;
};
