/*
 * Reads stored bills back, finds the way from one to the next, deletes them and prepares them for
 * reprinting. A bill is a Voucher row of the Bill type with its milk lines in Transaction and its
 * posting in Tran; ReadBill gathers the three, and ReprintReport turns the result into the form
 * the report writer takes. Bills are ordered by date, then number, then VoucherID, and every step
 * between them uses that full key. Deleting a bill also releases the milk entries it had billed.
 */
#include "billstore.h"

#include "data/balances.h"
#include "data/entrytypes.h"
#include "data/texthelpers.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

namespace billing {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

QString fixed2(const QVariant &value)
{
    return numbers::formatFixed(value.isNull() ? 0.0 : value.toDouble(), 2);
}

QList<BillLine> readLines(const platform::Database &db, qint64 voucherId)
{
    // Rows come in the order they were stored, which the stable sort at the end keeps for lines
    // alike in date, shift and milk type. The fields below are read by position, so a change to
    // the SELECT list must be carried through all of them.
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT ON1, OT1, Date, ON2, Shift, milktype, Qty, FatPercentage, FatKG, "
                       "CLRPercentage, SNFPercentage, MilkRate, Subtotal FROM \"Transaction\" "
                       "WHERE VoucherID = ? ORDER BY rowid"),
        {voucherId});
    QList<BillLine> lines;
    lines.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows()) {
        BillLine line;
        line.milkVoucherId = r.at(0).toLongLong();
        // A line kept without its milk date shows and sorts by its own.
        const QString milkDate = r.at(1).toString();
        // The text shown and the day sorted by are settled separately. Milk date text that is not
        // in dd-MM-yyyy form is still shown as it stands, while the line sorts by its own stored
        // date.
        const QDate stored = platform::dateOf(r.at(2));
        const QDate day = QDate::fromString(milkDate, QLatin1String(DayFormat));
        line.date = milkDate.isEmpty() ? stored.toString(QLatin1String(DayFormat)) : milkDate;
        line.day = day.isValid() ? day : stored;
        line.entryNo = platform::textOf(r.at(3));
        line.shift = r.at(4).toString();
        line.milkType = r.at(5).toString();
        line.litres = platform::textOf(r.at(6));
        line.fat = platform::textOf(r.at(7));
        line.fatKg = platform::textOf(r.at(8));
        line.clr = platform::textOf(r.at(9));
        line.snf = platform::textOf(r.at(10));
        line.rate = fixed2(r.at(11));
        line.amount = fixed2(r.at(12));
        // The stored numbers are kept beside the rounded texts because the bill's total is summed
        // from them.
        line.storedRate = platform::numberOf(r.at(11));
        line.storedAmount = platform::numberOf(r.at(12));
        lines << line;
    }
    SortBillLines(lines);
    return lines;
}

// The place of a bill in the order of the bills.
struct BillKey
{
    // Held just as the query returned them, so neighbour hands back the same values to be
    // compared. The number is already 0 where VchNo was Null.
    QVariant date, vchNo;
    qint64 id = 0;
};

// Gives nothing for 0, for an id that is gone and for a voucher of another type, so callers also
// use it to ask whether an id is a bill at all.
std::optional<BillKey> keyOf(const platform::Database &db, qint64 voucherId)
{
    if (voucherId == 0)
        return std::nullopt;
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT Date, coalesce(VchNo, 0) FROM Voucher "
                                "WHERE VoucherID = ? AND TransactionType = ?"),
                 {voucherId, entrytypes::word(entrytypes::Type::Bill)});
    if (rs.isEmpty())
        return std::nullopt;
    return BillKey{rs.value(0), rs.value(1), voucherId};
}

std::optional<qint64> firstId(const platform::Database &db, const QString &sql,
                              const QVariantList &values)
{
    const QVariant id = db.scalar(sql, values);
    // A query without a row and one whose value is Null both count as no bill found.
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<qint64> endBill(const platform::Database &db, bool last)
{
    // The direction is put in at all three places of the ORDER BY. Reversing the date alone would
    // give the lowest number of the last day instead of the last bill.
    const QString order = last ? QStringLiteral(" DESC") : QString();
    return firstId(db,
                   QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? "
                                  "ORDER BY Date%1, coalesce(VchNo, 0)%1, VoucherID%1 LIMIT 1")
                       .arg(order),
                   {entrytypes::word(entrytypes::Type::Bill)});
}

