#include "milkentry.h"

#include "data/entrytypes.h"
#include "data/numbering.h"
#include "data/options.h"
#include "data/session.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace milk_purchase {

using platform::Database;
using platform::DbError;
using platform::RecordSet;
using rates::Box;

namespace {

const QString PostedFlag = QStringLiteral("Y");
const QString WaitingFlag = QStringLiteral("N");

QString milkPurchase()
{
    return entrytypes::word(entrytypes::Type::MilkPurchase);
}

// An empty box stores the empty text, never Null.
QString textValue(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The code box's number, or Null for an empty box.
QVariant codeValue(const QString &code)
{
    return code.trimmed().isEmpty() ? QVariant() : QVariant(numbers::valOf(code));
}

// The time of day as the entry rows keep it: 12-hour "hh:mm:ss AM/PM" with
// the English markers, whatever the operator's locale.
QString entryTimeText(const QTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("hh:mm:ss AP"));
}

// The posting flag of a save, read in its transaction: the entry is posted
// at once only when the setting is "N" or Null; every other value, the empty
// text included, leaves it waiting for its farmer bill.
QString postingFlag(const Database &db)
{
    return data::Options::read(db).requireRow().postsAtEntry() ? PostedFlag : WaitingFlag;
}

// The code in the entry must still name the entry's farmer, so that nothing
// is posted to an account other than the one whose code the entry stores.
bool farmerMatches(const Database &db, const MilkEntry &entry)
{
    if (entry.accountId <= 0)
        return false;
    const QVariant code = codeValue(entry.partyCode);
    if (code.isNull())
        return false;
    return db
        .scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ? AND PartyCode = ?"),
                {entry.accountId, code})
        .isValid();
}

void insertVoucher(const Database &db, qint64 id, const MilkEntry &e, const QString &time,
                   const QVariant &flag)
{
    vouchers::WriteHeader(db, {.voucherId = id,
                               .transactionType = e.transactionType,
                               .vchNo = numbers::valOf(e.vchNo),
                               .date = e.date,
                               .accountId = e.accountId,
                               .accountName = e.accountName,
                               .partyCode = codeValue(e.partyCode),
                               .printName = e.printName,
                               .mobile = e.mobile,
                               .counterAccount = vouchers::CounterAccount{},
                               .transport = time,
                               .shift = e.shift,
                               .milkType = e.milkType,
                               .postingFlag = flag});
}

void insertMilkLine(const Database &db, qint64 id, const MilkEntry &e, const QVariant &flag)
{
    const rates::EntryBoxes &b = e.boxes;
    QString columns = QStringLiteral(
        "VoucherID, \"Date\", VchNo, TransactionType, AccountID, PartyCode, AccountName, Qty, "
        "FatPercentage, CLRPercentage, MilkRate, SNFAddition, FatRate, SNFRate, SNFPercentage, "
        "SNFKg, SNFAmt, FatKG, FATAmt, Subtotal, Milk6Percentage, Shift, milktype, OT16");
    QVariantList values{
        id,          e.date.toString(Qt::ISODate), numbers::valOf(e.vchNo), e.transactionType,
        e.accountId, codeValue(e.partyCode),       textValue(e.accountName)};
    for (Box box : {Box::Qty, Box::FatPercentage, Box::CLRPercentage, Box::MilkRate,
                    Box::SNFAddition, Box::FatRate, Box::SNFRate, Box::SNFPercentage, Box::SNFKg,
                    Box::SNFAmt, Box::FATKg, Box::FatAmt, Box::Subtotal})
        values << numbers::valOf(b.text(box));
    values << numbers::valOf(e.milk6Percentage) << textValue(e.shift) << textValue(e.milkType)
           << flag;
    // Only the screen with the analyzer writes the added water; elsewhere
    // the column stays Null.
    if (e.addedWater) {
        columns += QStringLiteral(", OT1");
        values << textValue(*e.addedWater);
    }
    db.execute(QStringLiteral("INSERT INTO Transaction1 (") + columns +
                   QStringLiteral(") VALUES (?") +
                   QStringLiteral(", ?").repeated(values.size() - 1) + QStringLiteral(")"),
               values);
}

