/*
 * Reads, checks, writes and deletes single farmer rows of Account and sends a new farmer's welcome
 * SMS. One column table drives both directions: LoadFarmer turns a stored row into box texts
 * through it, and SaveFarmer turns the texts back into bound values for an INSERT or UPDATE built
 * from the same table. Saving and deleting open their own write transaction, look for conflicts
 * inside it and return without a commit when refused. SendWelcomeSms works from the stored row by
 * id, so the farmer has to be saved before it is called.
 */
#include "farmers.h"

#include "data/farmersms.h"
#include "data/lookups.h"
#include "data/sms.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

#include <iterator>

namespace masters {

using platform::Database;
using platform::DbError;

namespace {

// Both texts are values of VatJournal.Tax: this one selects the message templates, the next one
// the gateway row.
const QString FarmerEntryTax = QStringLiteral("Farmer Entry");
const QString SmsSettingTax = QStringLiteral("SMS Setting");

// How a column of Account stands in a farmer's box: a text; a number shown
// as stored; a rate or CLR reading, empty when Null or 0; the basis of a
// rate, "Fat" unless "Ltr"; or a column no box shows, 0 on every save.
enum class Kind
{
    Text,
    Number,
    Rate,
    Basis,
    Cleared,
};

// Ties a database column to its box and its conversion, so an entry added to the table reaches
// loading, INSERT and UPDATE together.
struct Column
{
    const char *name;
    // Null for a column without a box; test it or the kind before following it.
    QString FarmerEntry::*field;
    Kind kind;
};

// The columns the screen reads and writes, in the order they are written.
constexpr Column Columns[] = {
    {"AccountName", &FarmerEntry::accountName, Kind::Text},
    {"PartyCode", &FarmerEntry::partyCode, Kind::Number},
    {"PrintName", &FarmerEntry::printName, Kind::Text},
    {"OPBal", &FarmerEntry::opBal, Kind::Number},
    {"Mobile", &FarmerEntry::mobile, Kind::Text},
    {"OM1", &FarmerEntry::photo, Kind::Text},
    {"ON1", &FarmerEntry::bmRate, Kind::Rate},
    {"OT1", &FarmerEntry::perBM, Kind::Basis},
    {"ON2", &FarmerEntry::cmRate, Kind::Rate},
    {"OT2", &FarmerEntry::perCM, Kind::Basis},
    {"ON3", &FarmerEntry::bmClr, Kind::Rate},
    {"ON4", &FarmerEntry::cmClr, Kind::Rate},
    {"Address", &FarmerEntry::address, Kind::Text},
    {"City", &FarmerEntry::city, Kind::Text},
    {"ON5", &FarmerEntry::age, Kind::Number},
    {"OT5", &FarmerEntry::gender, Kind::Text},
    {"OT11", &FarmerEntry::caste, Kind::Text},
    {"OT12", &FarmerEntry::bankName, Kind::Text},
    {"OT13", &FarmerEntry::accountNo, Kind::Text},
    {"OT14", &FarmerEntry::ifscCode, Kind::Text},
    {"OT15", &FarmerEntry::micrCode, Kind::Text},
    {"OT16", &FarmerEntry::idCardNo, Kind::Text},
    {"Batti", nullptr, Kind::Cleared},
};

QString shownText(const platform::RecordSet &rs, const Column &column)
{
    const QVariant value = rs.value(QString::fromLatin1(column.name));
    switch (column.kind) {
    case Kind::Rate:
        // Null and 0 both give an empty box, while a rate such as 6.5 is shown as its text.
        return value.isNull() || value.toDouble() == 0 ? QString() : platform::textOf(value);
    case Kind::Basis:
        // The comparison is exact, so an empty text or "ltr" shows "Fat" as well.
        return platform::textOf(value) == QLatin1String("Ltr") ? QStringLiteral("Ltr")
                                                               : QStringLiteral("Fat");
    case Kind::Text:
    case Kind::Number:
    case Kind::Cleared:
        break;
    }
    return platform::textOf(value);
}

// An empty box stores the empty text, never Null.
QVariant storedValue(const FarmerEntry &e, const Column &column)
{
    switch (column.kind) {
    case Kind::Number:
    case Kind::Rate:
        return numbers::valOf(e.*column.field);
    case Kind::Text:
    case Kind::Basis:
        // A QString that was never assigned is null, not merely empty, so it is swapped for a
        // literal that is empty but not null.
        return (e.*column.field).isNull() ? QStringLiteral("") : e.*column.field;
    case Kind::Cleared:
        break;
    }
    // Reached by Cleared columns without touching their field, which is null.
    return 0;
}

// The separator carries the SQL that belongs between two names, so one function serves both the
// INSERT list and the SET list.
QString writtenColumns(const QString &separator)
{
    QStringList names;
    for (const Column &column : Columns)
        names << QLatin1String(column.name);
    return names.join(separator);
}

// Placeholders are matched by position: the values must come in the same table order as the names
// from writtenColumns.
QVariantList writtenValues(const FarmerEntry &e)
{
    QVariantList values;
    for (const Column &column : Columns)
        values << storedValue(e, column);
    return values;
}

void insertRow(const Database &db, qint64 accountId, const FarmerEntry &entry)
{
    QVariantList values = writtenValues(entry);
    // AccountID leads the column list, so its value goes first. The 23 table entries and the id
    // make 24 placeholders.
    values.prepend(accountId);
    db.execute(QStringLiteral("INSERT INTO Account (AccountID, ") +
                   writtenColumns(QStringLiteral(", ")) + QStringLiteral(") VALUES (?") +
                   QStringLiteral(", ?").repeated(std::size(Columns)) + QStringLiteral(")"),
               values);
}

bool updateRow(const Database &db, qint64 accountId, const FarmerEntry &entry)
{
    QVariantList values = writtenValues(entry);
    // The id goes last because its placeholder stands in the WHERE clause, after those of the SET
    // list.
    values.append(accountId);
    // Joining with " = ?, " leaves the last name bare, and the closing text supplies its " = ?".
    // The result is false when no row has the id, which SaveFarmer uses to notice a deleted
    // farmer.
    return db.execute(QStringLiteral("UPDATE Account SET ") +
                          writtenColumns(QStringLiteral(" = ?, ")) +
                          QStringLiteral(" = ? WHERE AccountID = ?"),
                      values) > 0;
}

SaveResult refused(const QString &message, FarmerBox focus)
{
    return {false, 0, message, focus};
}

} // namespace

// Gives a proposal without reserving it: another save may take the code first, so SaveFarmer
// checks the code again.
double NextPartyCode(const Database &db)
{
    const QVariant largest = db.scalar(QStringLiteral("SELECT MAX(PartyCode) FROM Account"));
    // MAX yields Null for an empty table and also when no row holds a code.
    return largest.isNull() ? 1 : largest.toDouble() + 1;
}

std::optional<FarmerEntry> LoadFarmer(const Database &db, qint64 accountId)
{
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {accountId});
    if (rs.isEmpty())
        return std::nullopt;
    FarmerEntry e;
    e.stored = true;
    e.accountId = rs.value(QStringLiteral("AccountID")).toLongLong();
    // Batti has no box, and following its null member pointer would be undefined behaviour.
    for (const Column &column : Columns)
        if (column.field)
            e.*column.field = shownText(rs, column);
    return e;
}

