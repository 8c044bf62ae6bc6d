// One milk entry as the collection screen runs it, step by step: the
// farmer's last price, the rate, the entry number, the save with its
// posting, the day's list and the slip's balances.

#include "entry.h"

#include "data/balances.h"
#include "data/numbering.h"
#include "platform/db/transaction.h"
#include "rates/rateengine.h"

#include <QElapsedTimer>

#include <algorithm>

using platform::Database;

namespace scale {

namespace {

const QString kMilkPurchase = QStringLiteral("Milk Purchase");

// Whatever is not Cow counts as Buffalo here, so a farmer with an empty milk type is given Cow.
QString other(const QString &milkType)
{
    return milkType == QLatin1String("Cow") ? QStringLiteral("Buffalo") : QStringLiteral("Cow");
}

// What the screen's boxes hold when the operator has weighed and tested
// the milk.
rates::EntryBoxes typedBoxes(const Farmer &f, const QString &milkType, const QString &shift)
{
    // The two milk types fill different boxes: a cow's milk carries a CLR reading and leaves SNF
    // blank, a buffalo's has SNF typed in and CLR at 0.
    rates::EntryBoxes boxes;
    boxes.milkType = milkType;
    boxes.shift = shift;
    boxes.setText(rates::Box::AccountID, QString::number(f.accountId));
    boxes.setText(rates::Box::Qty, QStringLiteral("6.5"));
    const bool buffalo = milkType == QLatin1String("Buffalo");
    boxes.setText(rates::Box::FatPercentage,
                  buffalo ? QStringLiteral("6.8") : QStringLiteral("4.1"));
    boxes.setText(rates::Box::CLRPercentage, buffalo ? QStringLiteral("0") : QStringLiteral("28"));
    boxes.setText(rates::Box::SNFPercentage, buffalo ? QStringLiteral("9.0") : QString());
    return boxes;
}

// Call this after the rate step, since the rates and amounts are copied as the boxes then hold
// them. The voucher id is left for run(), which takes it inside the write transaction.
MilkEntry fromBoxes(const Farmer &f, const rates::EntryBoxes &b, const QString &date,
                    const QString &shift, qint64 vchNo)
{
    using rates::Box;
    MilkEntry e;
    e.accountId = f.accountId;
    e.partyCode = f.partyCode;
    e.name = f.name;
    e.printName = f.printName;
    e.mobile = f.mobile;
    e.milkType = b.milkType;
    e.shift = shift;
    e.date = date;
    e.vchNo = vchNo;
    e.qty = b.value(Box::Qty);
    e.fat = b.value(Box::FatPercentage);
    e.clr = b.value(Box::CLRPercentage);
    e.snf = b.value(Box::SNFPercentage);
    e.snfAddition = b.value(Box::SNFAddition);
    e.fatKg = b.value(Box::FATKg);
    e.snfKg = b.value(Box::SNFKg);
    e.fatRate = b.value(Box::FatRate);
    e.snfRate = b.value(Box::SNFRate);
    e.fatAmt = b.value(Box::FatAmt);
    e.snfAmt = b.value(Box::SNFAmt);
    e.milkRate = b.value(Box::MilkRate);
    e.subtotal = b.value(Box::Subtotal);
    e.transport = QStringLiteral("07:05:00 AM");
    return e;
}

} // namespace

// Nearest rank, with no interpolation: for 10 values and p = 95, ceil(9.5) - 1 gives index 9, the
// largest, and p = 50 gives index 4, the fifth smallest. The list comes by value, so sorting it
// leaves the caller's order alone.
double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = qsizetype(std::ceil(p / 100 * double(values.size()))) - 1;
    // The clamp covers the ends: p = 0 would otherwise give index -1.
    return values.at(std::clamp<qsizetype>(index, 0, values.size() - 1));
}

