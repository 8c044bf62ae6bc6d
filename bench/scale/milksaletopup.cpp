/*
 * Adds milk sales to a few buyers to a company that is already filled. The callback given to
 * topUpOnce picks the buyers from the accounts, then goes through the dates a month at a time and
 * has SaleWriter store one sale per buyer and shift. Each sale is a header, a milk line and a
 * posting under one voucher id, committed with the rest of its month. Nothing is drawn at random:
 * milk type, quantity and price follow from the buyer's code and the day's distance from the first
 * date.
 */
#include "milksaletopup.h"

#include "cashtopup.h"

#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <vector>

namespace scale {

namespace {

// An upper limit: a company with fewer coded accounts simply has fewer buyers.
constexpr int kBuyers = 5;

struct Buyer
{
    qint64 accountId = 0;
    qint64 code = 0;
    QString name;
};

class SaleWriter
{
public:
    // The fixed values, such as the transaction type and the zero part rates, stand in the SQL
    // text. The values passed by write() must keep the order of the question marks.
    explicit SaleWriter(const platform::Database &db)
        : m_voucher(db, QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                       "Date, AccountID, AccountName, PartyCode, PrintName, "
                                       "Transport, Shift, milktype) VALUES (?, 'Milk Sale', ?, ?, "
                                       "?, ?, ?, ?, '08:10:00 AM', ?, ?)")),
          m_line(db, QStringLiteral("INSERT INTO Transaction1 (VoucherID, Date, VchNo, "
                                    "TransactionType, AccountID, PartyCode, AccountName, Shift, "
                                    "milktype, Qty, FatPercentage, CLRPercentage, SNFPercentage, "
                                    "SNFAddition, FatKG, SNFKg, FatRate, SNFRate, FATAmt, SNFAmt, "
                                    "MilkRate, Subtotal, Milk6Percentage, OT1) VALUES (?, ?, ?, "
                                    "'Milk Sale', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0, 0, 0, "
                                    "?, ?, 0, '')")),
          m_posting(db, QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                       "AccountName, Amount, DC) VALUES (?, ?, 'Milk Sale', ?, ?, "
                                       "?, 'D')"))
    {
    }

    // Buyer code 996 on day 4: 1000 % 3 is 1, so buffalo; the quantity is 20 + 6976 % 40 = 36 and
    // the amount 36 * 52 = 1872. The shift plays no part, so both shifts of a day sell the same.
    // The caller holds the transaction and supplies unused ids.
    void write(qint64 id, qint64 vchNo, const QString &date, const Buyer &b, const QString &shift,
               qint64 step)
    {
        // Each buyer takes cow milk every third day and buffalo milk on the other two.
        const bool buffalo = (b.code + step) % 3 != 0;
        const QString milkType = buffalo ? QStringLiteral("Buffalo") : QStringLiteral("Cow");
        // A can or two a shift, at the centre's selling price.
        const double qty = double(20 + (b.code * 7 + step) % 40);
        const double fat = buffalo ? 6.5 : 4.0;
        const double snf = buffalo ? 9.0 : 8.5;
        const double rate = buffalo ? 52.0 : 38.0;
        m_voucher.execute({id, vchNo, date, b.accountId, b.name, b.code, b.name, shift, milkType});
        m_line.execute({id, date, vchNo, b.accountId, b.code, b.name, shift, milkType, qty, fat,
                        buffalo ? 0.0 : 28.0, snf, qty * fat / 100, qty * snf / 100, rate,
                        qty * rate});
        // Posted as a debit, the opposite side from the milk purchases of the fill, with the same
        // amount as the line's subtotal.
        m_posting.execute({id, date, b.accountId, b.name, qty * rate});
    }

private:
    platform::Statement m_voucher, m_line, m_posting;
};

} // namespace

bool ensureMilkSalesToppedUp(const QString &dir, const platform::Database &db)
{
    return topUpOnce(
        dir, db,
        {"milkSalesToppedUp", "milkSales", "milk sales",
         [&](const QDate &first, const QDate &last) {
             // The buyers are the last accounts: a hotel or a dairy that
             // also has a code.
             std::vector<Buyer> buyers;
             // The highest party codes come first. These accounts also pour milk as farmers, so
             // their ledgers hold both credits and debits.
             const platform::RecordSet rs = db.query(
                 QStringLiteral("SELECT AccountID, PartyCode, AccountName FROM Account WHERE "
                                "PartyCode IS NOT NULL ORDER BY PartyCode DESC LIMIT ?"),
                 {kBuyers});
             for (const QVariantList &r : rs.rows())
                 buyers.push_back({r.at(0).toLongLong(), r.at(1).toLongLong(), r.at(2).toString()});
             qint64 written = 0;
             SaleWriter writer(db);
             for (QDate month(first.year(), first.month(), 1); month <= last;
                  month = month.addMonths(1)) {
                 platform::WriteTransaction tx(db);
                 // Read once a month inside the transaction and then counted up in memory. The
                 // month before is already committed, so the ids carry on from it.
                 qint64 id =
                     db.scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong();
                 // Starts at the later of the range's first day and the month's first, so a range
                 // beginning on the 10th covers the 10th onwards and the next month starts on its
                 // 1st.
                 for (QDate date = std::max(first, month);
                      date <= last && date < month.addMonths(1); date = date.addDays(1)) {
                     const QString iso = date.toString(Qt::ISODate);
                     const qint64 step = first.daysTo(date);
                     // Runs on through both shifts of the day: with five buyers the morning has 1
                     // to 5 and the evening 6 to 10.
                     qint64 vchNo = 0;
                     for (const char *shift : {"Morning", "Evening"}) {
                         for (const Buyer &b : buyers) {
                             writer.write(++id, ++vchNo, iso, b, QLatin1String(shift), step);
                             ++written;
                         }
                     }
                 }
                 tx.commit();
             }
             return written;
         }});
}

} // namespace scale
