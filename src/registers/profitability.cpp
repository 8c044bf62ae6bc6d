#include "profitability.h"

#include "data/balances.h"
#include "data/entrytypes.h"
#include "data/printing.h"
#include "data/reports.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"

#include <future>
#include <optional>

namespace registers {

namespace {

const QString Rule = QStringLiteral("----------------");
const QString ValueRule = QStringLiteral("----------");

QString shown(double x)
{
    return numbers::formatFixed(numbers::roundHalfEven(x, 2), 2);
}

// A sum or average that may have no value (no row): empty then.
QString shownOrEmpty(const QVariant &value)
{
    return value.isNull() ? QString() : shown(platform::numberOf(value));
}

QVariantList period(const QDate &from, const QDate &to)
{
    // The day after To, so that a date stored with a time still counts.
    return {from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)};
}

using entrytypes::Counted;

// Over more days a period's lines are summed in two halves at once, and its
// farmers counted account by account.
constexpr qint64 LongPeriodDays = 60;

} // namespace

namespace {

// The sums of the lines of each kind over [from, until): Qty and Subtotal
// of each milk type and shift, then the purchases' FAT %, FAT kg, rate and
// every line's amount, each as its sum and the count of lines that hold it.
struct PeriodSums
{
    static constexpr int Places = 4;
    double litres[2][Places] = {}, value[2][Places] = {};
    double sum[2][4] = {};
    qint64 held[2][4] = {};

    // Adds the sums of another part of the period.
    void add(const PeriodSums &other)
    {
        for (int kind = 0; kind < 2; ++kind) {
            for (int place = 0; place < Places; ++place) {
                litres[kind][place] += other.litres[kind][place];
                value[kind][place] += other.value[kind][place];
            }
            for (int h = 0; h < 4; ++h) {
                sum[kind][h] += other.sum[kind][h];
                held[kind][h] += other.held[kind][h];
            }
        }
    }
};
enum Held
{
    HeldFat,
    HeldFatKg,
    HeldRate,
    HeldAmount
};

// The statement of readSums: the sums of each milk type and shift side by
// side, then the sums and counts of the purchases' figures; its values
// before the kinds and the period.
QString sumsSql(QVariantList &values)
{
    QString sums;
    for (const char *type : MilkPeriod::Types) {
        for (const char *shift : MilkPeriod::Shifts) {
            for (const char *column : {"Qty", "Subtotal"}) {
                sums += QStringLiteral(", TOTAL(CASE WHEN milktype = ? AND Shift = ? THEN %1 END)")
                            .arg(QLatin1String(column));
                values << QLatin1String(type) << QLatin1String(shift);
            }
        }
    }
    return QStringLiteral("SELECT TransactionType") + sums +
           QStringLiteral(", TOTAL(FatPercentage), COUNT(FatPercentage), TOTAL(FatKG), "
                          "COUNT(FatKG), TOTAL(MilkRate), COUNT(MilkRate), TOTAL(Subtotal), "
                          "COUNT(Subtotal) FROM Transaction1 WHERE TransactionType IN (?, ?) AND "
                          "\"Date\" >= ? AND \"Date\" < ? GROUP BY TransactionType");
}

PeriodSums readSums(const platform::Database &db, const QString &from, const QString &until)
{
    // One pass over the lines in the order of the (type, date) index: the
    // sums of each milk type and shift are taken side by side rather than
    // grouped, which would sort a year of lines. The words compare as the
    // columns do, without regard to case.
    QVariantList values;
    const QString sql = sumsSql(values);
    values << entrytypes::word(entrytypes::Type::MilkPurchase)
           << entrytypes::word(entrytypes::Type::MilkSale) << from << until;
    const platform::RecordSet rs = db.query(sql, values);
    PeriodSums period;
    for (const QVariantList &r : rs.rows()) {
        const int kind = entrytypes::countedAs(r.at(0)) == Counted::MilkSale ? 1 : 0;
        for (int place = 0; place < PeriodSums::Places; ++place) {
            period.litres[kind][place] += platform::numberOf(r.at(1 + 2 * place));
            period.value[kind][place] += platform::numberOf(r.at(2 + 2 * place));
        }
        const int rest = 1 + 2 * PeriodSums::Places;
        for (int h = 0; h < 4; ++h) {
            period.sum[kind][h] += platform::numberOf(r.at(rest + 2 * h));
            period.held[kind][h] += r.at(rest + 2 * h + 1).toLongLong();
        }
    }
    return period;
}

// The farmers with a line of the kind in the period. Over a long period
// each account is looked up in the (account, type) index, which answers at
// its first line; over a short one the period's lines are fewer than the
// accounts, and are read by type and date.
qint64 partiesOf(const platform::Database &db, entrytypes::Type kind, const QString &from,
                 const QString &until, bool longPeriod)
{
    const QString sql =
        longPeriod
            ? QStringLiteral("SELECT COUNT(*) FROM Account a WHERE EXISTS (SELECT 1 FROM "
                             "Transaction1 t WHERE t.AccountID = a.AccountID AND "
                             "t.TransactionType = ? AND +t.\"Date\" >= ? AND +t.\"Date\" < ?)")
            : QStringLiteral("SELECT COUNT(DISTINCT t.AccountID) FROM Transaction1 t WHERE "
                             "t.TransactionType = ? AND t.\"Date\" >= ? AND t.\"Date\" < ? AND "
                             "EXISTS (SELECT 1 FROM Account a WHERE a.AccountID = t.AccountID)");
    return db.scalar(sql, {entrytypes::word(kind), from, until}).toLongLong();
}

// The sums of [first, until). A long period is summed in two halves at
// once, the first on a connection of its own; only outside a transaction,
// whose rows that connection would not see.
PeriodSums sumsOfPeriod(const platform::Database &db, const QDate &from, const QDate &to,
                        const QString &first, const QString &until)
{
    const qint64 days = from.daysTo(to);
    std::future<PeriodSums> firstHalf;
    QString middle = first;
    if (days > LongPeriodDays && db.transactionDepth() == 0 && !db.path().isEmpty()) {
        middle = from.addDays(days / 2).toString(Qt::ISODate);
        firstHalf = std::async(std::launch::async, [path = db.path(), first, middle] {
            platform::Database own =
                platform::Database::open(path, platform::Database::Mode::ReadOnly);
            PeriodSums sums = readSums(own, first, middle);
            own.close();
            return sums;
        });
    }
    PeriodSums sums = readSums(db, middle, until);
    if (firstHalf.valid())
        sums.add(firstHalf.get());
    return sums;
}

} // namespace

