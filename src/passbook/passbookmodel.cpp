/*
 * Reads one farmer's pass book from the database: the milk bought and sold, the goods lines, the
 * totals panel and the ledger. ReadPassBook chooses between readSummary and readDetails and runs
 * the chosen one for purchases and again for sales; both return a MilkTable with the same cell
 * layout. fillPanel takes its quantities and amounts from those two tables, so they have to be
 * read before it. Money is added up as numbers::ExactSum and rounded when it is turned into text.
 * The entry queries here take the period as text dates, with the first day included and the day
 * after the last one excluded.
 */
#include "passbookmodel.h"

#include "data/balances.h"
#include "data/entrytypes.h"
#include "data/periodsums.h"
#include "platform/core/numbers.h"

#include <QHash>

#include <array>

namespace passbook {

namespace {

using entrytypes::Type;

// The two words serve as the TransactionType bound in the queries, so they have to match the
// stored text.
const QString MilkPurchase = entrytypes::word(Type::MilkPurchase);
const QString MilkSale = entrytypes::word(Type::MilkSale);

// Year, month and day in this order make text comparison in SQL agree with the order of the dates.
QString isoDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// The upper bound of a period, used with "less than". For a period ending on the 31st it is the
// 1st of the next month, so an entry of the 31st stored with a time of day still falls inside; "up
// to the 31st" as text would lose it.
QString isoDayAfter(const QDate &day)
{
    return day.addDays(1).toString(Qt::ISODate);
}

// For showing only: text in this form does not sort by date and must not be used in a query.
QString shortDate(const QDate &day)
{
    return day.toString(QStringLiteral("dd-MM-yy"));
}

// Upper and lower case count as equal, so "morning" and "Morning" name the same shift.
bool sameWord(const QVariant &stored, QStringView word)
{
    return platform::textOf(stored).compare(word, Qt::CaseInsensitive) == 0;
}

// The cells of one shift: columns 2..7 and the CLR column.
enum Shift
{
    // The values 0 and 1 also index the two-place arrays in DayType and readDetails, so they must
    // stay as they are.
    Morning,
    Evening,
};
// A shift takes six cells in a row: 2 to 7 for the morning, 8 to 13 for the evening.
constexpr int firstCell(Shift shift)
{
    return shift == Morning ? 2 : 8;
}
// CLR lies outside the six cells, in the columns that the screen hides.
constexpr int clrCell(Shift shift)
{
    return shift == Morning ? 16 : 17;
}

// Any other text gives no shift. Both readers then leave the values out of the cells and the
// totals, as there is no place to show them.
std::optional<Shift> shiftOf(const QVariant &stored)
{
    if (sameWord(stored, u"Morning"))
        return Morning;
    if (sameWord(stored, u"Evening"))
        return Evening;
    return std::nullopt;
}

// Litres, FAT, rate, fat kg, SNF kg, amount and CLR of one shift.
struct ShiftValues
{
    // Both readers fill this by position, so the order of the fields must match the order in which
    // they list the columns.
    double litres = 0, fat = 0, rate = 0, fatKg = 0, snfKg = 0, amount = 0, clr = 0;
};

// The cells must already have their full count, as emptyCells gives them, because they are
// assigned by index. For the evening this writes cells 8 to 13 and cell 17.
void writeShift(QStringList &cells, Shift shift, const ShiftValues &v)
{
    const int first = firstCell(shift);
    cells[first] = Money(v.litres);
    cells[first + 1] = Money(v.fat);
    cells[first + 2] = Money(v.rate);
    cells[first + 3] = Money(v.fatKg);
    cells[first + 4] = Money(v.snfKg);
    cells[first + 5] = Money(v.amount);
    cells[clrCell(shift)] = Money(v.clr);
}

// The cells are made in advance so that they can be filled in any order and the ones without a
// value stay blank.
QStringList emptyCells(int count)
{
    QStringList cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i)
        cells << QString();
    return cells;
}

// --- Summary: one line per day and milk type, the shifts side by side -----

struct DayType
{
    // Set as soon as a row of this milk type is found, even if its shift is not recognised; the
    // day then gets a line with blank shift cells.
    bool present = false;
    // An empty optional means no milk in that shift, which leaves its cells blank instead of
    // showing 0.00.
    std::array<std::optional<ShiftValues>, 2> shifts;
    std::array<numbers::ExactSum, 2> amounts; // each shift's exact amount
};

MilkTable readSummary(const platform::Database &db, qint64 accountId, const QString &type,
                      const QDate &from, const QDate &to)
{
    // Sums of the stored values and plain means, per day, milk type and
    // shift; the days and the two milk types are walked in their order.
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT substr(\"Date\", 1, 10) AS Day, milktype, Shift, TOTAL(Qty), "
                       "AVG(FatPercentage), AVG(MilkRate), TOTAL(FatKG), TOTAL(SNFKg), SUM(") +
            data::UnitsSql(u"Subtotal") +
            QStringLiteral("), AVG(CLRPercentage) FROM Transaction1 "
                           "WHERE AccountID = ? AND TransactionType = ? AND \"Date\" >= ? AND "
                           "\"Date\" < ? GROUP BY Day, milktype, Shift ORDER BY Day"),
        {accountId, type, isoDay(from), isoDayAfter(to)});
    // The hash keeps no order, so the days are also listed here as the query returns them, sorted.
    QList<QDate> days;
    QHash<QDate, std::array<DayType, 2>> byDay;
    for (const QVariantList &row : rs.rows()) {
        const QDate day = platform::dateOf(row.at(0));
        // This check has to come before byDay[day] below, which inserts the day.
        if (!byDay.contains(day))
            days << day;
        std::array<DayType, 2> &types = byDay[day];
        // Index 0 is buffalo and 1 is cow, which also fixes the order of the lines within a day. A
        // row of another milk type gives no line and is not counted in the totals.
        const int kind = sameWord(row.at(1), u"Buffalo") ? 0 : sameWord(row.at(1), u"Cow") ? 1 : -1;
        if (kind < 0)
            continue;
        types[kind].present = true;
        if (const std::optional<Shift> shift = shiftOf(row.at(2))) {
            // The amount is kept twice: exact for adding up, and rounded in ShiftValues for the
            // shift's own cell.
            const numbers::ExactSum amount = data::SumOf(row.at(8));
            types[kind].amounts[*shift] = amount;
            types[kind].shifts[*shift] =
                ShiftValues{platform::numberOf(row.at(3)), platform::numberOf(row.at(4)),
                            platform::numberOf(row.at(5)), platform::numberOf(row.at(6)),
                            platform::numberOf(row.at(7)), amount.rounded(),
                            platform::numberOf(row.at(9))};
        }
    }

