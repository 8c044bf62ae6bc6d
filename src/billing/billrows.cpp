/*
 * Turns farmer bills into rows of Printing of Companies12.mdb and runs the bill design over them.
 * A bill's header, movements and balances become one set of columns, which is repeated on a row
 * for each of its milk lines. The rows are the only link between writing and printing: the layout
 * functions take no bill and show whatever the table holds. Appending does not empty the table, so
 * ClearBillReport comes first, then the appends, then the layout or print.
 */
#include "billrows.h"

#include "data/balances.h"
#include "data/dbmodule.h"
#include "data/entrytypes.h"
#include "data/ledgerwalk.h"
#include "data/lookups.h"
#include "data/printing.h"
#include "data/reports.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "viewer/reportcontrol.h"

#include <QFile>

#include <algorithm>

namespace report = platform::report;
using platform::DbError;

namespace billing {

namespace {

constexpr qint64 FileNotFoundError = 53;
constexpr auto BuiltInDesign = ":/designs/FarmerBill.rpt";

QString dayText(const QVariant &value)
{
    return platform::dateOf(value).toString(QStringLiteral("dd-MM-yyyy"));
}

QString money(double amount)
{
    return numbers::formatFixed(amount, 2);
}

// vchNo: the VchNo of the row's voucher (Null without one).
QString description(const platform::Database &db, const QString &type, qint64 voucherId,
                    const QVariant &narration, const QVariant &vchNo)
{
    // A missing number leaves the label alone: VchNo 12 gives "Slip No. 12", Null gives "Slip No.
    // ".
    const auto numbered = [&vchNo](const QString &label) -> QString {
        return label + (vchNo.isNull() ? QString() : numbers::plainNumber(vchNo.toDouble()));
    };
    using entrytypes::Type;
    if (entrytypes::is(type, Type::MilkPurchase) || entrytypes::is(type, Type::MilkSale))
        return numbered(QStringLiteral("Slip No. "));
    if (entrytypes::is(type, Type::Bill))
        return numbered(QStringLiteral("Bill No. "));
    if (entrytypes::is(type, Type::Sale))
        return data::ItemSaleParticulars(db, voucherId);
    // Types without a rule above show the narration of the ledger row itself.
    return platform::textOf(narration);
}

// Each value followed by a carriage return alone, the last one too.
QString memo(const QList<LedgerMovement> &movements, QString LedgerMovement::*value)
{
    QString text;
    // Every movement adds an entry, even an empty one, so the nth entry of each memo belongs to
    // the same movement. A credit of 50 puts "50.00" in the credit memo and an empty entry in the
    // debit memo; skipping the empty one would shift the later debits up against the wrong dates.
    for (const LedgerMovement &m : movements)
        text += m.*value + u'\r';
    return text;
}

// A balance as its text column holds it; empty when the routine failed.
QVariant balanceText(const std::optional<numbers::ExactSum> &balance)
{
    return balance ? QVariant(numbers::plainAmount(balance->rounded())) : QVariant(QString());
}

// The program's own copy, so a bill prints even without the file.
report::Design builtInCopy()
{
    // The path starts with ":/", so this reads a resource built into the program, not a file on
    // disk. The error below names the design file of the program folder instead, which is the name
    // a user can look for.
    QFile builtIn{QLatin1String(BuiltInDesign)};
    if (!builtIn.open(QIODevice::ReadOnly))
        throw DbError(FileNotFoundError,
                      QStringLiteral("Report design missing: \"%1\" is not in the program folder.")
                          .arg(QLatin1String(FarmerBillDesignFile)));
    return report::Design::parse(builtIn.readAll());
}

modReportControl::DesignSource farmerBillDesign()
{
    // builtInCopy is passed as a function and not called here, so its missing-design error cannot
    // arise merely from asking for the source.
    return modReportControl::FolderDesign(QLatin1String(FarmerBillDesignFile), builtInCopy);
}

const platform::Database &companyList()
{
    // Each request makes sure the list database is open before handing out its connection, so
    // callers need no opening step of their own.
    if (!dbModule::OpenCompanyListDb())
        throw DbError(platform::dberr::NotOpen,
                      QStringLiteral("opening Companies12.mdb for the bill report"));
    return dbModule::CompanyListDatabase();
}

// The closing balance as the bill prints it: the balance on the period's
// last day, with the bill's own credit when the bill is dated after the
// period (on or before it, the balance holds the credit already).
std::optional<numbers::ExactSum> closingBalance(const BillReport &bill,
                                                std::optional<numbers::ExactSum> onLastDay)
{
    // Debits count as positive, so a credit is subtracted: 200 debit on the last day and a bill
    // credit of 500 dated later give -300, which is 300 owed to the farmer. An invalid QDate sorts
    // before every real date, so without the isValid() test a bill with no readable period end
    // would have its credit applied here.
    if (onLastDay && bill.to.isValid() && bill.billDate > bill.to)
        *onLastDay -= bill.credit;
    return onLastDay;
}

} // namespace

// The table is built on the first call and shared from then on. Its print slots must stay apart
// from those billColumns fills, because both sets are joined into one row. Rate and Amount carry a
// second function that gives the stored number beside the two-decimal text.
const QList<data::LineColumn<BillLine>> &BillLineColumns()
{
    using Line = BillLine;
    constexpr Qt::Alignment L = Qt::AlignLeft;
    constexpr Qt::Alignment R = Qt::AlignRight;
    constexpr Qt::Alignment C = Qt::AlignHCenter;
    // The designed widths at 15 twips to a pixel.
    static const QList<data::LineColumn<Line>> table = {
        {"ID", 0, L, [](const Line &l) { return QString::number(l.milkVoucherId); }, "N10"},
        {"Date", 100, L, [](const Line &l) { return l.date; }, "T6"},
        {"Entry No.", 80, L, [](const Line &l) { return l.entryNo; }, "T8"},
        {"Shift", 106, L, [](const Line &l) { return l.shift; }, "T7"},
        {"Type", 66, L, [](const Line &l) { return l.milkType; }, "T9"},
        {"Litre", 66, R, [](const Line &l) { return l.litres; }, "N3"},
        {"Fat %", 80, R, [](const Line &l) { return l.fat; }, "N4"},
        {"Fat Kg", 80, C, [](const Line &l) { return l.fatKg; }, "N8"},
        {"CLR", 80, C, [](const Line &l) { return l.clr; }, "N5"},
        {"SNF", 80, C, [](const Line &l) { return l.snf; }, "N7"},
        {"Rate", 86, R, [](const Line &l) { return l.rate; }, "N6",
         [](const Line &l) { return QVariant(l.storedRate); }},
        {"Amount", 133, R, [](const Line &l) { return l.amount; }, "N9",
         [](const Line &l) { return QVariant(l.storedAmount); }},
    };
    return table;
}

void SortBillLines(QList<BillLine> &lines)
{
    // The sort must be stable, since lines equal in date, shift and milk type have no further key
    // to keep them in their order.
    std::stable_sort(lines.begin(), lines.end(), [](const BillLine &a, const BillLine &b) {
        if (a.day != b.day)
            return a.day < b.day;
        // Morning before Evening: the shifts in descending text order.
        const int shift = a.shift.compare(b.shift, Qt::CaseInsensitive);
        // "Morning" compares greater than "Evening", so the greater text goes first. A line with
        // an empty shift therefore comes after both.
        if (shift != 0)
            return shift > 0;
        return a.milkType.compare(b.milkType, Qt::CaseInsensitive) < 0;
    });
}

// The end of the period is asked for as "before the next day": a period ending on the 10th takes
// dates below the 11th, so a row stored with a time of day on the 10th still counts. IS NOT keeps
// rows whose VoucherID is Null, which a plain <> would drop, and the left join keeps rows that
// have no voucher.
QList<LedgerMovement> ReadOtherMovements(const platform::Database &db, qint64 accountId,
                                         const QDate &from, const QDate &to, qint64 billVoucherId)
{
    // Only the bill's own posting stays out: the bill of the period before,
    // dated the day after it ended, falls in this period and moves the
    // balance like any other entry.
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT t.\"Date\", t.TranType, t.VoucherID, t.DC, t.Amount, "
                                "t.ShortNarration, v.VchNo FROM \"Tran\" t "
                                "LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID "
                                "WHERE t.AccountID = ? AND t.\"Date\" >= ? AND t.\"Date\" < ? "
                                "AND t.VoucherID IS NOT ? "
                                "ORDER BY t.\"Date\", t.VoucherID DESC"),
                 {accountId, from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate),
                  billVoucherId});
    QList<LedgerMovement> movements;
    movements.reserve(rs.recordCount());
    for (const QVariantList &row : rs.rows()) {
        LedgerMovement m;
        m.date = dayText(row.at(0));
        m.type = platform::textOf(row.at(1));
        // The indexes follow the SELECT list: 2 is the VoucherID, 5 the narration and 6 the VchNo.
        // For an item sale this call looks up the particulars through the database, once for each
        // such row.
        m.description = description(db, m.type, row.at(2).toLongLong(), row.at(5), row.at(6));
        const double amount = row.at(4).toDouble();
        // Whatever is not "C" is treated as a debit.
        const bool credit = platform::textOf(row.at(3)) == u"C";
        // A credit of 80 is held as -80, printed as "-80.00" in the signed column and "80.00" in
        // the credit column. Zero is left alone because negating it gives a negative zero, which
        // can print with a minus sign.
        m.stored = credit && amount != 0.0 ? -amount : amount;
        m.signedAmount = money(m.stored);
        (credit ? m.credit : m.debit) = money(amount);
        movements << m;
    }
    return movements;
}

