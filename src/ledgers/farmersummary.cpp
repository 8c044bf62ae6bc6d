/*
 * Builds one summary row per account for a period, with opening and closing balance, milk averages
 * and money sums, then turns the rows into list cells and print rows. ReadSummary gathers
 * balances, period sums and milk in separate bulk reads and joins them by account id. SummaryCells
 * and SummaryTotalsText make the shown texts, which FillSummaryPrint later reads back by
 * SummaryColumn. The enum, the headings, the cells and the farmer column names must therefore stay
 * in the same order.
 */
#include "farmersummary.h"

#include "data/balances.h"
#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/periodsums.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"

#include <QHash>

namespace ledgers {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

// The print's columns of the farmer's own texts, in the order
// SummaryRow::farmer holds them.
constexpr const char *FarmerColumns[] = {"T23", "T24", "T25", "T26", "T27",
                                         "T28", "T29", "T30", "T34", "T35"};
// FillSummaryPrint indexes this array by list column. Adding a farmer column without a name here
// stops the build instead of reading past the end.
static_assert(std::size(FarmerColumns) == SummaryColumnCount - FirstFarmerColumn);

QString twoDecimals(double x)
{
    return numbers::formatFixed(numbers::roundHalfEven(x, 2), 2);
}

QString balanceText(double balance)
{
    return data::BalanceText(balance, data::ZeroSide::Debit);
}

// The first two members come from an SQL aggregate, the last three from a loop over the lines;
// milkOf fills them in two passes.
struct Milk
{
    double litres = 0; // the engine's sum
    double avgFatRate = 0;
    double q = 0, f = 0, s = 0; // summed line by line
};

// The milk lines of the period by account: the litres and the plain mean of
// the fat rate as the engine aggregates them, and the weighted averages'
// sums added line by line.
QHash<qint64, Milk> milkOf(const platform::Database &db, const QDate &from, const QDate &to,
                           SummaryMilk kind)
{
    // The period is half open: the upper bound is the day after the last one and is compared with
    // <, so a last-day entry that also carries a time is still counted. Both queries use these
    // same three values.
    const QVariantList period{
        entrytypes::word(kind == SummaryMilk::Purchase ? entrytypes::Type::MilkPurchase
                                                       : entrytypes::Type::MilkSale),
        data::computed::isoDay(from), data::computed::isoDayAfter(to)};
    QHash<qint64, Milk> milk;
    // TOTAL gives 0 where SUM would give Null. The mean divides by the number of lines, whatever
    // their quantity, and a group has at least one line, so the divisor is not zero.
    const platform::RecordSet sums = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, TOTAL(Qty), TOTAL(FatRate) / COUNT(*) FROM Transaction1 "
                       "WHERE TransactionType = ? AND \"Date\" >= ? AND \"Date\" < ? "
                       "GROUP BY AccountID"),
        period);
    for (const QVariantList &row : sums.rows())
        milk.insert(row.at(0).toLongLong(), {row.at(1).toDouble(), row.at(2).toDouble()});
    // Floating-point sums depend on the order of adding, so the lines are read in a fixed order by
    // account, date and voucher.
    const platform::RecordSet lines = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, Qty, FatKG, SNFPercentage FROM Transaction1 "
                       "WHERE TransactionType = ? AND \"Date\" >= ? AND \"Date\" < ? "
                       "ORDER BY AccountID, \"Date\", VoucherID"),
        period);
    for (const QVariantList &row : lines.rows()) {
        // Finds the entry made by the first query, as both select the same lines, and adds to its
        // three sums, which start at 0.
        Milk &m = milk[row.at(0).toLongLong()];
        const double qty = row.at(1).toDouble();
        m.q += qty;
        m.f += row.at(2).toDouble();
        // SNF is a percentage and has to be weighted by quantity: 20 at 8.5 adds 1.7. FatKG is
        // already a quantity and is added as it stands.
        m.s += qty * row.at(3).toDouble() / 100;
    }
    return milk;
}

// A positive closing counts as debit and a negative one as credit. With all three flags off no
// account passes.
bool kept(double closing, const SummaryFilter &filter)
{
    return (filter.debit && closing > 0) || (filter.credit && closing < 0) ||
           (filter.zero && closing == 0);
}

} // namespace