// The neighbour of the shown bill. The date bounds the search first, so the
// engine walks the bills of one date range in index order and sorts only
// the rest of the key.
std::optional<qint64> neighbour(const platform::Database &db, const BillKey &key, bool after)
{
    // The date test includes the shown bill's own day, because a neighbour may share it: after
    // number 7 on the 5th comes number 8 on the 5th, before anything on the 6th. The three-part
    // comparison then leaves out the shown bill itself. Going back, the order is descending so
    // that LIMIT 1 takes the nearest bill and not the first of all. A Null number must read as 0
    // here, since a comparison that turns on a Null is not true and the bill would be skipped.
    const QString cmp = after ? QStringLiteral(">") : QStringLiteral("<");
    const QString order = after ? QString() : QStringLiteral(" DESC");
    return firstId(
        db,
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? AND Date %1= ? "
                       "AND (Date, coalesce(VchNo, 0), VoucherID) %1 (?, ?, ?) "
                       "ORDER BY Date%2, coalesce(VchNo, 0)%2, VoucherID%2 LIMIT 1")
            .arg(cmp, order),
        {entrytypes::word(entrytypes::Type::Bill), key.date, key.date, key.vchNo, key.id});
}

} // namespace

QString BillHeaderColumns()
{
    // BillHeaderOf reads these columns by index, 0 to 13, so the two must change together. For a
    // bill, ItemsAmount holds the litres and BillSundryAmount the fat in kg.
    return QStringLiteral("VoucherID, TransactionType, Date, VchNo, PartyCode, AccountID, "
                          "AccountName, Mobile, OT1, OT2, LongNarration, ItemsAmount, "
                          "BillSundryAmount, TotalAmount");
}

BillHeader BillHeaderOf(const QVariantList &row)
{
    BillHeader bill;
    bill.voucherId = row.at(0).toLongLong();
    bill.transactionType = row.at(1).toString();
    bill.date = platform::dateOf(row.at(2));
    bill.vchNo = platform::textOf(row.at(3));
    bill.partyCode = platform::textOf(row.at(4));
    bill.accountId = row.at(5).toLongLong();
    bill.accountName = row.at(6).toString();
    bill.mobile = row.at(7).toString();
    bill.fromText = row.at(8).toString();
    bill.toText = row.at(9).toString();
    bill.longNarration = row.at(10).toString();
    bill.litres = row.at(11).toDouble();
    bill.fatKg = row.at(12).toDouble();
    bill.amount = row.at(13).toDouble();
    return bill;
}

std::optional<StoredBill> ReadBill(const platform::Database &db, qint64 voucherId)
{
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT ") + BillHeaderColumns() +
                     QStringLiteral(" FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"),
                 {voucherId, entrytypes::word(entrytypes::Type::Bill)});
    if (rs.isEmpty())
        return std::nullopt;
    StoredBill bill;
    // Fills only the header part of the stored bill; the lines and the credit follow separately.
    static_cast<BillHeader &>(bill) = BillHeaderOf(rs.rows().first());
    bill.lines = readLines(db, bill.voucherId);
    const QString units = data::UnitsSql(u"Amount");
    // Credits count as positive here, the reverse of the balances: a C row of 500 and a D row of
    // 20 give 480. Only rows on the farmer's own account are summed, so postings of the same
    // voucher to other accounts do not offset them. A row with any other DC yields Null, which SUM
    // ignores.
    bill.credit = data::SumOf(
        db.scalar(QStringLiteral("SELECT SUM(CASE WHEN DC = 'C' THEN ") + units +
                      QStringLiteral(" WHEN DC = 'D' THEN -") + units +
                      QStringLiteral(" END) FROM \"Tran\" WHERE VoucherID = ? AND AccountID = ?"),
                  {bill.voucherId, bill.accountId}));
    return bill;
}

numbers::ExactSum BillAmount(const QList<BillLine> &lines)
{
    // Adds the stored amounts and not the listed texts: two lines of 10.004 make 20.008, shown as
    // 20.01, though each line reads 10.00. The viewer's total and the reprint both come through
    // here, so they agree.
    numbers::ExactSum amount;
    for (const BillLine &line : lines)
        amount.add(line.storedAmount);
    return amount;
}