    MilkTable table;
    for (const QDate &day : days) {
        const std::array<DayType, 2> &types = byDay[day];
        for (int kind = 0; kind < 2; ++kind) {
            if (!types[kind].present)
                continue;
            MilkLine line;
            line.date = day;
            line.cells = emptyCells(MilkColumns);
            line.cells[0] = shortDate(day);
            line.cells[1] = kind == 0 ? QStringLiteral("BM") : QStringLiteral("CM");
            // Unrounded values are added here. With 1.004 litres in each shift the cells show 1.00
            // and 1.00, but the total is 2.008 and shows 2.01.
            double litres = 0;
            numbers::ExactSum amount;
            for (Shift shift : {Morning, Evening}) {
                const std::optional<ShiftValues> &v = types[kind].shifts[shift];
                if (!v)
                    continue;
                writeShift(line.cells, shift, *v);
                litres += v->litres;
                amount += types[kind].amounts[shift];
                table.fatKg += v->fatKg;
                table.snfKg += v->snfKg;
            }
            // The unrounded sums, rounded once.
            line.cells[14] = Money(litres);
            line.cells[15] = amount.text();
            table.litres += litres;
            table.amount += amount;
            table.lines << line;
        }
    }
    return table;
}

// --- Details: one line per entry, the k-th morning and evening paired -----

struct Entry
{
    qint64 voucherId = 0;
    QString label;
    ShiftValues values;
};

// The first letter of the milk type and the voucher number: "Cow" with number 12 gives "C-12".
QString entryLabel(const QVariant &milkType, const QVariant &vchNo)
{
    return platform::textOf(milkType).left(1) + QLatin1Char('-') +
           numbers::plainNumber(platform::numberOf(vchNo));
}

// A shown cell read back as the number it shows.
double shown(const QString &cell)
{
    return numbers::valOf(cell);
}

