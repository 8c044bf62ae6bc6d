// One payment saved on a big centre's company (the scale benchmark's kept
// folder, topped up with a payment per farmer every ten days and a receipt a
// month), as the payment screen does it: the number offered, the voucher
// and its posting in one transaction, the day's list again and the farmer's
// balance. Each payment is removed again, so the kept company stays as it
// was filled. It also prints the plans of the queries the screen and the
// books run, and names any that walks a whole table of vouchers or postings.
#include "cash/cashkinds.h"
#include "cash/cashvoucher.h"
#include "cash/registerbook.h"
#include "cashbench.h"
#include "data/balances.h"
#include "data/numbering.h"
#include "data/vouchers.h"
#include "platform/db/transaction.h"
#include "support/queryplans.h"

#include <QApplication>
#include <QRegularExpression>

#include <cstdio>
#include <vector>

namespace {

struct Farmer
{
    qint64 accountId = 0;
    QString code, name;
};

// Takes only accounts that have a party code, in the order of the code. The saves go through this
// list in turn.
std::vector<Farmer> farmersOf(const platform::Database &db)
{
    std::vector<Farmer> farmers;
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT AccountID, PartyCode, AccountName FROM Account "
                                "WHERE PartyCode IS NOT NULL ORDER BY PartyCode"));
    for (const QVariantList &r : rs.rows())
        farmers.push_back({r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString()});
    return farmers;
}

// The latest day with a voucher of the given type. Without one the query gives null and the date
// is invalid.
QDate lastDayOf(const platform::Database &db, const char *type)
{
    return QDate::fromString(
        db.scalar(QStringLiteral("SELECT max(Date) FROM Voucher WHERE TransactionType = ?"),
                  {QLatin1String(type)})
            .toString()
            .left(10),
        Qt::ISODate);
}