std::optional<Summary> ReadSummary(const platform::Database &db, const QDate &from, const QDate &to,
                                   SummaryMilk kind, const SummaryFilter &filter)
{
    data::computed::checkDate(from);
    data::computed::checkDate(to);
    const platform::RecordSet accounts = data::openRecordset(
        db, QStringLiteral("SELECT AccountID, PartyCode, AccountName, Mobile, Address, City, ON5, "
                           "OT5, OT11, OT12, OT13, OT14, OT15, OT16 FROM Account "
                           "ORDER BY PartyCode, AccountID"));
    QList<qint64> ids;
    for (const QVariantList &row : accounts.rows())
        ids << row.at(0).toLongLong();
    const QHash<qint64, data::PeriodBalances> balances =
        data::AccountBalancesAroundEach(db, ids, from, to);
    if (balances.isEmpty() && !ids.isEmpty())
        return std::nullopt; // the read has shown its box
    // An account without an entry, or without a balance for the last day, counts as zero and so
    // falls under the zero filter.
    const auto closingOf = [&balances](qint64 id) {
        return balances.value(id).on.value_or(numbers::ExactSum());
    };
    // Filtering comes first so that the period sums are read only for accounts that will be
    // listed.
    QList<qint64> keptIds;
    for (qint64 id : std::as_const(ids)) {
        // The rounded figure decides, so an account shown as zero is treated as zero even if its
        // exact sum is not.
        if (kept(closingOf(id).rounded(), filter))
            keptIds << id;
    }
    const QHash<qint64, data::PeriodSums> sums = data::PeriodSumsEach(db, keptIds, from, to);
    // An empty result is a failure only when ids were asked for; a filter that keeps nobody gives
    // an empty summary instead.
    if (sums.isEmpty() && !keptIds.isEmpty())
        return std::nullopt;
    // This read covers all accounts with milk in the period. Those filtered out are simply not
    // looked up below.
    const QHash<qint64, Milk> milk = milkOf(db, from, to, kind);

    Summary summary{from, to, {}, {}};
    // The totals are exact sums of the farmers' exact figures, rounded once.
    struct
    {
        numbers::ExactSum opening, credits, debits, commission, closing;
    } exact;
    for (const QVariantList &row : accounts.rows()) {
        const qint64 id = row.at(0).toLongLong();
        const numbers::ExactSum opening = balances.value(id).before.value_or(numbers::ExactSum());
        const numbers::ExactSum closing = closingOf(id);
        // Must be the same test as the one that filled keptIds: an account let through only here
        // would have no entry in sums and show zero money.
        if (!kept(closing.rounded(), filter))
            continue;
        SummaryRow r;
        r.id = id;
        r.code = platform::textOf(row.at(1));
        r.name = platform::textOf(row.at(2));
        r.mobile = platform::textOf(row.at(3));
        // The first four columns have fields of their own. The remaining ten, Address to OT16, are
        // taken in query order, which is the order FarmerColumns expects.
        for (int c = 4; c < row.size(); ++c)
            r.farmer << platform::textOf(row.at(c));
        r.opening = opening.rounded();
        r.closing = closing.rounded();
        // A find, not value(), because an account without milk lines must be told apart from one
        // whose lines add up to zero; SummaryCells leaves cells blank for the former.
        if (const auto m = milk.constFind(id); m != milk.cend()) {
            r.hasMilk = true;
            r.litres = m->litres;
            r.avgFatRate = m->avgFatRate;
            // Lines whose quantities add up to zero give no weighted average, so both stay 0 and
            // the division is avoided.
            if (m->q != 0) {
                // With a quantity of 50, 3.5 of fat and 4.25 of SNF, the averages are 7 and 8.5
                // percent.
                r.avgFat = 100 * m->f / m->q;
                r.avgSnf = 100 * m->s / m->q;
            }
        }
        const data::PeriodSums s = sums.value(id);
        r.credits = s.credits.rounded();
        r.debits = s.debits.rounded();
        r.commission = s.commission.rounded();

        // Litres are added as plain doubles, unlike the money below, which goes through exact
        // sums.
        if (r.hasMilk)
            summary.totals.litres += r.litres;
        exact.opening += opening;
        exact.credits += s.credits;
        exact.debits += s.debits;
        exact.commission += s.commission;
        exact.closing += closing;
        summary.rows << r;
    }
    // Because rounding happens after adding, a total can differ slightly from the sum of the
    // rounded figures in the rows.
    SummaryTotals &t = summary.totals;
    t.opening = exact.opening.rounded();
    t.credits = exact.credits.rounded();
    t.debits = exact.debits.rounded();
    t.commission = exact.commission.rounded();
    t.closing = exact.closing.rounded();
    return summary;
}