MilkTable readDetails(const platform::Database &db, qint64 accountId, const QString &type,
                      const QDate &from, const QDate &to)
{
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT substr(\"Date\", 1, 10) AS Day, Shift, milktype, VchNo, Qty, "
                       "FatPercentage, MilkRate, FatKG, SNFKg, Subtotal, CLRPercentage, VoucherID "
                       "FROM Transaction1 WHERE AccountID = ? AND TransactionType = ? AND "
                       "\"Date\" >= ? AND \"Date\" < ? ORDER BY Day, milktype, VchNo, rowid"),
        {accountId, type, isoDay(from), isoDayAfter(to)});
    MilkTable table;
    qsizetype at = 0;
    const QList<QVariantList> &rows = rs.rows();
    // Each pass handles one day, and the inner loop moves the same index past that day's rows.
    // This needs the rows sorted by day. The first row always matches its own day, so each pass
    // moves forward and the loop ends.
    while (at < rows.size()) {
        const QDate day = platform::dateOf(rows.at(at).at(0));
        std::array<QList<Entry>, 2> shifts;
        for (; at < rows.size() && platform::dateOf(rows.at(at).at(0)) == day; ++at) {
            const QVariantList &row = rows.at(at);
            const std::optional<Shift> shift = shiftOf(row.at(1));
            if (!shift)
                continue; // the day still gets its date line
            Entry entry;
            entry.voucherId = qint64(platform::numberOf(row.at(11)));
            entry.label = entryLabel(row.at(2), row.at(3));
            entry.values = {platform::numberOf(row.at(4)), platform::numberOf(row.at(5)),
                            platform::numberOf(row.at(6)), platform::numberOf(row.at(7)),
                            platform::numberOf(row.at(8)), platform::numberOf(row.at(9)),
                            platform::numberOf(row.at(10))};
            shifts[*shift] << entry;
        }
        // Three morning entries and one evening entry give three lines, the first with both shifts
        // and the others with the morning alone. The minimum of 1 keeps a line for a day whose
        // entries have no recognised shift.
        const qsizetype rowCount =
            std::max<qsizetype>({1, shifts[Morning].size(), shifts[Evening].size()});
        for (qsizetype k = 0; k < rowCount; ++k) {
            MilkLine line;
            line.date = day;
            line.cells = emptyCells(MilkColumns);
            if (k == 0)
                line.cells[0] = shortDate(day);
            if (k < shifts[Morning].size()) {
                const Entry &e = shifts[Morning].at(k);
                line.cells[1] = e.label;
                writeShift(line.cells, Morning, e.values);
                line.morningVoucherId = e.voucherId;
            }
            if (k < shifts[Evening].size()) {
                const Entry &e = shifts[Evening].at(k);
                // Column 1 holds the morning's label, so the evening's goes to the last hidden
                // column. The pairing is by position only; the two entries of a line need not be
                // of the same milk type.
                line.cells[18] = e.label;
                writeShift(line.cells, Evening, e.values);
                line.eveningVoucherId = e.voucherId;
            }
            // The shown cells added, written as a plain number.
            line.cells[14] = numbers::plainNumber(shown(line.cells[2]) + shown(line.cells[8]));
            // Columns 7 and 13 are the two amounts. A line with one shift relies on an empty cell
            // reading as 0.
            line.cells[15] = numbers::plainNumber(shown(line.cells[7]) + shown(line.cells[13]));
            table.lines << line;
        }
        // The table's totals come from the stored values, not from the shown cells, so they can
        // differ slightly from the sum of the lines' totals.
        for (const QList<Entry> &entries : shifts) {
            for (const Entry &e : entries) {
                table.litres += e.values.litres;
                table.amount.add(e.values.amount);
                table.fatKg += e.values.fatKg;
                table.snfKg += e.values.snfKg;
            }
        }
    }
    return table;
}

// --- Items: the sale section, then the purchase section --------------------

