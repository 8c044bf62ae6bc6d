// The bill book and the bill viewer on a big centre's company (the scale
// benchmark's kept folder), offscreen through the real screens. A year of
// farmer bills (36 runs for every farmer, 20 lines a bill) is written by SQL
// first and removed again at the end, also when a step fails, so the kept
// company stays as it was filled.
#include "billing/billbook.h"
#include "billing/frmbill.h"
#include "billing/frmfarmerbillregister.h"
#include "data/dbmodule.h"
#include "data/session.h"
#include "keptcompany.h"
#include "platform/db/transaction.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 36 runs of ten days cover 360 days, the span main() counts back from the company's last day.
constexpr int Runs = 36;
// Two shifts on each of ten days. writeBills() takes the day of a line from i / 2, so more than 20
// lines would run past the end of the bill's period.
constexpr int LinesPerBill = 20;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// With 20 timings this is the eleventh smallest, with five the third. A list of one gives that
// value, as for the listing that is timed once.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Removes every row the bench wrote, whatever way main() ends.
class AddedBills
{
public:
    // Only notes where the bench's ids begin; nothing is deleted until the object goes out of
    // scope.
    AddedBills(const platform::Database &db, qint64 firstId) : m_db(db), m_firstId(firstId) {}
    // One transaction covers the three tables, so a bill does not lose its lines while its voucher
    // stays. A database error is caught here because an exception leaving a destructor ends the
    // program; the message gives the first id, by which the rows can still be found.
    ~AddedBills()
    {
        try {
            platform::WriteTransaction tx(m_db);
            // A table name cannot be bound as a parameter, so it is put into the text. Transaction
            // is an SQL keyword and carries its own quotes.
            for (const char *table : {"Voucher", "\"Transaction\"", "Tran"})
                m_db.execute(
                    QStringLiteral("DELETE FROM %1 WHERE VoucherID >= ?").arg(QLatin1String(table)),
                    {m_firstId});
            tx.commit();
            std::printf("removed the bills again\n");
        } catch (const platform::DbError &error) {
            std::fprintf(stderr, "REMOVING THE BILLS FAILED (VoucherID >= %lld): %s\n", m_firstId,
                         qPrintable(error.description()));
        }
    }

private:
    platform::Database m_db;
    // Rows with this VoucherID or a higher one count as the bench's and are deleted, so it must be
    // above every id the company had before.
    qint64 m_firstId;
};

struct Farmer
{
    qint64 id;
    // Kept as the variant that was read, so that the bills store the code with the same type as
    // the account does.
    QVariant code;
    QString name, mobile;
};

// Reads every account in the order of its id, so a position such as 17 in main() means the same
// farmer on each run over the same company.
std::vector<Farmer> farmersOf(const platform::Database &db)
{
    std::vector<Farmer> farmers;
    const platform::RecordSet rs = db.query(QStringLiteral(
        "SELECT AccountID, PartyCode, AccountName, Mobile FROM Account ORDER BY AccountID"));
    for (const QVariantList &r : rs.rows())
        farmers.push_back({r.at(0).toLongLong(), r.at(1), r.at(2).toString(), r.at(3).toString()});
    return farmers;
}

