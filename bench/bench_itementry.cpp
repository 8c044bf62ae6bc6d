// One item sale saved on a big centre's company (the scale benchmark's kept
// folder, topped up with cash and with an item sale per farmer every ten
// days and weekly purchases), as the item sale screen does it: the number
// offered, the voucher with its item line and posting in one transaction,
// the day's and shift's list again and the farmer's balance. Each sale is
// removed again, so the kept company stays as it was filled. It also prints
// the plans of the queries the screen runs, and names any that walks a whole
// table of vouchers, lines or postings.
#include "cashbench.h"
#include "data/balances.h"
#include "data/vouchers.h"
#include "platform/db/transaction.h"
#include "scale/itemtopup.h"
#include "stock/itementry.h"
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

// The plans of the statements a step runs; true when none reads a whole
// table of vouchers, lines or postings.
bool printPlans(const platform::Database &db, const char *what, const auto &step)
{
    testsupport::StatementLog log(db);
    step();
    static const QRegularExpression wholeTable(
        QStringLiteral("\\bSCAN (Voucher|Tran|Transaction|v|t|a)\\b"));
    bool walksNone = true;
    std::printf("%s:\n", what);
    for (const QString &sql : log.statements()) {
        if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
            !sql.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
            continue;
        std::printf("  %s\n", qPrintable(sql.simplified().left(160)));
        for (const QString &line : testsupport::queryPlan(db, sql)) {
            const bool whole = wholeTable.match(line).hasMatch();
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
    if (!bench::OpenToppedUpCompany(dir, session) ||
        !scale::ensureItemsToppedUp(dir, session.company()))
        return 1;
    const platform::Database &db = session.company();
    const std::vector<Farmer> farmers = farmersOf(db);
    if (farmers.empty())
        return 1;
    const auto kind = stock::ItemKind::Sale;
    const QString shift = QStringLiteral("Morning");
    const QDate day = QDate::fromString(
        db.scalar(QStringLiteral("SELECT max(Date) FROM Voucher WHERE TransactionType = 'Sale'"))
            .toString()
            .left(10),
        Qt::ISODate);
    const qint64 itemId = db.scalar(QStringLiteral("SELECT MIN(ItemID) FROM Items")).toLongLong();
    const qint64 highestId = vouchers::HighestVoucherId(db);
    const qint64 lines =
        db.scalar(QStringLiteral("SELECT count(*) FROM \"Transaction\"")).toLongLong();
    std::printf("%s: %zu farmers, %lld item lines, item sales up to %s\n",
                qPrintable(session.companyFolder()), farmers.size(), lines,
                qPrintable(day.toString(Qt::ISODate)));

    std::vector<qint64> written;
    stock::ItemDayList list;
    const auto saveAsTheScreen = [&](std::size_t n) {
        const Farmer &f = farmers.at(n % farmers.size());
        const stock::NumberProposal number = stock::ProposeNumber(db, kind, day, shift);
        stock::ItemEntry e;
        e.date = day;
        e.shift = shift;
        e.vchNo = number.number ? QString::number(*number.number) : QString();
        e.partyCode = f.code;
        e.accountId = f.accountId;
        e.accountName = f.name;
        e.itemId = itemId;
        e.itemName = QStringLiteral("Item 01");
        e.remarks = QStringLiteral("for the cows");
        e.qty = QStringLiteral("2");
        e.price = QStringLiteral("10");
        e.amount = QStringLiteral("20");
        written.push_back(stock::SaveItemEntry(db, kind, e, 0).voucherId);
        list = stock::ReadItemDayList(db, kind, day, shift);
        modVoucherModify::AccountBalanceOn(db, f.accountId, day);
    };
    const auto removeWritten = [&] {
        platform::WriteTransaction tx(db);
        for (qint64 id : written)
            vouchers::RemoveRows(db, id, {vouchers::LineTable::Transaction});
        tx.commit();
        written.clear();
    };

    bool walksNone = printPlans(db, "one item sale saved (number, save, day list, balance)",
                                [&] { saveAsTheScreen(0); });
    removeWritten();
    walksNone &= printPlans(db, "the remarks list refilled after a save",
                            [&] { stock::EarlierRemarks(db, kind); });

    bench::Timings whole, remarks;
    for (int n = 0; n < saves; ++n) {
        whole.measure([&] { saveAsTheScreen(std::size_t(n)); });
        removeWritten();
    }
    for (int n = 0; n < 20; ++n)
        remarks.measure([&] { stock::EarlierRemarks(db, kind); });
    std::printf("one item sale saved as the screen does it, %d saves, each removed again (ms):\n",
                saves);
    std::printf("  %-34s %8s %8s %8s %8s\n", "", "median", "p95", "worst", "listed");
    std::printf("  %-34s %8.2f %8.2f %8.2f %8lld\n", "save, day list, balance", whole.median(),
                whole.p95(), whole.worst(), qint64(list.lines.size()));
    std::printf("  %-34s %8.2f %8.2f %8.2f\n", "the remarks list refilled", remarks.median(),
                remarks.p95(), remarks.worst());
    const bool untouched = vouchers::HighestVoucherId(db) == highestId;
    std::printf("whole-table walks: %s; p95 within 10 ms: %s; company as filled: %s\n",
                walksNone ? "none" : "SOME", whole.p95() <= 10.0 ? "yes" : "NO",
                untouched ? "yes" : "NO");
    return walksNone && untouched ? 0 : 2;
}