void addSection(QList<ItemRow> &items, const platform::RecordSet &rs, const QString &heading,
                const QString &totalLabel)
{
    // A section without rows leaves out its heading and total as well.
    if (rs.isEmpty())
        return;
    // Adds a row with text in a single cell, used for headings and rules. These rows get no
    // voucher id here.
    auto marker = [&items](int column, const QString &text) {
        ItemRow row;
        row.cells = emptyCells(ItemColumns);
        row.cells[column] = text;
        items << row;
    };
    marker(2, heading);
    numbers::ExactSum total;
    for (const QVariantList &line : rs.rows()) {
        ItemRow row;
        // The cells are listed in full, with an empty one at the end, so that an item line is as
        // wide as the marker rows.
        row.cells = {platform::dateOf(line.at(0)).toString(QStringLiteral("dd-MM-yy")),
                     platform::textOf(line.at(1)),
                     platform::textOf(line.at(2)),
                     platform::textOf(line.at(3)),
                     GroupedMoney(platform::numberOf(line.at(4))),
                     GroupedMoney(platform::numberOf(line.at(5))),
                     QString()};
        row.voucherId = qint64(platform::numberOf(line.at(6)));
        total.add(platform::numberOf(line.at(5)));
        items << row;
    }
    marker(5, QStringLiteral("-------------"));
    marker(2, totalLabel);
    // Writes into the row that the marker call just above has added, so nothing may be added
    // between the two.
    items.last().cells[5] = GroupedMoney(total.rounded());
    marker(5, QStringLiteral("========="));
}

QList<ItemRow> readItems(const platform::Database &db, qint64 accountId, const QDate &from,
                         const QDate &to)
{
    // The table's name is quoted because TRANSACTION is a keyword in SQL.
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT \"Date\", VchNo, ItemName, Qty, Price, Subtotal, VoucherID, "
                       "TransactionType FROM \"Transaction\" WHERE AccountID = ? AND "
                       "TransactionType IN (?, ?) AND \"Date\" >= ? AND "
                       "\"Date\" < ? ORDER BY \"Date\", VchNo, VoucherID"),
        {accountId, entrytypes::word(Type::Sale), entrytypes::word(Type::Purchase), isoDay(from),
         isoDayAfter(to)});
    QList<QVariantList> sales, purchases;
    // The query returns only sales and purchases, so whatever is not a sale is a purchase.
    // Splitting keeps the query's order inside each section.
    for (const QVariantList &row : rs.rows())
        (sameWord(row.at(7), entrytypes::word(Type::Sale)) ? sales : purchases) << row;
    QList<ItemRow> items;
    addSection(items, platform::RecordSet(rs.fields(), sales), QStringLiteral("----SALES-----"),
               QStringLiteral("   Total Sale"));
    addSection(items, platform::RecordSet(rs.fields(), purchases),
               QStringLiteral("----PURCHASE-----"), QStringLiteral("   Total Purchase"));
    return items;
}

// --- The totals strip ------------------------------------------------------

QString optionalMoney(const std::optional<double> &value)
{
    return value ? Money(*value) : QString();
}

QString balanceText(const std::optional<numbers::ExactSum> &balance)
{
    return balance ? data::BalanceText(*balance, data::ZeroSide::Debit) : QString();
}

// Expects the farmer, the period and both milk tables to be in the book already, and fills only
// the panel.
void fillPanel(const platform::Database &db, PassBook &book)
{
    Panel &p = book.panel;
    const qint64 id = book.farmer.accountId;
    const MilkTable &bought = book.purchases;
    p.purchaseQty = Money(bought.litres);
    p.purchaseAmount = bought.amount.text();
    p.fatKg = Money(bought.fatKg);
    p.snfKg = Money(bought.snfKg);
    // Amount divided by litres, so large deliveries weigh more: 10 litres at 30 and 30 litres at
    // 40 make 1500 for 40 litres, which is 37.50 and not the plain mean of 35. Without litres the
    // rate stays blank and nothing is divided by zero.
    if (bought.amount != numbers::ExactSum() && bought.litres != 0)
        p.averageRate = Money(bought.amount.stored() / bought.litres);

    const data::StatementSums sums = data::ReadStatementSums(db, id, book.from, book.to);
    p.cashPayment = optionalMoney(sums.cashPayment);
    p.cashReceipt = optionalMoney(sums.cashReceipt);
    p.stockSale = optionalMoney(sums.itemSales);
    p.itemsBought = optionalMoney(sums.itemPurchases);
    p.milkSold = optionalMoney(sums.milkSales);

    // A balance that cannot be read is left out, not shown as 0.00 Dr.
    const data::PeriodBalances balances = data::AccountBalancesAround(db, id, book.from, book.to);
    p.closingBalance = balanceText(balances.on);
    p.oldBalance = balanceText(balances.before);

    // FAT and SNF weighted by litres over the period's milk purchase lines.
    const platform::RecordSet avg = db.query(
        QStringLiteral("SELECT TOTAL(Qty), TOTAL(Qty * FatPercentage / 100), "
                       "TOTAL(Qty * SNFPercentage / 100) FROM Transaction1 WHERE AccountID = ? "
                       "AND TransactionType = ? AND \"Date\" >= ? AND \"Date\" < ?"),
        {id, MilkPurchase, isoDay(book.from), isoDayAfter(book.to)});
    // 10 litres at 6 percent and 30 litres at 4 percent hold 0.6 and 1.2 of fat; 100 times 1.8
    // divided by 40 gives 4.50. With no litres both averages stay blank.
    const double q = platform::numberOf(avg.value(0));
    if (q != 0) {
        p.averageFat = Money(100 * platform::numberOf(avg.value(1)) / q);
        p.averageSnf = Money(100 * platform::numberOf(avg.value(2)) / q);
    }
    p.saleQty = Money(book.sales.litres);
    p.saleAmount = book.sales.amount.text();
}

} // namespace

