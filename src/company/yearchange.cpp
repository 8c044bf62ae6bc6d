#include "yearchange.h"

#include "data/balances.h"
#include "data/companycheck.h"
#include "data/dbmodule.h"
#include "data/entrytypes.h"
#include "data/profit.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"
#include "startup/moddatabaseupdate.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cmath>

using platform::Database;
using platform::DbError;

namespace company {

namespace {

// An opening balance as the new year stores it: the amount to two decimals,
// negative on the credit side, and its side.
struct Opening
{
    double opBal = 0;
    QString side;
};

Opening openingOf(double balance, bool creditWhenZero = false)
{
    const bool credit = balance < 0 || (balance == 0 && creditWhenZero);
    const double amount = numbers::roundHalfEven(std::abs(balance), 2);
    return {credit ? -amount : amount, credit ? QStringLiteral("C") : QStringLiteral("D")};
}

// What the old year leaves to the new one: the opening balance of every
// account whose balance is carried, read before anything is made.
struct Carried
{
    QHash<qint64, Opening> openings;
};

// A balance is the last day's, counting every entry of the file.
const QDate AllDates(9999, 12, 30);

Carried closingBalances(const Database &old, const QDate &newYearStart)
{
    QList<qint64> ids;
    const platform::RecordSet accounts =
        old.query(QStringLiteral("SELECT AccountID FROM Account ORDER BY AccountName"));
    for (const QVariantList &row : accounts.rows())
        ids << row.at(0).toLongLong();
    const QHash<qint64, numbers::ExactSum> balances =
        data::AccountBalancesOnEach(old, ids, AllDates);
    const auto balanceOf = [&balances](qint64 id) {
        const auto it = balances.constFind(id);
        if (it == balances.cend())
            throw DbError(
                platform::dberr::Generic,
                QStringLiteral("The closing balance of account %1 could not be read.").arg(id));
        return *it;
    };
    const std::optional<double> profit = modVoucherModify::NetProfitOn(old, newYearStart);
    if (!profit)
        throw DbError(platform::dberr::Generic,
                      QStringLiteral("The profit of the year could not be computed."));
    const double p = *profit;
    const QList<qint64> counted = data::ProfitAccountIds(old);

    Carried carried;
    // Every account the profit does not count keeps its closing balance,
    // an account without a group (every farmer) too; those the profit
    // counts start again at zero.
    for (qint64 id : std::as_const(ids))
        if (!counted.contains(id))
            carried.openings.insert(id, openingOf(balanceOf(id).rounded()));

    const platform::RecordSet partners =
        old.query(QStringLiteral("SELECT AccountID, HalfYearlyDR FROM Account WHERE "
                                 "AccountsGroupID = 1 ORDER BY AccountName"));
    if (!partners.isEmpty()) {
        // A partner without a share counts 0; shares that do not make 100
        // split the profit equally.
        double shares = 0;
        for (const QVariantList &row : partners.rows())
            shares += row.at(1).toDouble();
        const double n = double(partners.recordCount());
        for (const QVariantList &row : partners.rows()) {
            const qint64 id = row.at(0).toLongLong();
            const double share = shares == 100 ? p * row.at(1).toDouble() / 100 : p / n;
            carried.openings.insert(
                id, openingOf((balanceOf(id) - numbers::ExactSum::of(share)).rounded()));
        }
    } else if (balances.contains(3)) {
        // Account 3 takes the profit on top of its own balance, unless the
        // profit already counts that balance.
        carried.openings.insert(
            3, counted.contains(3)
                   ? openingOf(-p, p >= 0)
                   : openingOf((balanceOf(3) - numbers::ExactSum::of(p)).rounded()));
    }
    return carried;
}

QStringList columnsOf(const Database &db, const QString &schema, const QString &table)
{
    QStringList names;
    const platform::RecordSet columns =
        db.query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, schema});
    for (const QVariantList &row : columns.rows())
        names << row.at(0).toString();
    return names;
}