void insertPosting(const Database &db, qint64 id, const MilkEntry &e)
{
    const vouchers::Side side =
        e.posting == PostingRule::DebitAlways ? vouchers::Side::Debit : vouchers::Side::Credit;
    vouchers::Post(db, {id, e.date, e.transactionType, e.accountId, textValue(e.accountName),
                        numbers::valOf(e.boxes.text(Box::Subtotal)), side, QVariant()});
}

// Writes the entry's rows under the id: its voucher, its milk line and, when
// it is posted at once, its posting. The result takes the flag and time.
void writeEntry(const Database &db, qint64 id, const MilkEntry &stored, const QDateTime &now,
                SaveResult &result)
{
    // A sale is posted whatever the purchases' setting, and its rows keep no
    // flag (Null), so no farmer bill ever takes it.
    const bool sale = stored.posting == PostingRule::DebitAlways;
    result.postingFlag = sale ? PostedFlag : postingFlag(db);
    result.time = entryTimeText(now.time());
    const QVariant storedFlag = sale ? QVariant() : QVariant(result.postingFlag);
    insertVoucher(db, id, stored, result.time, storedFlag);
    insertMilkLine(db, id, stored, storedFlag);
    if (result.postingFlag == PostedFlag)
        insertPosting(db, id, stored);
}

SaveResult refused(SaveResult::Status status, const QString &billNo = {})
{
    SaveResult result;
    result.status = status;
    result.billNo = billNo;
    return result;
}

QString fixedTextOf(const QVariant &value, int decimals)
{
    return numbers::formatFixed(value.isNull() ? 0.0 : value.toDouble(), decimals);
}

// The entry's milk line: the farmer as the line names him, the figures of
// its boxes as stored, its shift, milk type and added water.
void readMilkLine(const RecordSet &t, MilkEntry &e)
{
    e.accountId = t.value(QStringLiteral("AccountID")).toLongLong();
    e.partyCode = t.text(QStringLiteral("PartyCode"));
    e.accountName = t.value(QStringLiteral("AccountName")).toString();
    static const std::pair<Box, const char *> figures[] = {
        {Box::Qty, "Qty"},
        {Box::FatPercentage, "FatPercentage"},
        {Box::CLRPercentage, "CLRPercentage"},
        {Box::MilkRate, "MilkRate"},
        {Box::SNFAddition, "SNFAddition"},
        {Box::FatRate, "FatRate"},
        {Box::SNFRate, "SNFRate"},
        {Box::SNFPercentage, "SNFPercentage"},
        {Box::SNFKg, "SNFKg"},
        {Box::SNFAmt, "SNFAmt"},
        {Box::FATKg, "FatKG"},
        {Box::FatAmt, "FATAmt"},
    };
    for (const auto &[box, column] : figures)
        e.boxes.setText(box, fixedTextOf(t.value(QString::fromLatin1(column)), 3));
    e.boxes.setText(Box::Subtotal, fixedTextOf(t.value(QStringLiteral("Subtotal")), 2));
    e.boxes.setText(Box::AccountID, QString::number(e.accountId));
    e.milk6Percentage = fixedTextOf(t.value(QStringLiteral("Milk6Percentage")), 2);
    e.shift = t.value(QStringLiteral("Shift")).toString();
    e.milkType = t.value(QStringLiteral("milktype")).toString();
    e.boxes.shift = e.shift;
    e.boxes.milkType = e.milkType;
    const QVariant water = t.value(QStringLiteral("OT1"));
    if (!water.isNull())
        e.addedWater = water.toString();
    e.boxes.clearFilled();
}

} // namespace