BillTotals TotalsOf(const QList<BillLine> &lines)
{
    double litres = 0, fatKg = 0;
    for (const BillLine &line : lines) {
        litres += numbers::valOf(line.litres);
        fatKg += numbers::valOf(line.fatKg);
    }
    // A bill without lines shows blank quantities but still an amount of 0.00.
    if (lines.isEmpty())
        return {QString(), QString(), QStringLiteral("0.00")};
    return {numbers::plainNumber(litres), numbers::plainNumber(fatKg), BillAmount(lines).text()};
}

std::optional<qint64> MoveAmongBills(const platform::Database &db, BillMove move, qint64 shownId)
{
    // An id that no longer names a bill, such as one deleted meanwhile, counts as nothing shown.
    const std::optional<BillKey> shown = keyOf(db, shownId);
    std::optional<qint64> target;
    switch (move) {
    case BillMove::First:
    case BillMove::Last:
        target = endBill(db, move == BillMove::Last);
        // Already at that end, so there is nowhere to move. Without this test the caller would be
        // told to move to the bill it is showing.
        if (shown && target == shown->id)
            return std::nullopt;
        return target;
    case BillMove::Previous:
        // With no bill shown, Previous starts from the last bill and Next from the first.
        return shown ? neighbour(db, *shown, false) : endBill(db, true);
    case BillMove::Next:
        return shown ? neighbour(db, *shown, true) : endBill(db, false);
    }
    return std::nullopt;
}

bool DeleteBill(const platform::Database &db, qint64 voucherId)
{
    // Releasing the milk entries and removing the bill belong together. The early returns leave
    // without a commit, so neither is kept without the other.
    platform::WriteTransaction tx(db);
    // Checked inside the transaction and before any change, so the id of another kind of voucher
    // alters nothing.
    if (!keyOf(db, voucherId))
        return false;
    // ON1 of a bill line is the VoucherID of the milk entry it billed. Both updates find the
    // entries through these lines, so they must run before DeleteVoucher removes them.
    const QString billedEntries =
        QStringLiteral("SELECT ON1 FROM \"Transaction\" WHERE VoucherID = ? AND ON1 IS NOT NULL");
    // The billed mark is kept on the milk entry's lines and on its voucher, so both are set back.
    db.execute(QStringLiteral("UPDATE Transaction1 SET OT16 = 'N' WHERE VoucherID IN (") +
                   billedEntries + u')',
               {voucherId});
    db.execute(QStringLiteral("UPDATE Voucher SET OT16 = 'N' WHERE VoucherID IN (") +
                   billedEntries + u')',
               {voucherId});
    if (!vouchers::DeleteVoucher(db, voucherId, {vouchers::LineTable::Transaction}))
        return false;
    tx.commit();
    return true;
}

BillReport ReprintReport(const StoredBill &bill, const QList<LedgerMovement> &movements)
{
    BillReport report;
    report.billVoucherId = bill.voucherId;
    report.billDate = bill.date;
    report.fromText = bill.fromText;
    report.toText = bill.toText;
    // The period is stored only as text, while the closing balance needs real dates to tell
    // whether the bill is dated after its period.
    report.from = data::ParseDateText(bill.fromText);
    report.to = data::ParseDateText(bill.toText);
    report.billNo = numbers::plainNumber(numbers::valOf(bill.vchNo));
    report.accountId = bill.accountId;
    report.partyCode = bill.partyCode;
    report.accountName = bill.accountName;
    // What the viewer lists is what the reprint carries.
    const QList<data::LineColumn<BillLine>> &columns = BillLineColumns();
    for (const BillLine &line : bill.lines)
        report.lines << data::PrintCellsOf(columns, data::Texts(columns, line));
    report.movements = movements;
    // The amount is summed from the lines, not taken from the header's stored total. The credit
    // comes from the ledger and stays separate, because the closing balance must be adjusted by
    // what was posted, even if the lines add up to something else.
    report.amount = BillAmount(bill.lines);
    report.credit = bill.credit;
    return report;
}

} // namespace billing
