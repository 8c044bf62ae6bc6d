/*
 * Reads one shift's milk lines and turns them into finished texts for the screen. ReadDayList runs
 * a single query and makes one pass over its records: rowOf builds the texts of each row while
 * DaySums adds up the same record's raw numbers, so totals are summed from unrounded values. When
 * the rows are done, putInto writes the totals, the averages and the two milk-type panels into the
 * list. A FixedTexts cache lives for one read and is shared by its rows.
 */
#include "daylist.h"

#include "data/session.h"
#include "platform/core/numbers.h"

#include <QHash>
#include <QVariant>

#include <cstring>

namespace milk_purchase {

namespace {

// Columns of the query, in the order it selects them.
enum Field
{
    // These values index the records by position, so a column added to or moved in DayListQuery
    // has to change here in the same place.
    FVoucherID,
    FVchNo,
    FMilkType,
    FPartyCode,
    FAccountName,
    FQty,
    FFat,
    FFatKg,
    FClr,
    FSnf,
    FRate,
    FSubtotal,
    FSnfKg
};

// Dates are stored as ISO days without a time, so the three equalities
// seek the (Date, Shift, TransactionType) index to exactly the shift's rows.
const char *const DayListQuery =
    "SELECT VoucherID, VchNo, milktype, PartyCode, AccountName, Qty, FatPercentage, FatKG, "
    "CLRPercentage, SNFPercentage, MilkRate, Subtotal, SNFKg FROM Transaction1 "
    "WHERE Date = ? AND Shift = ? AND TransactionType = ? "
    "ORDER BY Date, VchNo DESC, VoucherID DESC";

// Null adds nothing to a sum, whereas FixedTexts shows the same Null as an empty text.
double number(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// The "0.00" texts of a read. A shift repeats most figures (the litres, the
// readings, the rate), so each distinct value is formatted once and its text
// shared by the rows that show it.
class FixedTexts
{
public:
    QString operator()(const QVariant &value)
    {
        if (value.isNull())
            return {};
        const double x = value.toDouble();
        // The key is the bit pattern of the double, so two figures share a text when they are
        // exactly the same number, with no tolerance involved.
        quint64 bits;
        std::memcpy(&bits, &x, sizeof bits);
        auto it = m_texts.constFind(bits);
        if (it == m_texts.cend())
            it = m_texts.insert(bits, numbers::formatFixed(x, 2));
        return *it;
    }

private:
    QHash<quint64, QString> m_texts;
};

// Rounding half to even comes first, so a tie is settled before formatting: 2.125 becomes 2.12,
// where formatFixed alone would give 2.13.
QString rounded(double x)
{
    return numbers::formatFixed(numbers::roundHalfEven(x, 2), 2);
}

QString milkLabel(const QVariant &milkType)
{
    const QString word = platform::textOf(milkType);
    if (word == QLatin1String("Buffalo"))
        return QStringLiteral("BM");
    if (word == QLatin1String("Cow"))
        return QStringLiteral("CM");
    return word;
}

struct GroupSums
{
    double qty = 0, fat = 0, clr = 0, snf = 0;

    // Readings are weighted by litres: 10 litres at 4 % and 30 at 6 % give fat = 40 + 180 = 220,
    // which averages() divides by 40 to show 5.50.
    void add(double litres, double fatPercent, double clrReading, double snfPercent)
    {
        qty += litres;
        fat += fatPercent * litres;
        clr += clrReading * litres;
        snf += snfPercent * litres;
    }

    MilkAverages averages() const
    {
        if (qty == 0)
            return {};
        return {rounded(fat / qty), rounded(clr / qty), rounded(snf / qty), rounded(qty)};
    }
};

// The day's sums as the rows are read, and the totals and averages of them.
struct DaySums
{
    double qty = 0, amount = 0, fatKg = 0, snfKg = 0, fatSum = 0;
    GroupSums bm, cm;

    void add(const QVariantList &r)
    {
        const double litres = number(r.at(FQty));
        qty += litres;
        amount += number(r.at(FSubtotal));
        fatKg += number(r.at(FFatKg));
        fatSum += number(r.at(FFat));
        snfKg += number(r.at(FSnfKg));
        // Unlike milkLabel, which shows an unknown word as it stands, this split has two sides: a
        // Null or unfamiliar milk type counts as cow.
        GroupSums &group = platform::textOf(r.at(FMilkType)) == QLatin1String("Buffalo") ? bm : cm;
        group.add(litres, number(r.at(FFat)), number(r.at(FClr)), number(r.at(FSnf)));
    }

    void putInto(DayList &list) const
    {
        DayListTotals &t = list.totals;
        t.totalQty = numbers::formatFixed(qty, 2);
        t.totalAmount = numbers::formatFixed(amount, 2);
        t.totalFatKg = rounded(fatKg);
        t.totalSnfKg = rounded(snfKg);
        // These averages come from the stored kilograms, not the percentages: 2.2 kg in 40 litres
        // is 5.50. The guard avoids a division by zero and leaves both texts empty.
        if (qty != 0) {
            t.avgFat = rounded(fatKg / qty * 100);
            t.avgSnf = rounded(snfKg / qty * 100);
        }
        // A row with a Null FAT still counts in the divisor: 4, 6 and Null give 3.33.
        if (!list.rows.isEmpty())
            t.meanFat = rounded(fatSum / double(list.rows.size()));
        list.bm = bm.averages();
        list.cm = cm.averages();
    }
};

DayListRow rowOf(const QVariantList &r, FixedTexts &fixed)
{
    DayListRow row;
    row.voucherId = r.at(FVoucherID).toLongLong();
    // The texts follow DayListColumn, not Field. SNFKg has no list column, so it is used in the
    // sums alone.
    row.texts = {platform::textOf(r.at(FVoucherID)),
                 platform::textOf(r.at(FVchNo)),
                 milkLabel(r.at(FMilkType)),
                 platform::textOf(r.at(FPartyCode)),
                 platform::textOf(r.at(FAccountName)),
                 fixed(r.at(FQty)),
                 fixed(r.at(FFat)),
                 fixed(r.at(FFatKg)),
                 fixed(r.at(FClr)),
                 fixed(r.at(FSnf)),
                 fixed(r.at(FRate)),
                 fixed(r.at(FSubtotal))};
    return row;
}

} // namespace

DayList ReadDayList(const platform::Database &db, const QDate &date, const QString &shift,
                    const QString &transactionType)
{
    const platform::RecordSet rs = data::openRecordset(
        db, QLatin1String(DayListQuery), {date.toString(Qt::ISODate), shift, transactionType});
    DayList list;
    list.rows.reserve(rs.recordCount());
    DaySums sums;
    FixedTexts fixed;
    for (const QVariantList &r : rs.rows()) {
        list.rows.append(rowOf(r, fixed));
        sums.add(r);
    }
    sums.putInto(list);
    return list;
}

} // namespace milk_purchase