std::optional<QString> CodeOwner(const Database &db, double partyCode, qint64 exceptId)
{
    // When several rows share the code, the order makes the answer stable: the lowest AccountID is
    // named.
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT AccountName FROM Account WHERE PartyCode = ? AND AccountID <> ? "
                       "ORDER BY AccountID LIMIT 1"),
        {partyCode, exceptId});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.value(0).toString();
}

SaveResult SaveFarmer(const Database &db, const FarmerEntry &entry)
{
    if (entry.accountName.isEmpty())
        return refused(QStringLiteral("Fill up Account Name"), FarmerBox::AccountName);
    if (entry.stored && entry.accountId == 0)
        return refused(QStringLiteral("No Account has been selected to update"),
                       FarmerBox::AccountName);
    // The code is judged as a number, so "0.0" is refused like "0", and "12.0" collides with a
    // stored 12.
    const double code = numbers::valOf(entry.partyCode);
    if (entry.partyCode.isEmpty() || code == 0)
        return refused(QStringLiteral("Party Code Can not be empty or zero"), FarmerBox::PartyCode);

    // Opened before the owner check, so that the check and the write belong to the same
    // transaction.
    platform::WriteTransaction tx(db);
    // A stored farmer may keep its own code; a new one has no row to leave out, and any id left in
    // the entry is ignored.
    const qint64 exceptId = entry.stored ? entry.accountId : 0;
    if (const std::optional<QString> owner = CodeOwner(db, code, exceptId)) {
        const QString prefix = entry.stored ? QStringLiteral("Party Code is also assigned to : ")
                                            : QStringLiteral("Party Code has been already "
                                                             "assigned to : ");
        return refused(prefix + *owner, FarmerBox::PartyCode);
    }
    qint64 id = entry.accountId;
    if (!entry.stored) {
        // The id is picked in the transaction that inserts it, not earlier when the screen was
        // filled.
        id = modVoucherModify::NextId(db, QStringLiteral("Account"), QStringLiteral("AccountID"))
                 .toLongLong();
        insertRow(db, id, entry);
    } else if (!updateRow(db, id, entry)) {
        // Deleted meanwhile on another screen: stored again under its own id.
        insertRow(db, id, entry);
    }
    tx.commit();
    return {true, id,
            entry.stored ? QStringLiteral("Account has been Saved Successfully")
                         : QStringLiteral("New Account has been Added."),
            FarmerBox::PartyCode};
}

