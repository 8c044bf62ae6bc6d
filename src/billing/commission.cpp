/*
 * Works out the commission charged to farmers on their milk and keeps it as a voucher.
 * FillFarmerList sums a period's purchases into list rows, and ShowTotals adds up the ticked ones.
 * SaveCommission writes one Voucher header, then a Transaction2 line and a ledger debit for each
 * ticked row, all under one id. LoadCommission turns those rows back into the same structure, so a
 * loaded voucher can be edited and saved again. Amounts travel as cell texts and are parsed to
 * numbers when they are added or stored. Saving and deleting take the write transaction before
 * their first read, and leaving without the commit keeps nothing.
 */
#include "commission.h"

#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/session.h"
#include "data/texthelpers.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

#include <QLocale>

namespace billing {

using data::computed::isoDay;
using data::computed::isoDayAfter;
using platform::Database;
using platform::DbError;
using platform::RecordSet;

namespace {

// The text form of the period in the voucher's OT1 and OT2. LoadCommission parses these texts
// again, so a changed format must stay readable there and for vouchers already stored.
constexpr auto PeriodFormat = "dd-MM-yyyy";

QString commissionType()
{
    return entrytypes::word(entrytypes::Type::Commission);
}

// Null gives an empty string that is not itself a null QString, which toString would return for a
// Null value.
QString textOf(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("") : value.toString();
}

// The id passes through a double, which is exact up to 2^53, and the cast drops any fraction.
qint64 accountIdOf(const QString &cell)
{
    return static_cast<qint64>(numbers::valOf(cell));
}

// The code cell's number, or Null for an empty cell.
QVariant codeValue(const QString &code)
{
    return code.trimmed().isEmpty() ? QVariant() : QVariant(numbers::valOf(code));
}

QString periodText(const QDate &date)
{
    return date.toString(QLatin1String(PeriodFormat));
}

// The type is part of the test because all entry types share one series of voucher ids: an id
// alone may belong to a milk purchase or a bill. A row found gives a valid value, no row an
// invalid one.
bool isStoredCommission(const Database &db, qint64 voucherId)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"),
                {voucherId, commissionType()})
        .isValid();
}

// ON1 and ON2 are parsed from the total texts, so the header holds the two-decimal figures that
// ShowTotals made and not a separately computed sum.
void insertVoucher(const Database &db, qint64 id, const CommissionVoucher &v,
                   const CommissionTotals &totals)
{
    // One voucher for all its farmers: the header names no account.
    vouchers::WriteHeader(db, {.voucherId = id,
                               .transactionType = commissionType(),
                               .vchNo = 0,
                               .date = v.date,
                               .ot1 = periodText(v.from),
                               .ot2 = periodText(v.to),
                               .on1 = numbers::valOf(totals.litres),
                               .on2 = numbers::valOf(totals.commission)});
}

// Must run inside the caller's transaction, as it writes to two tables in two passes. Unticked
// rows are skipped in both, so each stored line has its ledger posting.
void insertLines(const Database &db, qint64 id, const CommissionVoucher &v)
{
    platform::Statement line = db.prepare(QStringLiteral(
        "INSERT INTO Transaction2 (VoucherID, \"Date\", TransactionType, AccountID, PartyCode, "
        "AccountName, OT1, Qty, Subtotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const CommissionLine &l : v.lines) {
        if (l.ticked)
            line.execute({id, isoDay(v.date), commissionType(), accountIdOf(l.id),
                          codeValue(l.code), l.name, l.mobile, numbers::valOf(l.litres),
                          numbers::valOf(l.commission)});
    }
    // The debit is parsed from the same commission text as the line's Subtotal, so the two agree:
    // "37.50" is stored as 37.5 in both.
    vouchers::Writer postings(db);
    for (const CommissionLine &l : v.lines) {
        if (l.ticked)
            postings.post({id, v.date, commissionType(), accountIdOf(l.id), l.name,
                           numbers::valOf(l.commission), vouchers::Side::Debit,
                           CommissionNarration(l.litres, v.from, v.to)});
    }
}

} // namespace

// A Null or zero rate is no error: the farmers are still listed, with a commission of "0.00"
// beside their litres.
double CommissionRate(const Database &db)
{
    const QVariant rate = data::Options::read(db).commissionRate();
    if (rate.isNull())
        return 0;
    return numbers::valOf(rate.toString());
}

// A period of 1 to 10 June asks for dates from 1 June up to, but not including, 11 June. The inner
// join leaves out purchases whose AccountID has no Account row.
QList<CommissionLine> FillFarmerList(const Database &db, const QDate &from, const QDate &to)
{
    // The period's purchases summed per farmer first (the index on type and
    // date finds them), then joined to the accounts: one pass over the
    // period, never over a farmer's whole history. The upper bound is the
    // day after, so a date stored with a time still counts on its day.
    const RecordSet rs = data::openRecordset(
        db,
        QStringLiteral(
            "SELECT a.AccountID, a.PartyCode, a.AccountName, a.Mobile, m.Litres FROM "
            "(SELECT AccountID, SUM(Qty) AS Litres FROM Transaction1 WHERE TransactionType = ? "
            "AND \"Date\" >= ? AND \"Date\" < ? GROUP BY AccountID) AS m "
            "JOIN Account AS a ON a.AccountID = m.AccountID ORDER BY a.PartyCode, a.AccountID"),
        {entrytypes::word(entrytypes::Type::MilkPurchase), isoDay(from), isoDayAfter(to)});
    const double rate = CommissionRate(db);
    QList<CommissionLine> lines;
    for (const QVariantList &row : rs.rows()) {
        CommissionLine line;
        line.id = platform::textOf(row.at(0));
        line.code = platform::textOf(row.at(1));
        line.name = textOf(row.at(2));
        line.mobile = textOf(row.at(3));
        // SUM gives Null when all of a farmer's quantities are Null; that counts as no litres.
        const double litres = row.at(4).isNull() ? 0.0 : row.at(4).toDouble();
        if (litres != 0) {
            line.litres = numbers::formatFixed(litres, 2);
            // The commission is taken from the unrounded litres and rounded once. At a rate of 2,
            // 10.004 litres show as "10.00" but cost 20.008, so "20.01" and not "20.00".
            line.commission = numbers::formatFixed(rate * litres, 2);
        }
        lines << line;
    }
    return lines;
}