// The old file's rows of the table into the new file's (emptied first), by
// column name: a column only one of the two files has is passed by.
void copyRows(const Database &db, const QString &table, bool emptyTextIsNull = false)
{
    const QStringList theirs = columnsOf(db, QStringLiteral("old"), table);
    if (theirs.isEmpty())
        throw DbError(platform::dberr::MissingTable,
                      QStringLiteral("The old year's file has no table '%1'.").arg(table));
    QStringList names;
    QStringList values;
    for (const QString &column : columnsOf(db, QStringLiteral("main"), table)) {
        if (!theirs.contains(column, Qt::CaseInsensitive))
            continue;
        const QString quoted = Database::quoted(column);
        names << quoted;
        values << (emptyTextIsNull ? QStringLiteral("NULLIF(%1, '')").arg(quoted) : quoted);
    }
    const QString quotedTable = Database::quoted(table);
    db.execute(QStringLiteral("DELETE FROM main.%1").arg(quotedTable));
    db.execute(
        QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM old.%1 ORDER BY rowid")
            .arg(quotedTable, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
}

void copyCompanyRow(const Database &db, const QString &oldFolder)
{
    const QStringList theirs = columnsOf(db, QStringLiteral("old"), QStringLiteral("Company"));
    QStringList names;
    for (const QString &column : columnsOf(db, QStringLiteral("main"), QStringLiteral("Company")))
        if (theirs.contains(column, Qt::CaseInsensitive))
            names << Database::quoted(column);
    const QString list = names.join(QStringLiteral(", "));
    if (db.execute(QStringLiteral("INSERT INTO main.Company (%1) SELECT %1 FROM old.Company "
                                  "ORDER BY rowid LIMIT 1")
                       .arg(list)) == 0)
        throw DbError(3021, QStringLiteral("No current record."));
    db.execute(QStringLiteral("UPDATE main.Company SET OM1 = ?, ON1 = 1 WHERE rowid = ?"),
               {QDir::toNativeSeparators(oldFolder), db.lastInsertRowId()});
}

// The carry-forward itself, on the new file with the old one attached as
// "old", in one transaction.
void carryForward(const Database &db, const YearChange &change, const Carried &carried)
{
    platform::WriteTransaction tx(db);
    copyCompanyRow(db, change.oldFolder);
    db.execute(QStringLiteral("DELETE FROM FinancialYear"));
    db.execute(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
               {change.startDate.toString(Qt::ISODate), change.endDate.toString(Qt::ISODate)});
    // The settings, the users and their rights and the trade types are the
    // old year's, not the template's.
    for (const char *table :
         {"Account", "AccountsGroup", "VoucherNumbering", "MilkRates", "VatJournal", "Options",
          "Users", "Position", "UserProfile", "SaleType", "PurchaseType"})
        copyRows(db, QLatin1String(table));
    // An item's empty text takes the new row's default.
    copyRows(db, QStringLiteral("Items"), true);
    db.execute(QStringLiteral("UPDATE Account SET OPBal = 0, OpBal1 = 0"));
    platform::Statement opening =
        db.prepare(QStringLiteral("UPDATE Account SET OPBal = ?, DC = ?, OpBal1 = 0, DC1 = 'D' "
                                  "WHERE AccountID = ?"));
    for (auto it = carried.openings.cbegin(); it != carried.openings.cend(); ++it)
        opening.execute({it->opBal, it->side, it.key()});
    tx.commit();
}

// In a centre that posts milk by its bill, milk poured since the last bill
// run is in no balance yet, and the new year carries balances only: the
// refusal that names what waits, or nothing when no milk waits.
std::optional<QString> unbilledMilk(const data::Session &session)
{
    if (session.options().postsAtEntry())
        return std::nullopt;
    const platform::RecordSet waiting = session.company().query(
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT AccountID), MIN(\"Date\") FROM "
                       "Transaction1 WHERE TransactionType = ? AND OT16 = 'N'"),
        {entrytypes::word(entrytypes::Type::MilkPurchase)});
    const qint64 entries = waiting.value(0).toLongLong();
    if (entries == 0)
        return std::nullopt;
    const qint64 farmers = waiting.value(1).toLongLong();
    const QDate from = QDate::fromString(waiting.value(2).toString().left(10), Qt::ISODate);
    return QStringLiteral("%1 milk %2 of %3 %4 from %5 wait for their farmer bill, and the new "
                          "year would not carry them. Make the farmer bills first, then change "
                          "the financial year.")
        .arg(entries)
        .arg(entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
        .arg(farmers)
        .arg(farmers == 1 ? QStringLiteral("farmer") : QStringLiteral("farmers"))
        .arg(from.toString(QStringLiteral("dd-MM-yyyy")));
}

QString dataFolderSetting()
{
    if (!dbModule::OpenCompanyListDb())
        throw CreationError(platform::dberr::NotOpen,
                            QStringLiteral("The company register is not open."));
    const QVariant stored =
        dbModule::OpenCompanyListRecordset(QStringLiteral("Select DefaultPath From Path")).value(0);
    if (stored.isNull() || !stored.isValid())
        throw CreationError(94, QStringLiteral("Invalid use of Null"));
    if (stored.toString().isEmpty())
        throw CreationError(76, QStringLiteral("Path not found"));
    return stored.toString();
}

} // namespace

std::optional<Created> ChangeFinancialYear(data::Session &session, const YearChange &change)
{
    if (change.oldFolder.isEmpty())
        throw CreationError(NoCompanyNumber,
                            QStringLiteral("No company was chosen. Choose the company in the "
                                           "company list and press Change Session."));
    CompanyDetails row;
    row.CompanyName = change.companyName;
    row.StartDate = change.startDate;
    row.EndDate = change.endDate;
    if (const QString refusal = YearOrderError(row); !refusal.isEmpty())
        throw CreationError(InvalidYearNumber, refusal);
    const QString setting = dataFolderSetting();
    // Checked before the file is opened for work, which already writes to it.
    try {
        data::RefuseDamagedCompanyFile(
            QDir(change.oldFolder).filePath(QLatin1String(dbModule::CompanyFileName)));
    } catch (const DbError &error) {
        throw CreationError(error.number(), error.description());
    }

    session.setCompanyFolder(change.oldFolder);
    Carried carried;
    std::optional<QString> waiting;
    try {
        if (!modDatabaseUpdate::ReopenAndUpgradeCompany(session))
            return std::nullopt;
        waiting = unbilledMilk(session);
        if (!waiting)
            carried = closingBalances(session.company(), change.startDate);
    } catch (const DbError &error) {
        throw CreationError(error.number(), error.description());
    }
    if (waiting)
        throw CreationError(UnbilledMilkNumber, *waiting);
    const QString oldFile = session.companyFilePath();
    return MakeCompany(row, false, setting, [&](const QString &file) {
        session.setNewYearFolder(QFileInfo(file).path());
        if (!session.openNewYear())
            throw DbError(platform::dberr::NotOpen, QStringLiteral("The new file did not open."));
        Database db = session.newYear();
        try {
            modDatabaseUpdate::UpgradeCompanyDatabase(db);
            ReachedStep(QStringLiteral("upgraded"));
            db.execute(QStringLiteral("ATTACH DATABASE ? AS old"), {oldFile});
            try {
                carryForward(db, change, carried);
            } catch (...) {
                db.execute(QStringLiteral("DETACH DATABASE old"));
                throw;
            }
            db.execute(QStringLiteral("DETACH DATABASE old"));
            ReachedStep(QStringLiteral("filled"));
        } catch (...) {
            session.closeNewYear();
            throw;
        }
        session.closeNewYear();
    });
}

} // namespace company