// Writes a voucher, its lines and one ledger row for every farmer in every run. Ids and bill
// numbers rise together, run by run: with 100 farmers, the fourth farmer of the third run gets
// firstId + 203 and bill number 204. The viewer's timing relies on these ids having no gaps.
void writeBills(const platform::Database &db, qint64 firstId, const std::vector<Farmer> &farmers,
                const QDate &firstEnd)
{
    platform::WriteTransaction tx(db);
    platform::Statement voucher = db.prepare(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, PurchaseTypeID, AccountID, "
        "AccountName, PartyCode, Mobile, LongNarration, OT16, OT1, OT2, ItemsAmount, "
        "BillSundryAmount, TotalAmount) VALUES (?, 'Bill', ?, ?, 0, ?, ?, ?, ?, '', '', ?, ?, ?, "
        "?, ?)"));
    platform::Statement line = db.prepare(QStringLiteral(
        "INSERT INTO \"Transaction\" (VoucherID, Date, VchNo, TransactionType, AccountID, "
        "PartyCode, AccountName, Qty, FatPercentage, CLRPercentage, SNFPercentage, FatKG, "
        "MilkRate, Subtotal, Shift, milktype, ON1, ON2, OT1) VALUES (?, ?, ?, 'Bill', ?, ?, ?, "
        "10.5, 6.5, 27, 8.5, 0.68, 52.4, 550.2, ?, 'Buffalo', 0, ?, ?)"));
    platform::Statement tran = db.prepare(
        QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, "
                       "Amount, DC, ShortNarration) VALUES (?, ?, 'Bill', ?, ?, ?, 'C', ?)"));
    qint64 id = firstId;
    qint64 billNo = 1;
    for (int run = 0; run < Runs; ++run) {
        // The first run ends on firstEnd and the last, number 35, ends 350 days later, which is
        // the company's last day. Going back 9 days gives ten days with both ends counted.
        const QDate to = firstEnd.addDays(10 * run);
        const QDate from = to.addDays(-9);
        // The Date columns get ISO text, which sorts in date order, as max(Date) in main() needs.
        // The period and the day of a line are written as dd-MM-yyyy instead.
        const QString date = to.toString(Qt::ISODate);
        for (const Farmer &f : farmers) {
            voucher.execute({id, billNo, date, f.id, f.name, f.code, f.mobile,
                             from.toString(QStringLiteral("dd-MM-yyyy")),
                             to.toString(QStringLiteral("dd-MM-yyyy")), 10.5 * LinesPerBill,
                             0.68 * LinesPerBill, 550.2 * LinesPerBill});
            for (int i = 0; i < LinesPerBill; ++i)
                line.execute({id, date, billNo, f.id, f.code, f.name,
                              i % 2 ? QStringLiteral("Evening") : QStringLiteral("Morning"), i,
                              from.addDays(i / 2).toString(QStringLiteral("dd-MM-yyyy"))});
            // The single ledger row credits the farmer with the bill's total, 550.2 * 20 = 11004,
            // the same amount as in the voucher.
            tran.execute({id, date, f.id, f.name, 550.2 * LinesPerBill,
                          QString(QStringLiteral("Bill No. : ") + QString::number(billNo))});
            ++id;
            ++billNo;
        }
    }
    tx.commit();
}