std::optional<PourFault> CheckPourValues(const rates::EntryBoxes &boxes)
{
    struct Typed
    {
        Box box;
        const char *caption;
    };
    static const Typed typed[] = {
        {Box::Qty, "Litres"},        {Box::FatPercentage, "FAT"},  {Box::SNFPercentage, "SNF"},
        {Box::CLRPercentage, "CLR"}, {Box::MilkRate, "Milk Rate"}, {Box::Subtotal, "Net Amount"},
    };
    for (const Typed &t : typed) {
        const QString text = boxes.text(t.box).trimmed();
        bool number = false;
        QLocale::c().toDouble(text, &number);
        if (!text.isEmpty() && (!number || text.startsWith(u'-')))
            return PourFault{t.box, QStringLiteral("%1 must be a number: \"%2\" is not.")
                                        .arg(QLatin1String(t.caption), text)};
    }
    if (boxes.value(Box::Qty) >= MaxPourLitres)
        return PourFault{Box::Qty, QStringLiteral("Litres of %1 cannot be one pour: please check "
                                                  "the quantity.")
                                       .arg(boxes.text(Box::Qty).trimmed())};
    if (boxes.value(Box::FatPercentage) > MaxFatPercentage)
        return PourFault{Box::FatPercentage,
                         QStringLiteral("FAT of %1 % cannot be milk's: please check the FAT.")
                             .arg(boxes.text(Box::FatPercentage).trimmed())};
    return std::nullopt;
}

void CompleteEntry(rates::EntryBoxes &boxes)
{
    if (boxes.value(Box::FATKg) == 0)
        boxes.setText(
            Box::FATKg,
            numbers::formatFixed(boxes.value(Box::Qty) * boxes.value(Box::FatPercentage) / 100, 3));
    if (boxes.value(Box::SNFKg) != 0)
        return;
    if (boxes.value(Box::SNFPercentage) == 0)
        boxes.setText(Box::SNFPercentage,
                      numbers::formatFixed(boxes.value(Box::CLRPercentage) / 4 +
                                               2 * boxes.value(Box::FatPercentage) / 10 +
                                               boxes.value(Box::SNFAddition),
                                           3));
    // The SNF is read back from its box, so a derived one enters rounded.
    boxes.setText(
        Box::SNFKg,
        numbers::formatFixed(boxes.value(Box::Qty) * boxes.value(Box::SNFPercentage) / 100, 3));
}

SaveResult SaveEntry(const Database &db, const MilkEntry &entry, SaveMode mode,
                     const QDateTime &now)
{
    // The import stores every row as a new entry, whatever id it carries.
    const bool update = mode == SaveMode::Screen && entry.voucherId > 0;

    // Taken before the first read, so that two screens saving at once can
    // never read the same largest id.
    platform::WriteTransaction tx(db);
    if (!farmerMatches(db, entry))
        return refused(SaveResult::Status::InvalidFarmer);

    MilkEntry stored = entry;
    qint64 id = 0;
    if (update) {
        if (const std::optional<QString> bill = BillHolding(db, entry.voucherId))
            return refused(SaveResult::Status::BillLocked, *bill);
        id = entry.voucherId;
        // An entry deleted from another screen is not brought back under
        // its old id (its deletion is already logged).
        if (vouchers::RemoveRows(db, id, {vouchers::LineTable::Transaction1}) == 0)
            return refused(SaveResult::Status::EntryMissing);
    } else {
        id = vouchers::NextVoucherId(db);
    }

    SaveResult result;
    result.voucherId = id;
    // The import stores each row under the sheet's own number.
    if (!update && mode == SaveMode::Screen) {
        result.renumberedTo =
            numbering::FreeNumberAtSave(db, QStringLiteral("MilkPurchase"), entry.transactionType,
                                        entry.vchNo, entry.date, entry.shift);
        if (result.renumberedTo)
            stored.vchNo = QString::number(*result.renumberedTo);
    }
    writeEntry(db, id, stored, now, result);
    tx.commit();
    return result;
}

std::optional<QString> BillHolding(const Database &db, qint64 voucherId)
{
    const RecordSet rs =
        db.query(QStringLiteral("SELECT VchNo FROM \"Transaction\" WHERE ON1 = ? AND "
                                "TransactionType = ? LIMIT 1"),
                 {voucherId, entrytypes::word(entrytypes::Type::Bill)});
    if (rs.isEmpty())
        return std::nullopt;
    return platform::textOf(rs.value(0));
}

