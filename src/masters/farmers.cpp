#include "farmers.h"

#include "data/farmersms.h"
#include "data/lookups.h"
#include "data/sms.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

namespace masters {

using platform::Database;
using platform::DbError;

namespace {

const QString FarmerEntryTax = QStringLiteral("Farmer Entry");
const QString SmsSettingTax = QStringLiteral("SMS Setting");

// The rates and CLR readings: empty when Null or 0.
QString rateTextOf(const platform::RecordSet &rs, const char *column)
{
    const QVariant value = rs.value(QString::fromLatin1(column));
    return value.isNull() || value.toDouble() == 0 ? QString() : platform::textOf(value);
}

QString basisOf(const platform::RecordSet &rs, const char *column)
{
    return rs.text(QString::fromLatin1(column)) == QLatin1String("Ltr") ? QStringLiteral("Ltr")
                                                                        : QStringLiteral("Fat");
}

// The written columns in their order, and their values.
const QString WrittenColumns = QStringLiteral(
    "AccountName, PartyCode, PrintName, OPBal, Mobile, OM1, ON1, OT1, ON2, OT2, ON3, ON4, "
    "Address, City, ON5, OT5, OT11, OT12, OT13, OT14, OT15, OT16, Batti");
constexpr int WrittenCount = 23;

// An empty box stores the empty text, never Null.
QString textValue(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QVariantList writtenValues(const FarmerEntry &e)
{
    return {textValue(e.accountName),
            numbers::valOf(e.partyCode),
            textValue(e.printName),
            numbers::valOf(e.opBal),
            textValue(e.mobile),
            textValue(e.photo),
            numbers::valOf(e.bmRate),
            textValue(e.perBM),
            numbers::valOf(e.cmRate),
            textValue(e.perCM),
            numbers::valOf(e.bmClr),
            numbers::valOf(e.cmClr),
            textValue(e.address),
            textValue(e.city),
            numbers::valOf(e.age),
            textValue(e.gender),
            textValue(e.caste),
            textValue(e.bankName),
            textValue(e.accountNo),
            textValue(e.ifscCode),
            textValue(e.micrCode),
            textValue(e.idCardNo),
            0};
}

void insertRow(const Database &db, qint64 accountId, const FarmerEntry &entry)
{
    QVariantList values = writtenValues(entry);
    values.prepend(accountId);
    db.execute(QStringLiteral("INSERT INTO Account (AccountID, ") + WrittenColumns +
                   QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(WrittenCount) +
                   QStringLiteral(")"),
               values);
}

bool updateRow(const Database &db, qint64 accountId, const FarmerEntry &entry)
{
    QString assignments = WrittenColumns;
    assignments.replace(QStringLiteral(", "), QStringLiteral(" = ?, "));
    QVariantList values = writtenValues(entry);
    values.append(accountId);
    return db.execute(QStringLiteral("UPDATE Account SET ") + assignments +
                          QStringLiteral(" = ? WHERE AccountID = ?"),
                      values) > 0;
}

SaveResult refused(const QString &message, FarmerBox focus)
{
    return {false, 0, message, focus};
}

} // namespace

double NextPartyCode(const Database &db)
{
    const QVariant largest = db.scalar(QStringLiteral("SELECT MAX(PartyCode) FROM Account"));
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
    e.accountName = rs.text(u"AccountName");
    e.partyCode = rs.text(u"PartyCode");
    e.printName = rs.text(u"PrintName");
    e.opBal = rs.text(u"OPBal");
    e.mobile = rs.text(u"Mobile");
    e.photo = rs.text(u"OM1");
    e.bmRate = rateTextOf(rs, "ON1");
    e.cmRate = rateTextOf(rs, "ON2");
    e.bmClr = rateTextOf(rs, "ON3");
    e.cmClr = rateTextOf(rs, "ON4");
    e.perBM = basisOf(rs, "OT1");
    e.perCM = basisOf(rs, "OT2");
    e.address = rs.text(u"Address");
    e.city = rs.text(u"City");
    e.age = rs.text(u"ON5");
    e.gender = rs.text(u"OT5");
    e.caste = rs.text(u"OT11");
    e.bankName = rs.text(u"OT12");
    e.accountNo = rs.text(u"OT13");
    e.ifscCode = rs.text(u"OT14");
    e.micrCode = rs.text(u"OT15");
    e.idCardNo = rs.text(u"OT16");
    return e;
}

std::optional<QString> CodeOwner(const Database &db, double partyCode, qint64 exceptId)
{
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
    const double code = numbers::valOf(entry.partyCode);
    if (entry.partyCode.isEmpty() || code == 0)
        return refused(QStringLiteral("Party Code Can not be empty or zero"), FarmerBox::PartyCode);

    platform::WriteTransaction tx(db);
    const qint64 exceptId = entry.stored ? entry.accountId : 0;
    if (const std::optional<QString> owner = CodeOwner(db, code, exceptId)) {
        const QString prefix = entry.stored ? QStringLiteral("Party Code is also assigned to : ")
                                            : QStringLiteral("Party Code has been already "
                                                             "assigned to : ");
        return refused(prefix + *owner, FarmerBox::PartyCode);
    }
    qint64 id = entry.accountId;
    if (!entry.stored) {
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
    if (FarmerInUse(db, accountId))
        return DeleteOutcome::InUse;
    if (db.execute(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {accountId}) == 0)
        return DeleteOutcome::Missing;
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
    if (gateway.isEmpty() || gateway.value(0).toString().isEmpty())
        return result;
    const QString mobile =
        modVoucherModify::AccountField(db, accountId, QStringLiteral("Mobile")).toString();
    const QVariant model =
        db.scalar(QStringLiteral("SELECT OM1 FROM VatJournal WHERE ON2 = 1 AND Tax = ? "
                                 "ORDER BY ON1 DESC, VatID"),
                  {FarmerEntryTax});
    QString text;
    if (!model.toString().isEmpty()) {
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