MilkPeriod ReadMilkPeriod(const platform::Database &db, const QDate &from, const QDate &to)
{
    const QVariantList bounds = period(from, to);
    const QString first = bounds.at(0).toString(), until = bounds.at(1).toString();
    const bool longPeriod = from.daysTo(to) > LongPeriodDays;
    const PeriodSums sums = sumsOfPeriod(db, from, to, first, until);

    MilkPeriod milk;
    for (int kind = 0; kind < 2; ++kind) {
        for (int place = 0; place < PeriodSums::Places; ++place) {
            milk.litres[kind][place] = sums.litres[kind][place];
            milk.value[kind][place] = sums.value[kind][place];
        }
        if (sums.held[kind][HeldAmount] > 0)
            milk.amount[kind] = sums.sum[kind][HeldAmount];
    }
    // Suppliers and customers are counted as farmers, not as milk lines.
    milk.parties[0] = partiesOf(db, entrytypes::Type::MilkPurchase, first, until, longPeriod);
    milk.parties[1] = partiesOf(db, entrytypes::Type::MilkSale, first, until, longPeriod);
    // The purchases' averages are plain means over their lines.
    const auto mean = [&](Held h) {
        return sums.held[0][h] > 0 ? QVariant(sums.sum[0][h] / double(sums.held[0][h]))
                                   : QVariant();
    };
    milk.averageFat = mean(HeldFat);
    milk.averageRate = mean(HeldRate);
    if (sums.held[0][HeldFatKg] > 0)
        milk.fatKg = sums.sum[0][HeldFatKg];
    return milk;
}