// A value exactly halfway goes to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. Two
// decimals are written in all cases, which GroupedMoney relies on to find the point.
QString Money(double value)
{
    return numbers::formatFixed(numbers::roundHalfEven(value, 2), 2);
}

QString GroupedMoney(double value)
{
    QString text = Money(value);
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Works from the point to the left, so an insertion does not shift the places still to come:
    // 1234567.50 becomes 1234,567.50 and then 1,234,567.50. Stopping at the first digit keeps a
    // comma from following the minus sign in -123.00.
    for (qsizetype at = text.indexOf(QLatin1Char('.')) - 3; at > start; at -= 3)
        text.insert(at, QLatin1Char(','));
    return text;
}

QString PassBook::periodText() const
{
    return shortDate(from) + QStringLiteral(" To ") + shortDate(to);
}

namespace {

// The condition becomes part of the SQL text, so it must be fixed text with one placeholder; the
// value itself is bound. If several accounts match, the one with the lowest rowid is taken.
std::optional<Farmer> readFarmer(const platform::Database &db, const QString &condition,
                                 const QVariant &value)
{
    const platform::RecordSet rs = db.query(
        QStringLiteral("SELECT AccountID, AccountName, PrintName, Mobile, PartyCode FROM Account "
                       "WHERE ") +
            condition + QStringLiteral(" ORDER BY rowid LIMIT 1"),
        {value});
    if (rs.isEmpty())
        return std::nullopt;
    Farmer farmer;
    farmer.accountId = qint64(platform::numberOf(rs.value(0)));
    farmer.code = rs.text(u"PartyCode");
    farmer.name = rs.text(u"AccountName");
    farmer.printName = rs.text(u"PrintName");
    farmer.mobile = rs.text(u"Mobile");
    return farmer;
}

} // namespace

// The code is compared as a number, so "007" finds the party with code 7. The farmer then carries
// the code as it was typed, unlike in FarmerById, which gives the stored one.
std::optional<Farmer> FindFarmerByCode(const platform::Database &db, const QString &codeText)
{
    std::optional<Farmer> farmer =
        readFarmer(db, QStringLiteral("PartyCode = ?"), numbers::valOf(codeText));
    if (farmer)
        farmer->code = codeText;
    return farmer;
}

std::optional<Farmer> FarmerById(const platform::Database &db, qint64 accountId)
{
    return readFarmer(db, QStringLiteral("AccountID = ?"), accountId);
}

PassBook ReadPassBook(const platform::Database &db, const Farmer &farmer, const QDate &from,
                      const QDate &to, bool detailed)
{
    PassBook book;
    book.farmer = farmer;
    book.from = from;
    book.to = to;
    book.detailed = detailed;
    const qint64 id = farmer.accountId;
    // One choice serves both tables, so purchases and sales are always shown in the same form. The
    // two readers must keep the same parameters for this to compile.
    const auto read = detailed ? readDetails : readSummary;
    book.purchases = read(db, id, MilkPurchase, from, to);
    book.sales = read(db, id, MilkSale, from, to);
    // Comes after both tables, whose totals it copies into the panel.
    fillPanel(db, book);
    book.items = readItems(db, id, from, to);
    book.ledger = data::WalkLedger(db, id, from, to, data::LedgerParticulars::EntrySlip);
    return book;
}

} // namespace passbook