// The three deletes must match the tables that EntryWriter::write inserts into. A table added
// there needs its delete here, or timed entries would pile up in the file.
EntryRun::EntryRun(const Database &db)
    : m_db(db), m_writer(db),
      m_dayList(db, QStringLiteral(
                        "SELECT VoucherID, VchNo, milktype, PartyCode, AccountName, Qty, "
                        "FatPercentage, FatKG, SNFPercentage, CLRPercentage, MilkRate, Subtotal "
                        "FROM Transaction1 WHERE Date = ? AND Shift = ? AND TransactionType = ? "
                        "ORDER BY VchNo DESC")),
      m_dayTotals(db, QStringLiteral("SELECT TOTAL(Qty), TOTAL(FatKG), TOTAL(Subtotal), "
                                     "count(*) FROM Transaction1 WHERE Date = ? AND Shift = ? "
                                     "AND TransactionType = ?")),
      m_remove{
          platform::Statement(db, QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?")),
          platform::Statement(db, QStringLiteral("DELETE FROM Transaction1 WHERE VoucherID = ?")),
          platform::Statement(db, QStringLiteral("DELETE FROM Tran WHERE VoucherID = ?"))}
{
}

// The farmer list must not be empty, as the index below is taken modulo its size.
EntryTimes EntryRun::run(const QList<Farmer> &farmers, int count, bool firstPour, const QDate &day)
{
    EntryTimes times;
    rates::RateEngine engine(m_db);
    engine.reloadSettings();
    const QString date = day.toString(Qt::ISODate);
    QElapsedTimer step;
    QElapsedTimer whole;
    for (int i = 0; i < count; ++i) {
        // Stepping by 37 spreads the entries over the list: with 1000 farmers the indexes run 0,
        // 37, 74 up to 999, then 36. As 37 is prime, each farmer comes up once before any repeats,
        // unless the list size is a multiple of 37. The cast keeps the product out of int range
        // trouble.
        const Farmer &f = farmers.at((qsizetype(i) * 37) % farmers.size());
        const QString shift = i % 2 ? QStringLiteral("Evening") : QStringLiteral("Morning");
        const QString milkType = firstPour ? other(f.milkType) : f.milkType;
        rates::EntryBoxes boxes = typedBoxes(f, milkType, shift);
        // Started after the boxes are filled, so the total leaves out the typing.
        whole.start();

        step.start();
        // Comes before the recalculation, which works on the boxes as this step leaves them.
        engine.ApplyPreviousRates(boxes, double(f.accountId));
        times.lastRates << ms(step);

        step.start();
        engine.RecalculateEntry(boxes);
        times.rate << ms(step);

        step.start();
        // Reading the numbering mode is part of the timed step, as it is read again for each
        // entry.
        const QVariant number = numbering::NextVoucherNumber(
            m_db, numbering::ReadMode(m_db, QStringLiteral("MilkPurchase")), kMilkPurchase, day,
            shift);
        times.number << ms(step);

        step.start();
        MilkEntry entry = fromBoxes(f, boxes, date, shift, number.toLongLong());
        {
            // The block ends the transaction before the clock is read, so the save time includes
            // the commit.
            platform::WriteTransaction tx(m_db);
            // Because each entry is removed again, the highest id falls back and the next entry
            // gets the same id: with 5000 as the highest, each one is saved as 5001.
            entry.voucherId =
                m_db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong() + 1;
            m_writer.write(entry);
            tx.commit();
        }
        times.save << ms(step);

        step.start();
        // The entry just saved is already in the list and in the totals read here.
        m_dayList.query({date, shift, kMilkPurchase});
        m_dayTotals.query({date, shift, kMilkPurchase});
        times.dayList << ms(step);

        step.start();
        modVoucherModify::AccountBalanceAtVoucher(m_db, f.accountId, entry.voucherId, false);
        modVoucherModify::AccountBalanceAtVoucher(m_db, f.accountId, entry.voucherId, true);
        times.balance << ms(step);

        times.total << ms(whole);
        times.amounts << entry.subtotal;
        // Comes after the total is taken and after the balances, which need the voucher still in
        // place.
        remove(entry.voucherId);
    }
    return times;
}

// Out of the timing: the entry goes again, so every run starts on the same
// file.
void EntryRun::remove(qint64 voucherId)
{
    // One transaction for the three deletes, so the voucher, its line and its posting go together
    // or not at all.
    platform::WriteTransaction tx(m_db);
    for (platform::Statement &statement : m_remove)
        statement.execute({voucherId});
    tx.commit();
}

} // namespace scale