void ClearBillReport()
{
    data::PrintWriter(companyList()).clear();
}

BillReportWriter::BillReportWriter(const platform::Database &company)
    : m_company(company), m_letterhead(data::LetterheadColumns(company)), m_rows(companyList())
{
}

data::PrintRow BillReportWriter::billColumns(const BillReport &bill,
                                             const data::PeriodBalances &balances) const
{
    const QString printName =
        modVoucherModify::AccountField(m_company, bill.accountId, QStringLiteral("PrintName"))
            .toString();
    // Credits are already negative in stored, so this is debits less credits: a debit of 100 and a
    // credit of 30 give 70. The sum is kept exact and rounded once, when it goes into N11.
    numbers::ExactSum net;
    for (const LedgerMovement &m : bill.movements)
        net.add(m.stored);
    // Slots are matched to the design by name, so a renamed slot here needs the same change there.
    // C10 is the balance before the period and C11 the closing one.
    data::PrintRow row;
    row.add("N1", double(bill.billVoucherId))
        .add("t1", bill.billDate.toString(QStringLiteral("dd-MM-yyyy")))
        .add("T31", QString(bill.fromText + QStringLiteral(" To ") + bill.toText))
        .add("T2", bill.billNo)
        .add("N2", double(bill.accountId))
        .add("T3", bill.partyCode)
        .add("T4", bill.accountName)
        .add("T11", printName.isEmpty() ? QVariant() : QVariant(printName))
        .add("T12", bill.fromText)
        .add("T13", bill.toText)
        .add("m1", memo(bill.movements, &LedgerMovement::date))
        .add("M2", memo(bill.movements, &LedgerMovement::type))
        .add("M3", memo(bill.movements, &LedgerMovement::description))
        .add("M4", memo(bill.movements, &LedgerMovement::signedAmount))
        .add("M5", memo(bill.movements, &LedgerMovement::credit))
        .add("M6", memo(bill.movements, &LedgerMovement::debit))
        .add("N11", net.rounded())
        .add("C10", balanceText(balances.before))
        .add("C11", balanceText(closingBalance(bill, balances.on)))
        .add("N12", bill.amount.rounded())
        .addLetterhead(m_letterhead);
    return row;
}