ReportRows FillMilkProfit(const MilkPeriod &milk)
{
    ReportRows rows;
    for (int t = 0; t < 2; ++t) {
        double total[5] = {};
        for (int s = 0; s < 2; ++s) {
            const int place = 2 * t + s;
            const double bought = milk.value[0][place], sold = milk.value[1][place];
            const double figures[5] = {milk.litres[0][place], bought, milk.litres[1][place], sold,
                                       sold - bought};
            QStringList row{s == 0 ? QLatin1String(MilkPeriod::Types[t]) : QString(),
                            QLatin1String(MilkPeriod::Shifts[s])};
            for (int i = 0; i < 5; ++i) {
                row << shown(figures[i]);
                total[i] += figures[i];
            }
            rows << row;
        }
        rows << (QStringList{QString(), QString()} + QStringList(5, QStringLiteral("-------")));
        QStringList totalRow{QString(), QStringLiteral("Total")};
        for (double figure : total)
            totalRow << shown(figure);
        rows << totalRow;
        rows << (QStringList{QString(), QString()} + QStringList(5, QStringLiteral("=======")));
    }
    return rows;
}

ReportRows FillMilkStatistics(const MilkPeriod &milk)
{
    return {{QStringLiteral("No. of Suppliers"), QString::number(milk.parties[0])},
            {QStringLiteral("No. of Customers"), QString::number(milk.parties[1])},
            {Rule, ValueRule},
            {QStringLiteral("FAT % (Average)"), shownOrEmpty(milk.averageFat)},
            {QStringLiteral("Total FAT Kg."), shownOrEmpty(milk.fatKg)},
            {Rule, ValueRule},
            {QStringLiteral("Average Purchase Price"), shownOrEmpty(milk.averageRate)}};
}

namespace {

// The collection and the payments in cash of the period, none without a
// posting; found through the vouchers' (type, date) index: nothing serves
// the postings by type and date, and a walk over every posting of the file
// would not do.
struct PeriodCash
{
    std::optional<double> collection, payments;
};
PeriodCash cashOfPeriod(const platform::Database &db, const QDate &from, const QDate &to)
{
    QVariantList values = entrytypes::wordsCounted(Counted::CashReceipt) +
                          entrytypes::wordsCounted(Counted::CashPayment);
    const QString types = entrytypes::boundMarks(values.size());
    values += period(from, to);
    values += period(from, to);
    const platform::RecordSet cash = db.query(
        QStringLiteral("SELECT t.TranType, t.DC, SUM(t.Amount) FROM Voucher v JOIN Tran t ON "
                       "t.VoucherID = v.VoucherID WHERE v.TransactionType IN (") +
            types +
            QStringLiteral(") AND v.\"Date\" >= ? AND v.\"Date\" < ? AND t.\"Date\" >= ? AND "
                           "t.\"Date\" < ? GROUP BY t.TranType, t.DC"),
        values);
    PeriodCash result;
    for (const QVariantList &r : cash.rows()) {
        const Counted kind = entrytypes::countedAs(r.at(0));
        const QString side = platform::textOf(r.at(1)).toUpper();
        const double amount = platform::numberOf(r.at(2));
        if (kind == Counted::CashReceipt && side == QLatin1String("C"))
            result.collection = result.collection.value_or(0) + amount;
        else if (kind == Counted::CashPayment && side == QLatin1String("D"))
            result.payments = result.payments.value_or(0) + amount;
    }
    return result;
}

} // namespace

ReportRows FillBalances(const platform::Database &db, const QDate &from, const QDate &to)
{
    const auto [collection, payments] = cashOfPeriod(db, from, to);
    QList<qint64> accounts;
    const platform::RecordSet ids = db.query(QStringLiteral("SELECT AccountID FROM Account"));
    for (const QVariantList &r : ids.rows())
        accounts << r.at(0).toLongLong();
    const QHash<qint64, data::PeriodBalances> balances =
        data::AccountBalancesAroundEach(db, accounts, from, to);
    numbers::ExactSum opReceivable, clReceivable, opPayable, clPayable;
    for (const data::PeriodBalances &b : balances) {
        const numbers::ExactSum before = b.before.value_or(numbers::ExactSum());
        const numbers::ExactSum on = b.on.value_or(numbers::ExactSum());
        (before > numbers::ExactSum() ? opReceivable : opPayable) += before;
        (on > numbers::ExactSum() ? clReceivable : clPayable) += on;
    }
    const bool known = !balances.isEmpty() || accounts.isEmpty();
    const auto balance = [&](numbers::ExactSum sum) {
        return known ? shown(sum.rounded()) : QString();
    };
    const auto optional = [](std::optional<double> sum) { return sum ? shown(*sum) : QString(); };
    return {{QStringLiteral("Op. Receivables"), balance(opReceivable)},
            {QStringLiteral("Cl. Receivables"), balance(clReceivable)},
            {Rule, ValueRule},
            {QStringLiteral("Today's Collection"), optional(collection)},
            {QStringLiteral("Today's Payments"), optional(payments)},
            {Rule, ValueRule},
            {QStringLiteral("Op. Payables"), balance(-opPayable)},
            {QStringLiteral("Cl. Payables"), balance(-clPayable)}};
}