const QStringList &SummaryHeadings()
{
    // Built on the first call and kept. The farmer columns get empty headings so that the list has
    // SummaryColumnCount of them.
    static const QStringList headings = [] {
        QStringList h{
            QStringLiteral("Code"),       QStringLiteral("ID"),        QStringLiteral("Name"),
            QStringLiteral("Mobile"),     QStringLiteral("Op. Bal."),  QStringLiteral("Milk Ltr."),
            QStringLiteral("A.Fat%"),     QStringLiteral("Avg Fat @"), QStringLiteral("Avg Snf %"),
            QStringLiteral("Milk Amt."),  QStringLiteral("Advance"),   QStringLiteral("Commission"),
            QStringLiteral("Balance Amt")};
        while (h.size() < SummaryColumnCount)
            h << QString();
        return h;
    }();
    return headings;
}

QStringList SummaryCells(const SummaryRow &row)
{
    // The order is that of SummaryColumn. Credits stand under "Milk Amt." and debits under
    // "Advance". Without milk the litres and the fat rate are blank, while the two weighted
    // averages read "0.00".
    QStringList cells{row.code,
                      QString::number(row.id),
                      row.name,
                      row.mobile,
                      balanceText(row.opening),
                      row.hasMilk ? twoDecimals(qAbs(row.litres)) : QString(),
                      twoDecimals(qAbs(row.avgFat)),
                      row.hasMilk ? twoDecimals(qAbs(row.avgFatRate)) : QString(),
                      twoDecimals(qAbs(row.avgSnf)),
                      twoDecimals(row.credits),
                      twoDecimals(row.debits),
                      twoDecimals(row.commission),
                      balanceText(row.closing)};
    cells += row.farmer;
    // Fills up a row with fewer farmer texts, since FillSummaryPrint reads up to the last column
    // without checking the length.
    while (cells.size() < SummaryColumnCount)
        cells << QString();
    return cells;
}

SummaryTotalTexts SummaryTotalsText(const SummaryTotals &t)
{
    // Matched by position to SummaryTotalTexts: credits become milkAmount and debits become
    // advance.
    return {balanceText(t.opening), twoDecimals(t.litres),     twoDecimals(t.credits),
            twoDecimals(t.debits),  twoDecimals(t.commission), balanceText(t.closing)};
}

void FillSummaryPrint(const platform::Database &target, const platform::Database &company,
                      const SummaryPrint &print)
{
    const QVariantList letterhead = data::LetterheadColumns(company);
    const QString heading = QStringLiteral("FARMER SUMMARY FROM ") +
                            print.from.toString(QLatin1String(DayFormat)) + QStringLiteral(" TO ") +
                            print.to.toString(QLatin1String(DayFormat));
    const SummaryTotalTexts &t = print.totals;
    QList<data::PrintRow> rows;
    for (const QStringList &c : print.cells) {
        data::PrintRow row;
        // The milk amount goes in twice, as text in T6 and as a number in N6 parsed from that same
        // text.
        row.add("T16", heading)
            .add("t1", c.at(CodeColumn))
            .add("T2", c.at(NameColumn))
            .add("T3", c.at(MobileColumn))
            .add("T4", c.at(OpeningColumn))
            .add("T5", c.at(LitresColumn))
            .add("T31", c.at(FatColumn))
            .add("T32", c.at(FatRateColumn))
            .add("T33", c.at(SnfColumn))
            .add("T6", c.at(MilkAmountColumn))
            .add("N6", numbers::valOf(c.at(MilkAmountColumn)))
            .add("T7", c.at(AdvanceColumn))
            .add("T8", c.at(CommissionColumn))
            .add("T9", c.at(ClosingColumn));
        // Shifts the list column to an index into the names: column 13 goes to "T23" and column 22
        // to "T35".
        for (int f = FirstFarmerColumn; f < SummaryColumnCount; ++f)
            row.add(FarmerColumns[f - FirstFarmerColumn], c.at(f));
        // The same totals are repeated on each row, as Printing receives no separate totals row.
        row.add("T11", t.opening)
            .add("T12", t.litres)
            .add("T13", t.milkAmount)
            .add("T14", t.advance)
            .add("T21", t.commission)
            .add("T22", t.closing)
            .addLetterhead(letterhead);
        rows << row;
    }
    data::ReplacePrintRows(target, rows);
}

} // namespace ledgers
