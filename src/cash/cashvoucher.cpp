/*
 * Keeps a cash voucher as two rows sharing a VoucherID: a header in Voucher and a posting in Tran.
 * The kind's profile supplies the type word and the side, which both the writing and the reading
 * use to find the right rows. Saving reserves the id and number first and writes both rows under
 * them in one transaction. Reading starts from the header, so a voucher whose posting is absent
 * can still be opened and listed.
 */
#include "cashvoucher.h"

#include "cashkinds.h"

#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

namespace cash {

using platform::Database;
using Status = SaveResult::Status;

namespace {

QString typeOf(Kind kind)
{
    return QLatin1String(ProfileOf(kind).entry().word);
}

// A text read as a whole stored value: the number it begins with, 0 for none.
QVariant numberIn(const QString &text)
{
    return numbers::valOf(text);
}

} // namespace

SaveResult SaveVoucher(const Database &db, Kind kind, const CashEntry &entry, qint64 voucherId)
{
    const KindProfile &profile = ProfileOf(kind);
    // Opened before the number is reserved, so that the reservation and both rows are committed
    // together. An early return or an exception below never reaches the commit.
    platform::WriteTransaction tx(db);
    const SaveResult reserved = partyentry::Reserve(
        db, {profile.entry(), entry.date, {}, entry.vchNo, entry.partyCode, entry.accountId},
        voucherId, {});
    if (reserved.status != Status::Saved)
        return reserved;
    // Both rows must use the id that Reserve returns, not the voucherId passed in.
    const qint64 id = reserved.voucherId;
    // When set, this number replaces the typed one: with 12 typed and 15 reserved, the header gets
    // 15. The caller learns of it from the returned result.
    const std::optional<qint64> &renumbered = reserved.renumberedTo;
    vouchers::WriteHeader(db, {.voucherId = id,
                               .transactionType = typeOf(kind),
                               .vchNo = renumbered ? QVariant(*renumbered) : numberIn(entry.vchNo),
                               .date = entry.date,
                               .accountId = entry.accountId,
                               .accountName = entry.accountName,
                               .longNarration = entry.notes});
    // Dereferencing the side requires every kind's entry type to have one. Null notes are posted
    // as an empty text, so the posting does not tell the two apart.
    vouchers::Post(db, {.voucherId = id,
                        .date = entry.date,
                        .tranType = typeOf(kind),
                        .accountId = entry.accountId,
                        .accountName = entry.accountName,
                        .amount = numbers::valOf(entry.amount),
                        .side = *profile.entry().side,
                        .narration = entry.notes.isNull() ? QStringLiteral("") : entry.notes,
                        .partyCode = numbers::valOf(entry.partyCode)});
    tx.commit();
    return reserved;
}

std::optional<StoredVoucher> LoadVoucher(const Database &db, Kind kind, qint64 voucherId)
{
    // The type is part of the search, so the id of another kind's voucher counts as not found.
    const platform::RecordSet voucher =
        db.query(QStringLiteral("SELECT VchNo, \"Date\" FROM Voucher WHERE VoucherID = ? AND "
                                "TransactionType = ?"),
                 {voucherId, typeOf(kind)});
    if (voucher.isEmpty())
        return std::nullopt;
    StoredVoucher stored;
    stored.voucherId = voucherId;
    // A Null number must stay blank; converted directly it would read as 0.
    const QVariant vchNo = voucher.value(0);
    stored.entry.vchNo = vchNo.isNull() ? QString() : numbers::plainNumber(vchNo.toDouble());
    // Only the first ten characters are the day: "2024-03-05 00:00:00" is read as 2024-03-05. Text
    // that is no date gives an invalid QDate, which the entry screen checks for before moving its
    // date box.
    stored.entry.date = QDate::fromString(voucher.value(1).toString().left(10), Qt::ISODate);
    // The party code comes from the account as it is now, but the name comes from the posting as
    // it was saved. An account that is gone leaves code, print name and mobile blank.
    const platform::RecordSet tran = db.query(
        QStringLiteral("SELECT t.AccountID, a.PartyCode, t.Amount, t.ShortNarration, "
                       "t.AccountName, a.PrintName, a.Mobile FROM Tran t LEFT JOIN Account a "
                       "ON a.AccountID = t.AccountID WHERE t.VoucherID = ? AND t.DC = ? LIMIT 1"),
        {voucherId, vouchers::sideWord(*ProfileOf(kind).entry().side)});
    // The header alone is returned without setting posted, which the entry screen tests before
    // filling in the party and amount.
    if (tran.isEmpty())
        return stored;
    const QVariantList row = tran.rows().first();
    stored.posted = true;
    stored.entry.accountId = row.at(0).toLongLong();
    stored.entry.partyCode =
        row.at(1).isNull() ? QString() : numbers::plainNumber(row.at(1).toDouble());
    stored.entry.amount = numbers::formatFixed(row.at(2).toDouble(), 2);
    stored.entry.notes = row.at(3).toString();
    stored.entry.accountName = row.at(4).toString();
    stored.printName = row.at(5).toString();
    stored.mobile = row.at(6).toString();
    return stored;
}

bool DeleteVoucher(const Database &db, qint64 voucherId)
{
    // An id of zero or below returns false without reaching the database.
    return voucherId > 0 && vouchers::DeleteVoucher(db, voucherId, {});
}

NumberProposal ProposeNumber(const Database &db, Kind kind, const QDate &date)
{
    return partyentry::ProposeNumber(db, ProfileOf(kind).entry(), date);
}

bool NumberTaken(const Database &db, Kind kind, const QString &vchNo)
{
    return partyentry::NumberTaken(db, ProfileOf(kind).entry(), vchNo);
}

DayList ReadDayList(const Database &db, Kind kind, const QDate &date)
{
    // The day is a half-open range, so a stored time does not hide a voucher: for 2024-03-05,
    // "2024-03-05 14:30:00" lies between that date and "2024-03-06".
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT v.VoucherID, v.VchNo, t.PartyCode, t.AccountName, t.Amount, "
                       "t.ShortNarration FROM Voucher v LEFT JOIN Tran t ON t.VoucherID = "
                       "v.VoucherID WHERE v.TransactionType = ? AND v.\"Date\" >= ? AND "
                       "v.\"Date\" < ? ORDER BY v.\"Date\", v.VchNo DESC, v.VoucherID DESC"),
        {typeOf(kind), date.toString(Qt::ISODate), date.addDays(1).toString(Qt::ISODate)});
    DayList list;
    double total = 0;
    list.lines.reserve(rs.recordCount());
    for (const QVariantList &row : rs.rows()) {
        const auto number = [](const QVariant &v) {
            return v.isNull() ? QString() : numbers::plainNumber(v.toDouble());
        };
        // A voucher without a posting has a Null amount, which adds 0 here and shows blank in its
        // line.
        total += row.at(4).toDouble();
        // The id is given twice, as the line's key and as its first text. The six texts must keep
        // the order of the columns that the entry screen sets up.
        list.lines.append(
            {row.at(0).toLongLong(),
             {row.at(0).toString(), number(row.at(1)), number(row.at(2)), row.at(3).toString(),
              row.at(4).isNull() ? QString() : numbers::formatFixed(row.at(4).toDouble(), 2),
              row.at(5).toString()}});
    }
    list.total = numbers::formatFixed(total, 2);
    return list;
}

QStringList EarlierNotes(const Database &db, Kind kind)
{
    return vouchers::EarlierNarrations(db, typeOf(kind));
}

} // namespace cash