void BillReportWriter::append(const BillReport &bill, const data::PeriodBalances &balances)
{
    if (bill.lines.isEmpty())
        return;
    // Built once for the bill, since it reads the print name and joins all the memos; each line
    // then works on a copy.
    const data::PrintRow row = billColumns(bill, balances);
    // One row per line: the bill's columns, then the line's.
    for (const data::PrintRow &line : bill.lines)
        m_rows.append(data::PrintRow(row).add(line));
}

void AppendBillReportRows(const platform::Database &company, const BillReport &bill)
{
    // Tested before the transaction starts, so a bill without lines neither opens the list
    // database nor takes a write lock.
    if (bill.lines.isEmpty())
        return;
    // Opened before the writer is made and committed after the last row, so a failure part way
    // never reaches the commit and half a bill is not kept.
    platform::WriteTransaction tx(companyList());
    BillReportWriter(company).append(
        bill, data::AccountBalancesAround(company, bill.accountId, bill.from, bill.to));
    tx.commit();
}

report::Document FarmerBillDocument()
{
    // Lays out the rows present at the moment of the call, so they must be written before it.
    return modReportControl::LayOut(farmerBillDesign());
}

void RunFarmerBillDesign(bool toPrinter, const QString &of)
{
    // Printer and preview use the same design source as FarmerBillDocument, so the three agree on
    // the layout.
    modReportControl::Run(farmerBillDesign(),
                          toPrinter ? modReportControl::Destination::Printer
                                    : modReportControl::Destination::Preview,
                          {"FarmerBillPreview", QStringLiteral("Farmer Bill")}, of);
}

QString BillRunPrintName(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd-MM-yyyy");
    return from.toString(format) + QStringLiteral(" To ") + to.toString(format);
}

} // namespace billing