std::optional<MilkEntry> LoadStoredEntry(const Database &db, qint64 voucherId)
{
    if (voucherId <= 0)
        return std::nullopt;
    const RecordSet v = db.query(
        QStringLiteral("SELECT VoucherID, TransactionType, \"Date\", VchNo, Transport FROM "
                       "Voucher WHERE VoucherID = ?"),
        {voucherId});
    if (v.isEmpty())
        return std::nullopt;
    const RecordSet t = db.query(
        QStringLiteral(
            "SELECT AccountID, PartyCode, AccountName, Qty, FatPercentage, CLRPercentage, "
            "MilkRate, SNFAddition, FatRate, SNFRate, SNFPercentage, SNFKg, SNFAmt, FatKG, "
            "FATAmt, Subtotal, Milk6Percentage, Shift, milktype, OT1 FROM Transaction1 WHERE "
            "VoucherID = ? LIMIT 1"),
        {voucherId});
    if (t.isEmpty())
        return std::nullopt;
    const qint64 accountId = t.value(QStringLiteral("AccountID")).toLongLong();
    const RecordSet a = db.query(
        QStringLiteral("SELECT OM1, PrintName, Mobile FROM Account WHERE AccountID = ? LIMIT 1"),
        {accountId});
    if (a.isEmpty())
        return std::nullopt;

    MilkEntry e;
    e.voucherId = voucherId;
    e.transactionType = v.value(QStringLiteral("TransactionType")).toString();
    e.date = QDate::fromString(v.value(QStringLiteral("Date")).toString().left(10), Qt::ISODate);
    e.vchNo = v.text(QStringLiteral("VchNo"));
    const QVariant transport = v.value(QStringLiteral("Transport"));
    if (!transport.isNull())
        e.entryTime = transport.toString();
    readMilkLine(t, e);
    e.photo = a.value(QStringLiteral("OM1")).toString();
    e.printName = a.value(QStringLiteral("PrintName")).toString();
    e.mobile = a.value(QStringLiteral("Mobile")).toString();
    return e;
}

NumberProposal NextEntryNumber(const Database &db, const QDate &date, const QString &shift,
                               const QString &transactionType)
{
    NumberProposal proposal;
    if (transactionType != milkPurchase() &&
        transactionType != entrytypes::word(entrytypes::Type::MilkSale))
        return proposal;
    const QString mode = numbering::ReadMode(db, QStringLiteral("MilkPurchase"));
    if (mode == QLatin1String(numbering::NotRequired)) {
        proposal.kind = NumberProposal::Kind::NotRequired;
        return proposal;
    }
    const QVariant next = numbering::NextVoucherNumber(db, mode, transactionType, date, shift);
    if (!next.isValid())
        return proposal;
    // A stored fractional number gives a whole one, a half going to the
    // even neighbour (4.5 + 1 gives 6).
    const double whole = numbers::roundHalfEven(next.toDouble(), 0);
    if (!std::isfinite(whole) || whole > std::numeric_limits<int>::max() ||
        whole < std::numeric_limits<int>::min())
        throw DbError(6, QStringLiteral("Overflow"));
    proposal.kind = NumberProposal::Kind::Number;
    proposal.number = int(whole);
    return proposal;
}

bool NumberNotRequired(const Database &db, const QString &numberingColumn)
{
    const platform::RecordSet rs = data::openRecordset(
        db, QStringLiteral("SELECT ") + numberingColumn + QStringLiteral(" FROM VoucherNumbering"));
    return !rs.isEmpty() && rs.value(0).toString() == QLatin1String(numbering::NotRequired);
}

DeleteResult DeleteEntry(const Database &db, qint64 voucherId)
{
    DeleteResult result;
    if (voucherId <= 0)
        return result;
    platform::WriteTransaction tx(db);
    if (const std::optional<QString> bill = BillHolding(db, voucherId)) {
        result.billNo = *bill;
        return result;
    }
    result.deleted = vouchers::DeleteVoucher(db, voucherId, {vouchers::LineTable::Transaction1});
    if (result.deleted)
        tx.commit();
    return result;
}

} // namespace milk_purchase