bool FarmerInUse(const Database &db, qint64 accountId)
{
    // Fixed list of tables: the names are ours, the id is bound.
    static const char *const tables[] = {"Tran", "Voucher", "Transaction", "Transaction1",
                                         "Transaction2"};
    for (const char *table : tables) {
        // The name is quoted because Transaction is an SQL keyword. LIMIT 1 stops at the first
        // line found, as one is enough to refuse.
        const QVariant found =
            db.scalar(QStringLiteral("SELECT 1 FROM ") + Database::quoted(QLatin1String(table)) +
                          QStringLiteral(" WHERE AccountID = ? LIMIT 1"),
                      {accountId});
        if (found.isValid())
            return true;
    }
    return false;
}

DeleteOutcome DeleteFarmer(const Database &db, qint64 accountId)
{
    platform::WriteTransaction tx(db);
    // An answer the screen got earlier may be out of date, so the check is made here before the
    // row goes.
    if (FarmerInUse(db, accountId))
        return DeleteOutcome::InUse;
    if (db.execute(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {accountId}) == 0)
        return DeleteOutcome::Missing;
    // Logged only after a row was really removed and before the commit, so the deletion and its
    // log entry stand or fall together.
    vouchers::LogDeletion(db, accountId, QLatin1String(vouchers::DeletedAccount));
    tx.commit();
    return DeleteOutcome::Deleted;
}

WelcomeSms SendWelcomeSms(const Database &db, qint64 accountId, qint64 userId)
{
    WelcomeSms result;
    const platform::RecordSet gateway =
        db.query(QStringLiteral("SELECT OM1, OM2, OM3 FROM VatJournal WHERE Tax = ? LIMIT 1"),
                 {SmsSettingTax});
    // Without a gateway address the template is not even looked up, and the empty status tells the
    // caller that nothing was sent.
    if (gateway.isEmpty() || gateway.value(0).toString().isEmpty())
        return result;
    const QString mobile =
        modVoucherModify::AccountField(db, accountId, QStringLiteral("Mobile")).toString();
    // Among enabled templates the highest ON1 wins, and equal ones are settled by the lowest
    // VatID.
    const QVariant model =
        db.scalar(QStringLiteral("SELECT OM1 FROM VatJournal WHERE ON2 = 1 AND Tax = ? "
                                 "ORDER BY ON1 DESC, VatID"),
                  {FarmerEntryTax});
    QString text;
    if (!model.toString().isEmpty()) {
        // Only a failure to fill the template is handed back in the result; a DbError from the
        // queries above reaches the caller as an exception.
        try {
            text = data::ExpandFarmerSmsTemplate(db, model.toString(), accountId, userId);
        } catch (const DbError &error) {
            result.fillError = error;
            return result;
        }
    }
    const QString address =
        data::SmsGatewayAddress(gateway.value(0).toString(), mobile, gateway.value(1).toString(),
                                text, gateway.value(2).toString());
    if (address.isEmpty())
        return result;
    result.status =
        QStringLiteral("\r And SMS Status = ") + modVoucherModify::SubmitSms(address, mobile, text);
    return result;
}

} // namespace masters