// Adds the texts in the cells, not the figures behind them, so the totals match what the list
// shows. Ticked rows of "10.50" and "4.25" litres give "14.75"; an empty cell adds 0.
CommissionTotals ShowTotals(const QList<CommissionLine> &lines)
{
    double litres = 0, commission = 0;
    for (const CommissionLine &line : lines) {
        if (!line.ticked)
            continue;
        litres += numbers::valOf(line.litres);
        commission += numbers::valOf(line.commission);
    }
    return {numbers::formatFixed(litres, 2), numbers::formatFixed(commission, 2)};
}

// The quotes in the format keep the slash as literal text. Litres of "120.50" for 1 to 10 June
// give "Comm : 120.50 Ltr (01/06 - 10/06)". The litres text goes in unchanged, so a loaded "12.5"
// stays "12.5".
QString CommissionNarration(const QString &litres, const QDate &from, const QDate &to)
{
    const QString dayMonth = QStringLiteral("dd'/'MM");
    return QStringLiteral("Comm : ") + litres + QStringLiteral(" Ltr (") + from.toString(dayMonth) +
           QStringLiteral(" - ") + to.toString(dayMonth) + QStringLiteral(")");
}

// Both refusals return before anything is removed or inserted. An update keeps its id, while a new
// voucher gets one inside the transaction, after the check on its total.
CommissionSaveResult SaveCommission(const Database &db, const CommissionVoucher &voucher)
{
    using Status = CommissionSaveResult::Status;
    const CommissionTotals totals = ShowTotals(voucher.lines);
    CommissionSaveResult result;

    // Taken before the first read, so that two windows saving at once never
    // read the same largest id.
    platform::WriteTransaction tx(db);
    if (voucher.voucherId > 0) {
        // An update never writes under an id that no longer holds this
        // voucher: it may have been deleted, and its id taken by another.
        if (!isStoredCommission(db, voucher.voucherId)) {
            result.status = Status::VoucherMissing;
            return result;
        }
        result.voucherId = voucher.voucherId;
        // The old rows must go before the new ones are inserted under the same id, or the voucher
        // would hold both sets.
        vouchers::RemoveRows(db, result.voucherId, {vouchers::LineTable::Transaction2});
    } else {
        // With no row ticked or no rate set the total reads "0.00", and no voucher id is used up.
        // An update skips this test, so a stored voucher can be reduced to its header.
        if (numbers::valOf(totals.commission) == 0) {
            result.status = Status::NothingToCharge;
            return result;
        }
        result.voucherId = vouchers::NextVoucherId(db);
    }
    insertVoucher(db, result.voucherId, voucher, totals);
    insertLines(db, result.voucherId, voucher);
    // Reached after header, lines and postings are all written; an exception on the way skips it,
    // so no half-written voucher is kept.
    tx.commit();
    return result;
}

std::optional<CommissionVoucher> LoadCommission(const Database &db, qint64 voucherId)
{
    if (voucherId <= 0)
        return std::nullopt;
    const RecordSet v = data::openRecordset(
        db,
        QStringLiteral("SELECT \"Date\", OT1, OT2 FROM Voucher WHERE VoucherID = ? AND "
                       "TransactionType = ?"),
        {voucherId, commissionType()});
    if (v.isEmpty())
        return std::nullopt;
    CommissionVoucher voucher;
    voucher.voucherId = voucherId;
    // The first ten characters are the ISO day, so a date stored with a time, such as "2024-06-01
    // 10:30:00", still parses.
    voucher.date = QDate::fromString(textOf(v.value(0)).left(10), Qt::ISODate);
    voucher.from = data::ParseDateText(textOf(v.value(1)));
    voucher.to = data::ParseDateText(textOf(v.value(2)));

    const RecordSet lines = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, PartyCode, AccountName, OT1, Qty, Subtotal FROM "
                       "Transaction2 WHERE VoucherID = ? ORDER BY rowid"),
        {voucherId});
    // The values follow the order in which CommissionLine declares its fields. Ticked is true
    // because unticked rows are not stored.
    for (const QVariantList &row : lines.rows())
        voucher.lines << CommissionLine{platform::textOf(row.at(0)),
                                        platform::textOf(row.at(1)),
                                        textOf(row.at(2)),
                                        textOf(row.at(3)),
                                        platform::textOf(row.at(4)),
                                        platform::textOf(row.at(5)),
                                        true};
    return voucher;
}

// The check and the delete share one write transaction, so the id cannot change hands between
// them. The type check keeps another kind of entry from being deleted through this call.
bool DeleteCommission(const Database &db, qint64 voucherId)
{
    if (voucherId <= 0)
        return false;
    platform::WriteTransaction tx(db);
    if (!isStoredCommission(db, voucherId))
        return false;
    if (!vouchers::DeleteVoucher(db, voucherId, {vouchers::LineTable::Transaction2}))
        return false;
    tx.commit();
    return true;
}

} // namespace billing