// Runs the step and then the events it left waiting, such as repaints, so the time includes what
// the user would wait to see.
template <class F> double timed(F &&step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QApplication::processEvents();
    return msSince(timer);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/scale-5y"));
    testsupport::ScriptedDesktop desktop;
    data::Session session;
    if (!bench::OpenKeptCompany(dir, session))
        return 1;
    session.signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
    const platform::Database &db = session.company();

    // Only the first ten characters are parsed, so a time stored after the date does no harm.
    const QDate lastDay = QDate::fromString(
        db.scalar(QStringLiteral("SELECT max(Date) FROM Voucher")).toString().left(10),
        Qt::ISODate);
    // Must be read before a bill is written, as it divides the company's own rows from the
    // bench's. A company without vouchers starts at 1.
    const qint64 firstId =
        db.scalar(QStringLiteral("SELECT coalesce(max(VoucherID), 0) + 1 FROM Voucher"))
            .toLongLong();
    const std::vector<Farmer> farmers = farmersOf(db);
    // 359 days back with the last day counted makes 360 days, exactly 36 runs of ten.
    const QDate yearStart = lastDay.addDays(-359);
    const QDate firstEnd = yearStart.addDays(9);

    // Stands before the writing, so the removal also covers a step that fails later. Being
    // declared after the session, it is destroyed first, while the company is still open.
    AddedBills cleanup(db, firstId);
    const double writeMs = timed([&] { writeBills(db, firstId, farmers, firstEnd); });
    std::printf("%d bills (%zu farmers x %d runs, %d lines each) written in %.0f ms\n",
                int(farmers.size()) * Runs, farmers.size(), Runs, LinesPerBill, writeMs);

    const billing::BillBookFilter year{yearStart, lastDay, {}, {}, {}};
    std::printf("plan of a page:\n");
    // The log has to exist before BillPage() runs. The plan printed is that of the first statement
    // it recorded.
    testsupport::StatementLog log(db);
    billing::BillPage(db, year, 0, 20);
    for (const QString &line : testsupport::queryPlan(db, log.statements().value(0)))
        std::printf("  %s\n", qPrintable(line));

    // The bill book of the year, through its screen.
    std::vector<double> open, code, name, billNo, page, all;
    for (int i = 0; i < 5; ++i) {
        auto *book = new frmFarmerBillRegister(session);
        book->show();
        book->findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(yearStart);
        book->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(lastDay);
        // The dates are set before the clock starts, so only the query and the filling of the list
        // are timed.
        open.push_back(timed([&] { book->cmdOK_Click(); }));
        auto *txtSearch = book->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        // Needs at least 18 accounts, since at() throws beyond the end. Each search box is emptied
        // again outside the timing, so that the next search is not narrowed by this one.
        code.push_back(timed([&] { txtSearch->setText(farmers.at(17).code.toString()); }));
        txtSearch->clear();
        auto *txtSearch1 = book->findChild<QLineEdit *>(QStringLiteral("txtSearch1"));
        name.push_back(timed([&] { txtSearch1->setText(farmers.at(17).name.left(3)); }));
        txtSearch1->clear();
        auto *txtSearch2 = book->findChild<QLineEdit *>(QStringLiteral("txtSearch2"));
        billNo.push_back(timed([&] { txtSearch2->setText(QStringLiteral("1")); }));
        txtSearch2->clear();
        // Five key presses are timed together and divided by 5, giving one average page per round.
        // The keys go straight to the list with sendEvent(), which returns only when the list has
        // handled them.
        page.push_back(timed([&] {
                           auto *list = book->findChild<QTreeWidget *>(QStringLiteral("LV1"));
                           list->setFocus();
                           for (int p = 0; p < 5; ++p) {
                               QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
                               QApplication::sendEvent(list, &key);
                           }
                       }) /
                       5);
        // Listing every bill is done in the first round only, and as the last step with this
        // screen, so the unticked box cannot affect the other timings.
        if (i == 0) {
            book->findChild<QCheckBox *>(QStringLiteral("chkEnableFastSearch"))->setChecked(false);
            all.push_back(timed([&] { book->cmdOK_Click(); }));
        }
        delete book;
    }
    std::printf("bill book of a year (%d bills), median of 5:\n", int(farmers.size()) * Runs);
    std::printf("  open (query and page 1)   %8.1f ms\n", median(open));
    std::printf("  a code typed              %8.1f ms\n", median(code));
    std::printf("  a name beginning typed    %8.1f ms\n", median(name));
    std::printf("  bill number 1 typed       %8.1f ms\n", median(billNo));
    std::printf("  next page                 %8.1f ms\n", median(page));
    std::printf("  every bill listed         %8.1f ms (once)\n", median(all));

    // The viewer: showing a bill and moving on.
    auto *viewer = new frmBill(session);
    viewer->show();
    std::vector<double> show, next, prev;
    for (int i = 0; i < 20; ++i) {
        // Jumps about the year instead of taking neighbouring bills, and the remainder keeps the
        // id among those written. With 100 farmers there are 3600 bills, so i = 3 gives 5331 %
        // 3600 = 1731.
        const qint64 id = firstId + qint64(i) * 1777 % (qint64(farmers.size()) * Runs);
        show.push_back(timed([&] { viewer->ShowBill(id); }));
        next.push_back(
            timed([&] { viewer->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click(); }));
        // Pressed after cmdNext, so it starts from wherever that step left the viewer, not from
        // the bill shown first.
        prev.push_back(
            timed([&] { viewer->findChild<QPushButton *>(QStringLiteral("cmdPrev"))->click(); }));
    }
    delete viewer;
    std::printf("bill viewer, median of 20:\n");
    std::printf("  show a bill of %d lines   %8.1f ms\n", LinesPerBill, median(show));
    std::printf("  next bill                 %8.1f ms\n", median(next));
    std::printf("  previous bill             %8.1f ms\n", median(prev));
    if (!desktop.boxes().isEmpty())
        std::printf("boxes shown: %s\n",
                    qPrintable(desktop.boxTexts().join(QStringLiteral(" | "))));
    return 0;
}
