#include "billgeneration.h"

#include "billrows.h"

#include "data/balances.h"
#include "data/computed.h"
#include "data/dbmodule.h"
#include "data/entrytypes.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

namespace billing {

using data::computed::isoDay;
using data::computed::isoDayAfter;

namespace {

// A stored number as the bill carries it: the "0.00" text read back, so a
// bill line holds the milk line's value to two decimals; Null reads 0.
double twoDecimals(const QVariant &value)
{
    return value.isNull() ? 0.0 : numbers::valOf(numbers::formatFixed(value.toDouble(), 2));
}

// One unbilled milk line as the bill carries it.
struct MilkLine
{
    qint64 voucherId = 0;
    QVariant vchNo;
    QDate date;
    QString shift, milkType, partyCode, accountName;
    double litres = 0, fat = 0, fatKg = 0, clr = 0, snf = 0;
    double rate = 0, amount = 0; // as stored
};

// The run's statements, prepared once: a run of a thousand farmers repeats
// each of them for every bill.
class Statements
{
public:
    // The "+" keeps the planner on the farmer's (AccountID, Date) index: by
    // type and date it would walk every farmer's milk of the period for each
    // farmer of the run.
    explicit Statements(const platform::Database &db)
        : milkLines(db,
                    QStringLiteral("SELECT VoucherID, VchNo, \"Date\", Shift, milktype, PartyCode, "
                                   "AccountName, Qty, FatPercentage, FatKG, CLRPercentage, "
                                   "SNFPercentage, MilkRate, Subtotal FROM Transaction1 "
                                   "WHERE AccountID = ? AND \"Date\" >= ? AND \"Date\" < ? "
                                   "AND +TransactionType = ? AND +OT16 = 'N' "
                                   "ORDER BY \"Date\", VchNo DESC, VoucherID DESC")),
          voucherRows(db),
          newerBillNo(db, QStringLiteral("SELECT MAX(VchNo) FROM Voucher WHERE VoucherID > ? "
                                         "AND TransactionType = ?")),
          insertLine(db, QStringLiteral(
                             "INSERT INTO \"Transaction\" (VoucherID, \"Date\", VchNo, "
                             "TransactionType, AccountID, PartyCode, AccountName, Qty, "
                             "FatPercentage, CLRPercentage, SNFPercentage, FatKG, MilkRate, "
                             "Subtotal, Shift, milktype, ON1, ON2, OT1) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          // Only a line still waiting for its bill is taken: a line billed
          // by another run in the meantime changes nothing and fails the bill.
          markLine(db, QStringLiteral("UPDATE Transaction1 SET OT16 = 'Y', MilkRate = ?, "
                                      "Subtotal = ? WHERE VoucherID = ? AND OT16 = 'N'")),
          markVoucher(db, QStringLiteral("UPDATE Voucher SET OT16 = 'Y' WHERE VoucherID = ?")),
          totals(db, QStringLiteral("SELECT SUM(") + data::UnitsSql(u"Subtotal") +
                         QStringLiteral("), SUM(Qty), SUM(FatKG) FROM \"Transaction\" "
                                        "WHERE VoucherID = ?")),
          setTotals(db, QStringLiteral("UPDATE Voucher SET ItemsAmount = ?, BillSundryAmount = ?, "
                                       "TotalAmount = ? WHERE VoucherID = ?"))
    {
    }

    platform::Statement milkLines;
    vouchers::Writer voucherRows;
    platform::Statement newerBillNo, insertLine, markLine, markVoucher, totals, setTotals;
};

QList<MilkLine> readMilkLines(Statements &st, qint64 accountId, const QDate &from, const QDate &to)
{
    const platform::RecordSet rs =
        st.milkLines.query({accountId, isoDay(from), isoDayAfter(to),
                            entrytypes::word(entrytypes::Type::MilkPurchase)});
    QList<MilkLine> lines;
    lines.reserve(rs.recordCount());
    for (const QVariantList &row : rs.rows()) {
        MilkLine l;
        l.voucherId = row.at(0).toLongLong();
        l.vchNo = row.at(1);
        l.date = platform::dateOf(row.at(2));
        l.shift = platform::textOf(row.at(3));
        l.milkType = platform::textOf(row.at(4));
        l.partyCode = platform::textOf(row.at(5));
        l.accountName = platform::textOf(row.at(6));
        l.litres = twoDecimals(row.at(7));
        l.fat = twoDecimals(row.at(8));
        l.fatKg = twoDecimals(row.at(9));
        l.clr = twoDecimals(row.at(10));
        l.snf = twoDecimals(row.at(11));
        l.rate = row.at(12).toDouble();
        l.amount = row.at(13).toDouble();
        lines << l;
    }
    return lines;
}

// The bill number series: the highest bill number + 1. The highest number
// before the run is read once (bills are many after some years); inside each
// bill's transaction only the vouchers written since are looked at again.
class BillNumbers
{
public:
    explicit BillNumbers(const platform::Database &db)
    {
        m_highest = db.scalar(QStringLiteral("SELECT MAX(VchNo) FROM Voucher WHERE "
                                             "TransactionType = ?"),
                              {entrytypes::word(entrytypes::Type::Bill)})
                        .toLongLong();
        m_seenUpTo = vouchers::HighestVoucherId(db);
    }

    qint64 next(Statements &st)
    {
        const platform::RecordSet rs =
            st.newerBillNo.query({m_seenUpTo, entrytypes::word(entrytypes::Type::Bill)});
        return qMax(m_highest, rs.isEmpty() ? 0 : rs.rows().first().at(0).toLongLong()) + 1;
    }

    // After the bill's commit.
    void used(qint64 billNo, qint64 voucherId)
    {
        m_highest = qMax(m_highest, billNo);
        m_seenUpTo = qMax(m_seenUpTo, voucherId);
    }

private:
    qint64 m_highest = 0;
    qint64 m_seenUpTo = 0;
};

// The bill's lines, one per milk line, each milk line marked billed. The
// milk lines name the farmer as they were stored; the last one read stands
// for all.
void writeLines(Statements &st, const MadeBill &bill, const QDate &billDate,
                const QList<MilkLine> &lines)
{
    const MilkLine &last = lines.constLast();
    for (const MilkLine &l : lines) {
        st.insertLine.execute({bill.voucherId, isoDay(billDate), bill.billNo,
                               entrytypes::word(entrytypes::Type::Bill), bill.accountId,
                               last.partyCode, last.accountName, l.litres, l.fat, l.clr, l.snf,
                               l.fatKg, l.rate, l.amount, l.shift, l.milkType, l.voucherId, l.vchNo,
                               l.date.toString(QStringLiteral("dd-MM-yyyy"))});
        if (st.markLine.execute({l.rate, l.amount, l.voucherId}) != 1)
            throw platform::DbError(
                platform::dberr::Generic,
                QStringLiteral("billing milk entry %1: it is billed already").arg(l.voucherId));
        st.markVoucher.execute({l.voucherId});
    }
}

// Writes one farmer's bill inside the batch's transaction; no lines, no
// bill. A failure leaves part of the bill written: the caller undoes the
// transaction.
std::optional<MadeBill> postBill(Statements &st, BillNumbers &numbers, const BillRun &run,
                                 const FarmerToBill &farmer, QList<MilkLine> &lines)
{
    lines = readMilkLines(st, farmer.accountId, run.from, run.to);
    if (lines.isEmpty())
        return std::nullopt;

    MadeBill bill;
    bill.accountId = farmer.accountId;
    bill.lines = int(lines.size());
    bill.voucherId = st.voucherRows.nextId();
    bill.billNo = numbers.next(st);

    st.voucherRows.writeHeader({.voucherId = bill.voucherId,
                                .transactionType = entrytypes::word(entrytypes::Type::Bill),
                                .vchNo = bill.billNo,
                                .date = run.billDate,
                                .accountId = farmer.accountId,
                                .accountName = farmer.accountName,
                                .partyCode = farmer.partyCode,
                                .mobile = farmer.mobile,
                                .ot1 = run.from.toString(QStringLiteral("dd-MM-yyyy")),
                                .ot2 = run.to.toString(QStringLiteral("dd-MM-yyyy"))});

    writeLines(st, bill, run.billDate, lines);
    // The bill's amount is the exact sum of its lines' amounts.
    const QVariantList sums = st.totals.query({bill.voucherId}).rows().value(0);
    if (!sums.value(0).isNull()) {
        bill.amount = data::SumOf(sums.value(0)).stored();
        st.setTotals.execute({sums.value(1), sums.value(2), bill.amount, bill.voucherId});
    }
    st.voucherRows.post({bill.voucherId, run.billDate, entrytypes::word(entrytypes::Type::Bill),
                         farmer.accountId, farmer.accountName, bill.amount, vouchers::Side::Credit,
                         QString(QStringLiteral("Bill No. : ") + QString::number(bill.billNo))});
    numbers.used(bill.billNo, bill.voucherId);
    return bill;
}

// A milk line as its bill line shows it.
BillLine billLineOf(const MilkLine &l)
{
    BillLine line;
    line.milkVoucherId = l.voucherId;
    line.date = l.date.toString(QStringLiteral("dd-MM-yyyy"));
    line.day = l.date;
    line.entryNo = l.vchNo.isNull() ? QString() : numbers::plainNumber(l.vchNo.toDouble());
    line.shift = l.shift;
    line.milkType = l.milkType;
    line.litres = numbers::plainNumber(l.litres);
    line.fat = numbers::plainNumber(l.fat);
    line.fatKg = numbers::plainNumber(l.fatKg);
    line.clr = numbers::plainNumber(l.clr);
    line.snf = numbers::plainNumber(l.snf);
    line.rate = numbers::formatFixed(l.rate, 2);
    line.amount = numbers::formatFixed(l.amount, 2);
    line.storedRate = l.rate;
    line.storedAmount = l.amount;
    return line;
}

BillReport reportOf(const BillRun &run, const MadeBill &bill, const QList<MilkLine> &lines,
                    QList<LedgerMovement> movements)
{
    BillReport report;
    report.billVoucherId = bill.voucherId;
    report.billDate = run.billDate;
    report.from = run.from;
    report.to = run.to;
    report.fromText = run.from.toString(QStringLiteral("dd-MM-yyyy"));
    report.toText = run.to.toString(QStringLiteral("dd-MM-yyyy"));
    report.billNo = QString::number(bill.billNo);
    report.accountId = bill.accountId;
    report.partyCode = lines.constLast().partyCode;
    report.accountName = lines.constLast().accountName;
    report.movements = std::move(movements);
    report.credit = numbers::ExactSum::of(bill.amount);
    // The bill's lines are written in the order they were read; the print
    // shows them in the viewer's order, as the reprint does, and carries
    // the figures billed.
    QList<BillLine> printed;
    for (const MilkLine &l : lines) {
        report.amount.add(l.amount);
        printed << billLineOf(l);
    }
    SortBillLines(printed);
    for (const BillLine &line : printed)
        report.lines << data::PrintCellsOf(BillLineColumns(), line);
    return report;
}

// A bill made and the report it prints.
struct PendingBill
{
    MadeBill bill;
    BillReport report;
};

struct Batch
{
    QList<PendingBill> bills; // committed
    std::optional<platform::DbError> failure;
};

// Bills run.farmers[first, end) in one transaction and commits it. A bill
// that fails undoes the transaction; the bills before it are then written
// again in a fresh one and committed, and the failure ends the batch. So
// each bill is whole or absent, the bills before a failure stand, and a milk
// line is billed once. (A savepoint per bill would undo only the failed one,
// but it copies every page a bill touches aside as it goes, which cost more
// than the bills themselves; failures are rare, so the odd batch written
// twice is cheap.) Throws platform::DbError when a commit fails: nothing of
// the batch is stored then.
Batch writeBatch(const platform::Database &db, Statements &st, BillNumbers &numbers,
                 const BillRun &run, qsizetype first, qsizetype end)
{
    Batch batch;
    while (first < end) {
        const BillNumbers numbersBefore = numbers;
        platform::WriteTransaction tx(db);
        qsizetype failedAt = end;
        for (qsizetype i = first; i < end; ++i) {
            const FarmerToBill &farmer = run.farmers.at(i);
            try {
                const QList<LedgerMovement> movements =
                    ReadOtherMovements(db, farmer.accountId, run.from, run.to, 0);
                QList<MilkLine> lines;
                if (const std::optional<MadeBill> bill = postBill(st, numbers, run, farmer, lines))
                    batch.bills << PendingBill{*bill, reportOf(run, *bill, lines, movements)};
            } catch (const platform::DbError &error) {
                batch.failure = error;
                failedAt = i;
                break;
            }
        }
        if (failedAt == end) {
            tx.commit();
            return batch;
        }
        // tx rolls back as it goes out of scope, before the next one begins.
        numbers = numbersBefore;
        batch.bills.clear();
        end = failedAt;
    }
    return batch;
}

// The report rows of a committed batch, in one transaction on
// Companies12.mdb. The balances are those after the commit, so each holds
// the farmer's bill, as the bill viewer reads them.
void writeReportRows(BillReportWriter &writer, const QHash<qint64, data::PeriodBalances> &balances,
                     const QList<PendingBill> &bills)
{
    platform::WriteTransaction rows(dbModule::CompanyListDatabase());
    for (const PendingBill &p : bills)
        writer.append(p.report, balances.value(p.bill.accountId));
    rows.commit();
}

// The farmers of each batch of the run, by account.
QList<QList<qint64>> batchAccounts(const BillRun &run, qsizetype perBatch)
{
    QList<QList<qint64>> batches;
    for (qsizetype first = 0; first < run.farmers.size(); first += perBatch) {
        QList<qint64> accounts;
        for (qsizetype i = first; i < qMin(first + perBatch, run.farmers.size()); ++i)
            accounts << run.farmers.at(i).accountId;
        batches << accounts;
    }
    return batches;
}

// Bills the run's farmers a batch at a time, adding each committed bill to
// result, and its report rows after its batch's commit. Throws the failure
// that ends the run.
void billInBatches(const platform::Database &company, const BillRun &run,
                   const BillProgress &progress, BillRunResult &result)
{
    // Bills are committed a batch at a time: a commit per bill would write
    // the same index pages to the log a thousand times over. A crash loses
    // at most the batch in hand, whole bills only. The report rows of a
    // batch follow its commit, so no row names a bill that is not stored.
    constexpr qsizetype BillsPerCommit = 50;
    ClearBillReport();
    Statements st(company);
    BillNumbers numbers(company);
    BillReportWriter writer(company);
    // The balances the report rows need once each batch is committed: the
    // long part of them is read meanwhile.
    data::PeriodBalancesAhead balances(company, batchAccounts(run, BillsPerCommit), run.from,
                                       run.to, run.billDate);
    for (qsizetype first = 0; first < run.farmers.size(); first += BillsPerCommit) {
        const qsizetype end = qMin(first + BillsPerCommit, run.farmers.size());
        const Batch batch = writeBatch(company, st, numbers, run, first, end);
        for (const PendingBill &p : batch.bills)
            result.bills << p.bill;
        if (!batch.bills.isEmpty()) {
            writeReportRows(writer, balances.groupBalances(first / BillsPerCommit), batch.bills);
            result.reportRowsWritten = true;
        }
        if (batch.failure)
            throw *batch.failure;
        // Outside the batch's transaction: the screen repaints here, and
        // nothing it runs meanwhile may join the transaction.
        if (progress)
            progress(int(end));
    }
}

} // namespace

QString BalanceText(const std::optional<numbers::ExactSum> &balance)
{
    if (!balance)
        return {};
    return data::BalanceText(*balance, data::ZeroSide::Debit);
}

QList<ListedFarmer> FarmersToBill(const platform::Database &company, const QDate &from,
                                  const QDate &to, const QDate &billDate)
{
    const platform::RecordSet rs = company.query(
        QStringLiteral("SELECT AccountID, PartyCode, AccountName, Mobile FROM Account "
                       "WHERE AccountID IN (SELECT AccountID FROM Transaction1 "
                       "WHERE TransactionType = ? AND \"Date\" >= ? "
                       "AND \"Date\" < ? AND OT16 = 'N') ORDER BY PartyCode, AccountID"),
        {entrytypes::word(entrytypes::Type::MilkPurchase), isoDay(from), isoDayAfter(to)});
    QList<ListedFarmer> farmers;
    farmers.reserve(rs.recordCount());
    QList<qint64> accounts;
    accounts.reserve(rs.recordCount());
    for (const QVariantList &row : rs.rows()) {
        ListedFarmer listed;
        listed.farmer.accountId = row.at(0).toLongLong();
        listed.farmer.partyCode = platform::textOf(row.at(1));
        listed.farmer.accountName = platform::textOf(row.at(2));
        listed.farmer.mobile = platform::textOf(row.at(3));
        farmers << listed;
        accounts << listed.farmer.accountId;
    }
    const QHash<qint64, numbers::ExactSum> balances =
        data::AccountBalancesOnEach(company, accounts, billDate);
    for (ListedFarmer &listed : farmers) {
        const auto balance = balances.constFind(listed.farmer.accountId);
        listed.balance = BalanceText(
            balance == balances.cend() ? std::nullopt : std::optional<numbers::ExactSum>(*balance));
    }
    return farmers;
}

BillRunResult GenerateBills(const platform::Database &company, const BillRun &run,
                            const BillProgress &progress)
{
    BillRunResult result;
    try {
        billInBatches(company, run, progress, result);
    } catch (const platform::DbError &error) {
        result.failure = error;
    } catch (const std::exception &error) {
        result.failure =
            platform::DbError(platform::dberr::Generic, QString::fromLocal8Bit(error.what()));
    }
    return result;
}

} // namespace billing
