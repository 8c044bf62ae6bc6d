/*
 * Adds made-up payments and receipts to a filled company, over the span of its milk purchases, and
 * notes in the folder's marker file that this was done. topUpOnce is the general frame: it checks
 * the marker, finds the first and last day, runs the given writer and records the result.
 * ensureCashToppedUp supplies the writer for cash, which goes through the months and has writeDay
 * make one entry per farmer on each chosen day. The marker key must be set after the writing,
 * since its presence alone makes later calls return early.
 */
#include "cashtopup.h"

#include "data/vouchers.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>
#include <vector>

namespace scale {

namespace {

// The same file from which OpenKeptCompany reads the company's folder, so the top-ups add their
// keys to it and must leave the others alone.
const QString kMarker = QStringLiteral("scale-bench.ini");

// Keeps the date part of a stored value. A null, as min() gives over no rows, becomes an empty
// text and so an invalid date, which topUpOnce tests for.
QDate dayOf(const QVariant &stored)
{
    return QDate::fromString(stored.toString().left(10), Qt::ISODate);
}

// One day's entries of one kind, numbered from 1 as the daily numbering
// does.
qint64 writeDay(vouchers::Writer &writer, const std::vector<Party> &parties, const QDate &date,
                bool payment, qint64 step)
{
    qint64 vchNo = 0;
    for (const Party &p : parties) {
        const qint64 id = writer.nextId();
        ++vchNo;
        vouchers::Header header;
        header.voucherId = id;
        header.transactionType = payment ? QStringLiteral("Payment") : QStringLiteral("Receipt");
        header.vchNo = vchNo;
        header.date = date;
        header.accountId = p.accountId;
        header.accountName = p.name;
        writer.writeHeader(header);
        // Amounts spread like a centre's: a few hundred to a few thousand.
        const double amount = double((p.code * 37 + step * 11) % 4000 + 200);
        // Every seventh voucher id carries a note, so the entries are a mix of noted and blank
        // ones.
        const QString notes =
            (id % 7 == 0) ? QStringLiteral("Advance for feed") : QStringLiteral("");
        writer.post({id, date, header.transactionType, p.accountId, p.name, amount,
                     payment ? vouchers::Side::Debit : vouchers::Side::Credit, notes, p.code});
    }
    return vchNo;
}

} // namespace

// Accounts without a farmer code are left out. The order by code also settles which voucher number
// a farmer gets on a day.
std::vector<Party> farmersOf(const platform::Database &db)
{
    std::vector<Party> parties;
    const platform::RecordSet rs = db.query(QStringLiteral(
        "SELECT AccountID, PartyCode, AccountName FROM Account WHERE PartyCode IS NOT NULL "
        "ORDER BY PartyCode"));
    for (const QVariantList &r : rs.rows())
        parties.push_back({r.at(0).toLongLong(), r.at(1).toLongLong(), r.at(2).toString()});
    return parties;
}

bool topUpOnce(const QString &dir, const platform::Database &db, const TopUp &topUp)
{
    QSettings marker(QDir(dir).filePath(kMarker), QSettings::IniFormat);
    // The key's presence counts, not its value. This returns before the database is touched.
    if (marker.contains(QLatin1String(topUp.markerKey)))
        return true;
    try {
        const QDate first = dayOf(db.scalar(QStringLiteral(
            "SELECT min(Date) FROM Voucher WHERE TransactionType = 'Milk Purchase'")));
        const QDate last = dayOf(db.scalar(QStringLiteral(
            "SELECT max(Date) FROM Voucher WHERE TransactionType = 'Milk Purchase'")));
        if (!first.isValid() || !last.isValid()) {
            std::fprintf(stderr, "%s holds no milk entries to top up\n", qPrintable(dir));
            return false;
        }
        std::fprintf(stderr, "topping up %s with %s...\n", qPrintable(dir), topUp.what);
        QElapsedTimer timer;
        timer.start();
        const qint64 written = topUp.write(first, last);
        // Reached once write has returned. A DbError jumps past it, and the folder stays unmarked.
        marker.setValue(QLatin1String(topUp.markerKey), QDate::currentDate().toString(Qt::ISODate));
        marker.setValue(QLatin1String(topUp.countKey), written);
        marker.sync();
        std::fprintf(stderr, "%lld %s written in %.1f s\n", written, topUp.what,
                     timer.elapsed() / 1000.0);
        return true;
    } catch (const platform::DbError &error) {
        std::fprintf(stderr, "topping up with %s failed: %s\n", topUp.what,
                     qPrintable(error.description()));
        return false;
    }
}

bool ensureCashToppedUp(const QString &dir, const platform::Database &db)
{
    return topUpOnce(dir, db,
                     {"cashToppedUp", "cashEntries", "payments and receipts",
                      [&](const QDate &first, const QDate &last) {
                          const std::vector<Party> parties = farmersOf(db);
                          qint64 written = 0;
                          vouchers::Writer writer(db);
                          // A month at a time: the payments of the
                          // 1st, 11th and 21st and the receipts of
                          // the 15th.
                          for (QDate month(first.year(), first.month(), 1); month <= last;
                               month = month.addMonths(1)) {
                              // Each month is a transaction of its own, committed after its last
                              // day.
                              platform::WriteTransaction tx(db);
                              for (int d : {1, 11, 15, 21}) {
                                  const QDate date(month.year(), month.month(), d);
                                  // The loop starts on the 1st of the first month, so days can
                                  // fall outside the span. With a first day of 5 April, the 1st is
                                  // skipped and the 11th is used.
                                  if (date < first || date > last)
                                      continue;
                                  // The days since the start shift the amounts, so a farmer's
                                  // entries differ: code 10 gets 570 on day 0 and 680 on day 10.
                                  // The results stay between 200 and 4199.
                                  written += writeDay(writer, parties, date, d != 15,
                                                      date.toJulianDay() - first.toJulianDay());
                              }
                              tx.commit();
                          }
                          return written;
                      }});
}

} // namespace scale
