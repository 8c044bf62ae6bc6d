#include "farmersummary.h"

#include "data/balances.h"
#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/periodsums.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

#include <QHash>

namespace ledgers {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

QString twoDecimals(double x)
{
    return numbers::formatFixed(numbers::roundHalfEven(x, 2), 2);
}

QString balanceText(double balance)
{
    return data::BalanceText(balance, data::ZeroSide::Debit);
}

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
    const QVariantList period{
        entrytypes::word(kind == SummaryMilk::Purchase ? entrytypes::Type::MilkPurchase
                                                       : entrytypes::Type::MilkSale),
        modVoucherModify::computed::isoDay(from), modVoucherModify::computed::isoDayAfter(to)};
    QHash<qint64, Milk> milk;
    const platform::RecordSet sums = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, TOTAL(Qty), TOTAL(FatRate) / COUNT(*) FROM Transaction1 "
                       "WHERE TransactionType = ? AND \"Date\" >= ? AND \"Date\" < ? "
                       "GROUP BY AccountID"),
        period);
    for (const QVariantList &row : sums.rows())
        milk.insert(row.at(0).toLongLong(), {row.at(1).toDouble(), row.at(2).toDouble()});
    const platform::RecordSet lines = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, Qty, FatKG, SNFPercentage FROM Transaction1 "
                       "WHERE TransactionType = ? AND \"Date\" >= ? AND \"Date\" < ? "
                       "ORDER BY AccountID, \"Date\", VoucherID"),
        period);
    for (const QVariantList &row : lines.rows()) {
        Milk &m = milk[row.at(0).toLongLong()];
        const double qty = row.at(1).toDouble();
        m.q += qty;
        m.f += row.at(2).toDouble();
        m.s += qty * row.at(3).toDouble() / 100;
    }
    return milk;
}

bool kept(double closing, const SummaryFilter &filter)
{
    return (filter.debit && closing > 0) || (filter.credit && closing < 0) ||
           (filter.zero && closing == 0);
}

} // namespace

std::optional<Summary> ReadSummary(const platform::Database &db, const QDate &from, const QDate &to,
                                   SummaryMilk kind, const SummaryFilter &filter)
{
    modVoucherModify::computed::checkDate(from);
    modVoucherModify::computed::checkDate(to);
    const platform::RecordSet accounts = data::openRecordset(
        db, QStringLiteral("SELECT AccountID, PartyCode, AccountName, Mobile, Address, City, ON5, "
                           "OT5, OT11, OT12, OT13, OT14, OT15, OT16 FROM Account "
                           "ORDER BY PartyCode, AccountID"));
    QList<qint64> ids;
    for (const QVariantList &row : accounts.rows())
        ids << row.at(0).toLongLong();
    const QHash<qint64, modVoucherModify::PeriodBalances> balances =
        modVoucherModify::AccountBalancesAroundEach(db, ids, from, to);
    if (balances.isEmpty() && !ids.isEmpty())
        return std::nullopt; // the read has shown its box
    const auto closingOf = [&balances](qint64 id) {
        return balances.value(id).on.value_or(numbers::ExactSum());
    };
    QList<qint64> keptIds;
    for (qint64 id : std::as_const(ids)) {
        if (kept(closingOf(id).rounded(), filter))
            keptIds << id;
    }
    const QHash<qint64, modVoucherModify::PeriodSums> sums =
        modVoucherModify::PeriodSumsEach(db, keptIds, from, to);
    if (sums.isEmpty() && !keptIds.isEmpty())
        return std::nullopt;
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
        if (!kept(closing.rounded(), filter))
            continue;
        SummaryRow r;
        r.id = id;
        r.code = platform::textOf(row.at(1));
        r.name = platform::textOf(row.at(2));
        r.mobile = platform::textOf(row.at(3));
        for (int c = 4; c < row.size(); ++c)
            r.farmer << platform::textOf(row.at(c));
        r.opening = opening.rounded();
        r.closing = closing.rounded();
        if (const auto m = milk.constFind(id); m != milk.cend()) {
            r.hasMilk = true;
            r.litres = m->litres;
            r.avgFatRate = m->avgFatRate;
            if (m->q != 0) {
                r.avgFat = 100 * m->f / m->q;
                r.avgSnf = 100 * m->s / m->q;
            }
        }
        const modVoucherModify::PeriodSums s = sums.value(id);
        r.credits = s.credits.rounded();
        r.debits = s.debits.rounded();
        r.commission = s.commission.rounded();

        if (r.hasMilk)
            summary.totals.litres += r.litres;
        exact.opening += opening;
        exact.credits += s.credits;
        exact.debits += s.debits;
        exact.commission += s.commission;
        exact.closing += closing;
        summary.rows << r;
    }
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
    while (cells.size() < SummaryColumnCount)
        cells << QString();
    return cells;
}

SummaryTotalTexts SummaryTotalsText(const SummaryTotals &t)
{
    return {balanceText(t.opening), twoDecimals(t.litres),     twoDecimals(t.credits),
            twoDecimals(t.debits),  twoDecimals(t.commission), balanceText(t.closing)};
}

void FillSummaryPrint(const platform::Database &target, const platform::Database &company,
                      const SummaryPrint &print)
{
    const QVariantList letterhead = modVoucherModify::LetterheadColumns(company);
    const QString heading = QStringLiteral("FARMER SUMMARY FROM ") +
                            print.from.toString(QLatin1String(DayFormat)) + QStringLiteral(" TO ") +
                            print.to.toString(QLatin1String(DayFormat));
    platform::WriteTransaction tx(target);
    target.execute(QStringLiteral("DELETE FROM Printing"));
    platform::Statement insert = target.prepare(QStringLiteral(
        "INSERT INTO Printing (T16, t1, T2, T3, T4, T5, T31, T32, T33, T6, N6, T7, T8, T9, "
        "T23, T24, T25, T26, T27, T28, T29, T30, T34, T35, T11, T12, T13, T14, T21, T22, "
        "C1, c2, c3, c4, c5, c6, c7, C8, C9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const SummaryTotalTexts &t = print.totals;
    for (const QStringList &c : print.cells) {
        QVariantList values{heading,
                            c.at(CodeColumn),
                            c.at(NameColumn),
                            c.at(MobileColumn),
                            c.at(OpeningColumn),
                            c.at(LitresColumn),
                            c.at(FatColumn),
                            c.at(FatRateColumn),
                            c.at(SnfColumn),
                            c.at(MilkAmountColumn),
                            numbers::valOf(c.at(MilkAmountColumn)),
                            c.at(AdvanceColumn),
                            c.at(CommissionColumn),
                            c.at(ClosingColumn)};
        for (int f = FirstFarmerColumn; f < SummaryColumnCount; ++f)
            values << c.at(f);
        values << t.opening << t.litres << t.milkAmount << t.advance << t.commission << t.closing;
        insert.execute(values + letterhead);
    }
    tx.commit();
}

} // namespace ledgers