ReportRows FillSalesAndPurchases(const platform::Database &db, const MilkPeriod &milk,
                                 const QDate &from, const QDate &to)
{
    QVariantList values = entrytypes::wordsCounted(Counted::ItemSale) +
                          entrytypes::wordsCounted(Counted::ItemPurchase);
    const QString types = entrytypes::boundMarks(values.size());
    values += period(from, to);
    const platform::RecordSet items = db.query(
        QStringLiteral("SELECT TransactionType, SUM(Subtotal) FROM \"Transaction\" WHERE "
                       "TransactionType IN (") +
            types + QStringLiteral(") AND \"Date\" >= ? AND \"Date\" < ? GROUP BY TransactionType"),
        values);
    const auto sumOf = [&](Counted kind) {
        for (const QVariantList &r : items.rows()) {
            if (entrytypes::countedAs(r.at(0)) == kind)
                return shownOrEmpty(r.at(1));
        }
        return QString();
    };
    return {{QStringLiteral("Stock Sales"), sumOf(Counted::ItemSale)},
            {QStringLiteral("Milk Sales"), shownOrEmpty(milk.amount[1])},
            {Rule, ValueRule},
            {QStringLiteral("Stock Purchase"), sumOf(Counted::ItemPurchase)},
            {QStringLiteral("Milk Purchase"), shownOrEmpty(milk.amount[0])}};
}

MilkLists ReadMilkLists(const platform::Database &db, const QDate &from, const QDate &to)
{
    const MilkPeriod milk = ReadMilkPeriod(db, from, to);
    return {FillMilkProfit(milk), FillMilkStatistics(milk),
            FillSalesAndPurchases(db, milk, from, to)};
}

void FillProfitabilityPrint(const platform::Database &target, const platform::Database &company,
                            const ProfitabilityLists &lists, const QDate &from, const QDate &to)
{
    const QString heading = QStringLiteral("PROFITABILITY REPORT FROM ") +
                            from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" TO ") +
                            to.toString(QStringLiteral("dd-MM-yyyy"));
    // Each line of a side list ends in a carriage return.
    const auto joined = [](const ReportRows &rows, int column) {
        QString text;
        for (const QStringList &row : rows)
            text += row.value(column) + u'\r';
        return text;
    };
    const QString statistics[] = {joined(lists.statistics, 0), joined(lists.statistics, 1)};
    const QString balances[] = {joined(lists.balances, 0), joined(lists.balances, 1)};
    const QString trading[] = {joined(lists.trading, 0), joined(lists.trading, 1)};
    const QVariantList letterhead = data::LetterheadColumns(company);
    const char *const milkColumns[] = {"t1", "T2", "T3", "T4", "T5", "T6", "T7"};
    QList<data::PrintRow> print;
    qint64 number = 0;
    for (const QStringList &row : lists.milk) {
        data::PrintRow line;
        line.add("T16", heading).add("N1", ++number);
        for (int c = 0; c < 7; ++c)
            line.add(milkColumns[c], row.value(c));
        line.add("m1", statistics[0])
            .add("M2", statistics[1])
            .add("M3", balances[0])
            .add("M4", balances[1])
            .add("M5", trading[0])
            .add("M6", trading[1])
            .addLetterhead(letterhead);
        print << line;
    }
    data::ReplacePrintRows(target, print);
}

} // namespace registers
