// Lists a shift of a large centre as the collection screens do after every
// save: 1,000 entries of one date and shift among a year of other shifts,
// read and put into the list widget with the strip and the panel.
#include "milk_purchase/daylist.h"
#include "milk_purchase/daylistview.h"
#include "support/programfolder.h"

#include "platform/db/transaction.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

namespace {

// Writes perShift lines for both shifts of each day, counting back from the given day, which is
// itself the first one filled. The number n serves as voucher number, party code and account
// alike, so the same farmers return in every shift, while the voucher id keeps rising across all
// of them.
void fill(const platform::Database &db, const QDate &day, int perShift, int days)
{
    platform::WriteTransaction tx(db);
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO Transaction1 (VoucherID, VchNo, Date, Shift, TransactionType, milktype, "
        "PartyCode, AccountName, AccountID, Qty, FatPercentage, FatKG, CLRPercentage, "
        "SNFPercentage, MilkRate, Subtotal, SNFKg) "
        "VALUES (?,?,?,?,'Milk Purchase',?,?,?,?,?,?,?,?,?,?,?,?)"));
    qint64 id = 0;
    for (int d = 0; d < days; ++d) {
        const QString date = day.addDays(-d).toString(Qt::ISODate);
        for (const char *shift : {"Morning", "Evening"}) {
            for (int n = 1; n <= perShift; ++n) {
                ++id;
                // Quantities run from 2 to 10 and fat from 3.5 to 7.4, repeating with n. Entry 40
                // gets 2 + 6 * 0.5 = 5 and a fat of 3.5, hence 5 * 3.5 / 100 = 0.175 of fat by
                // weight.
                const double qty = 2 + n % 17 * 0.5, fat = 3.5 + n % 40 * 0.1;
                insert.execute({id, n, date, QLatin1String(shift),
                                n % 3 ? QStringLiteral("Buffalo") : QStringLiteral("Cow"), n,
                                QStringLiteral("Farmer %1").arg(n), n, qty, fat, qty * fat / 100,
                                27.0, 8.6, 48.25, qty * 48.25, qty * 8.6 / 100});
            }
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int perShift = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int days = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 365;
    testsupport::ProgramFolder folder;
    if (!folder.openCompany())
        return 1;
    const platform::Database &db = folder.session().company();
    const QDate day(2024, 7, 15);
    fill(db, day, perShift, days);

    constexpr int runs = 20;
    // Starts far above any real time in milliseconds, so the first run replaces it. The best run
    // is kept because it is the one least disturbed by other work on the machine.
    double readBest = 1e9, listBest = 1e9;
    milk_purchase::DayListView view;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto list = milk_purchase::ReadDayList(db, day, QStringLiteral("Morning"));
        readBest = std::min(readBest, timer.nsecsElapsed() / 1e6);
        timer.restart();
        view.refresh(db, day, QStringLiteral("Morning"));
        listBest = std::min(listBest, timer.nsecsElapsed() / 1e6);
        // The fill put exactly perShift lines in this shift. Checking after every refresh also
        // catches rows added to the old ones instead of replacing them: a second run would then
        // show 2000 for 1000.
        if (view.list()->model()->rowCount() != perShift || list.rows.size() != perShift)
            return 2;
    }
    std::printf("%d entries of a shift among %d days (%d lines): read %.2f ms, "
                "read and list %.2f ms (best of %d)\n",
                perShift, days, perShift * days * 2, readBest, listBest, runs);
    return 0;
}