// The plans of the statements a step runs; true when none reads a whole
// table of vouchers or postings.
bool printPlans(const platform::Database &db, const char *what, const auto &step)
{
    // Opened before the step so that it records the step's statements; the plans are asked for
    // after the step is done.
    testsupport::StatementLog log(db);
    step();
    // Matches SQLite's word for walking a table, also when it walks along an index; a lookup reads
    // SEARCH and does not match. The closing word boundary keeps "SCAN Transaction1" from passing
    // for Tran. The single letters are for queries that give the table an alias.
    static const QRegularExpression wholeTable(QStringLiteral("\\bSCAN (Voucher|Tran|v|t)\\b"));
    bool walksNone = true;
    std::printf("%s:\n", what);
    for (const QString &sql : log.statements()) {
        // Only reading statements are explained; the inserts of a save are passed over.
        if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
            !sql.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
            continue;
        std::printf("  %s\n", qPrintable(sql.simplified()));
        for (const QString &line : testsupport::queryPlan(db, sql)) {
            const bool whole = wholeTable.match(line).hasMatch();
            // Keeps the result but does not stop, so the remaining plans are printed and marked
            // too.
            walksNone = walksNone && !whole;
            std::printf("    %s%s\n", qPrintable(line), whole ? "   <-- whole table" : "");
        }
    }
    return walksNone;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    data::Session session;
    const QStringList args = app.arguments();
    const QString dir = bench::argumentValue(args, "--dir", QStringLiteral("/var/tmp/scale-1y"));
    const int saves = bench::argumentValue(args, "--saves", QStringLiteral("300")).toInt();
    if (!bench::OpenToppedUpCompany(dir, session))
        return 1;
    const platform::Database &db = session.company();
    const std::vector<Farmer> farmers = farmersOf(db);
    if (farmers.empty())
        return 1;
    const auto kind = cash::Kind::Payment;
    const QString type = QStringLiteral("Payment");

    // A paying day lists every farmer; the day after lists only the run's.
    const QDate payingDay = lastDayOf(db, "Payment");
    // The latest payment is on payingDay, so this day has none until the bench saves one.
    const QDate quietDay = payingDay.addDays(1);
    // Read before the first save and compared at the end, to tell whether a payment was left
    // behind.
    const qint64 highestId = vouchers::HighestVoucherId(db);
    std::printf("%s: %zu farmers, payments up to %s, vouchers up to id %lld\n",
                qPrintable(session.companyFolder()), farmers.size(),
                qPrintable(payingDay.toString(Qt::ISODate)), highestId);

    // A step of the screen's save, and the payment it wrote removed again.
    std::vector<qint64> written;
    // Goes through the four steps in the screen's order: the day list is read after the save, so
    // it includes the new payment. The farmer is taken round robin, n modulo the number of
    // farmers. If no number is offered, an empty one is passed on. The balance is read for its
    // cost and its value dropped.
    const auto saveAsTheScreen = [&](const QDate &day, std::size_t n, cash::DayList *list) {
        const Farmer &f = farmers.at(n % farmers.size());
        const cash::NumberProposal number = cash::ProposeNumber(db, kind, day);
        const cash::SaveResult saved = cash::SaveVoucher(
            db, kind,
            {day, number.number ? QString::number(*number.number) : QString(), f.code, f.accountId,
             f.name, QStringLiteral("500"), QStringLiteral("Advance for feed")},
            0);
        // Noted straight after the save, since removeWritten() deletes by these ids alone.
        written.push_back(saved.voucherId);
        *list = cash::ReadDayList(db, kind, day);
        modVoucherModify::AccountBalanceOn(db, f.accountId, day);
    };
    // Deletes the noted payments in one transaction and forgets their ids only after the commit.
    // Called between saves, it keeps the day from filling up, so every timing starts from the same
    // rows.
    const auto removeWritten = [&] {
        platform::WriteTransaction tx(db);
        for (qint64 id : written)
            vouchers::RemoveRows(db, id, {});
        tx.commit();
        written.clear();
    };

    bool walksNone = true;
    cash::DayList list;
    // The &= always calls printPlans(), whereas && would skip the remaining plans after the first
    // one that walks a table.
    walksNone &= printPlans(db, "one payment saved (number, save, day list, balance)",
                            [&] { saveAsTheScreen(payingDay, 0, &list); });
    removeWritten();
    walksNone &= printPlans(
        db, "the entry numbers (automatic, daily, daily of a shift) and a typed one", [&] {
            numbering::NextVoucherNumber(db, QLatin1String(numbering::Automatic), type, payingDay);
            numbering::NextVoucherNumber(db, QLatin1String(numbering::Daily), type, payingDay);
            numbering::NextVoucherNumber(db, QLatin1String(numbering::Daily),
                                         QStringLiteral("Milk Purchase"), payingDay,
                                         QStringLiteral("Morning"));
            db.scalar(QStringLiteral(
                          "SELECT 1 FROM Voucher WHERE TransactionType = ? AND VchNo = ? LIMIT 1"),
                      {type, 17});
        });
    walksNone &= printPlans(db, "the notes list refilled after a save",
                            [&] { cash::EarlierNotes(db, kind); });
    // 364 days back and the paying day itself make 365 days.
    const QDate yearFrom = payingDay.addDays(-364);
    walksNone &= printPlans(db, "the payment book over a year, a code typed", [&] {
        // The count and the first page of 20 are run with the same filter, so both plans are
        // shown.
        const cash::RegisterFilter filter{
            &cash::PaymentBook, yearFrom, payingDay, QStringLiteral("12"), {}};
        cash::CountRegister(db, filter);
        cash::RegisterPage(db, filter, 0, 20);
    });

    std::printf("one payment saved as the screen does it, %d saves each, each removed again "
                "(ms):\n",
                saves);
    std::printf("  %-34s %8s %8s %8s %8s\n", "", "median", "p95", "worst", "listed");
    bool withinAim = true;
    // Both days get the same number of saves; they differ in how many payments the day list has to
    // read.
    for (const auto &[what, day] : {std::pair{"on a paying day", payingDay},
                                    std::pair{"on a day without payments", quietDay}}) {
        bench::Timings whole, number, save, dayList, balance;
        for (int n = 0; n < saves; ++n) {
            // Only the save is inside the clock; the removal follows outside it.
            whole.measure([&] { saveAsTheScreen(day, std::size_t(n), &list); });
            removeWritten();
        }
        // The same steps one by one, for where the time goes.
        for (int n = 0; n < saves / 5; ++n) {
            const Farmer &f = farmers.at(std::size_t(n) % farmers.size());
            number.measure([&] { cash::ProposeNumber(db, kind, day); });
            // The number is left empty here and the proposal is timed apart, so this differs a
            // little from the whole save above, which passes the number it was offered.
            save.measure([&] {
                written.push_back(cash::SaveVoucher(db, kind,
                                                    {day, QString(), f.code, f.accountId, f.name,
                                                     QStringLiteral("500"), QString()},
                                                    0)
                                      .voucherId);
            });
            // Read before the removal, so the list still holds the payment just saved.
            dayList.measure([&] { cash::ReadDayList(db, kind, day); });
            balance.measure([&] { modVoucherModify::AccountBalanceOn(db, f.accountId, day); });
            removeWritten();
        }
        // The listed column is the length of the day list after the last whole save, that payment
        // included.
        std::printf("  %-34s %8.2f %8.2f %8.2f %8lld\n", what, whole.median(), whole.p95(),
                    whole.worst(), qint64(list.lines.size()));
        std::printf("    number %.2f, save %.2f, day list %.2f, balance %.2f (medians)\n",
                    number.median(), save.median(), dayList.median(), balance.median());
        // One day above 10 ms at the 95th percentile is enough to turn this off for the whole
        // bench.
        withinAim = withinAim && whole.p95() <= 10.0;
    }
    bench::Timings notes;
    for (int n = 0; n < 20; ++n)
        notes.measure([&] { cash::EarlierNotes(db, kind); });
    std::printf("  %-34s %8.2f %8.2f %8.2f\n", "the notes list refilled", notes.median(),
                notes.p95(), notes.worst());

    // Compares the highest voucher id only, so it shows a payment left behind but not a changed
    // row.
    const bool untouched = vouchers::HighestVoucherId(db) == highestId;
    std::printf("whole-table walks: %s; p95 within 10 ms: %s; company as filled: %s\n",
                walksNone ? "none" : "SOME", withinAim ? "yes" : "NO", untouched ? "yes" : "NO");
    // A whole-table walk or a leftover voucher gives 2, and 1 means the bench could not start. A
    // missed time is printed but does not change the exit code.
    return walksNone && untouched ? 0 : 2;
}
