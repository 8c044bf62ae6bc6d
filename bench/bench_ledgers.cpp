// The balance list, the farmer summary, one farmer's ledger and the balance
// export on a big centre's company (a copy of the scale benchmark's kept
// folder), through the services the screens call. Warm: the file's pages in
// the system's cache (the median of five runs). Cold: after the cache was
// dropped (echo 3 > /proc/sys/vm/drop_caches, when the bench may write it),
// on a connection opened afresh.
#include "data/balances.h"
#include "data/ledgerwalk.h"
#include "data/session.h"
#include "keptcompany.h"
#include "ledgers/balancelist.h"
#include "ledgers/farmersummary.h"
#include "platform/db/transaction.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

template <class F> double ms(F &&step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

template <class F> double median(F &&step)
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(ms(step));
    std::ranges::sort(runs);
    return runs.at(runs.size() / 2);
}

bool dropCaches()
{
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    return drop.open(QIODevice::WriteOnly) && drop.write("3\n") == 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/ledgers-1y"));
    data::Session session;
    testsupport::ScriptedDesktop desktop;
    if (!bench::OpenKeptCompany(dir, session))
        return 1;
    const platform::Database &db = session.company();
    const QDate to = QDate::fromString(
        db.scalar(QStringLiteral("SELECT MAX(\"Date\") FROM Tran")).toString(), Qt::ISODate);
    QList<qint64> ids;
    const platform::RecordSet accounts = db.query(QStringLiteral("SELECT AccountID FROM Account"));
    for (const QVariantList &row : accounts.rows())
        ids << row.at(0).toLongLong();
    const qint64 busiest = db.scalar(QStringLiteral("SELECT AccountID FROM Tran GROUP BY AccountID "
                                                    "ORDER BY COUNT(*) DESC LIMIT 1"))
                               .toLongLong();
    std::printf("%lld accounts, last posting %s\n", qlonglong(ids.size()),
                qPrintable(to.toString(Qt::ISODate)));

    std::printf("warm (median of 5):\n");
    std::printf("  balances of all accounts     %8.1f ms\n",
                median([&] { data::AccountBalancesOnEach(db, ids, to); }));
    std::printf("  balance list                 %8.1f ms\n",
                median([&] { ledgers::ReadBalanceList(db, to); }));
    std::printf("  summary of ten days          %8.1f ms\n", median([&] {
                    ledgers::ReadSummary(db, to.addDays(-9), to, ledgers::SummaryMilk::Purchase,
                                         {});
                }));
    std::printf("  ledger of a year (busiest)   %8.1f ms\n", median([&] {
                    data::WalkLedger(db, busiest, to.addDays(-364), to,
                                     data::LedgerParticulars::MilkFigures);
                }));
    QTemporaryDir out;
    std::printf("  export of every account      %8.1f ms\n", median([&] {
                    ledgers::ExportFarmerBalances(db, out.filePath(QStringLiteral("b.xlsx")));
                }));

    const QString path = db.path();
    session.closeCompany();
    const auto cold = [&](const char *what, auto step) {
        if (!dropCaches()) {
            std::printf("  %-28s (cache could not be dropped)\n", what);
            return;
        }
        platform::Database own = platform::Database::open(path);
        std::printf("  %-28s %8.1f ms\n", what, ms([&] { step(own); }));
        own.close();
    };
    std::printf("cold (cache dropped, a new connection):\n");
    cold("balances of all accounts",
         [&](const platform::Database &d) { data::AccountBalancesOnEach(d, ids, to); });
    cold("balance list", [&](const platform::Database &d) { ledgers::ReadBalanceList(d, to); });
    // The same read on one connection alone (inside a transaction no other
    // reader is asked), for comparison.
    cold("balances, one connection", [&](const platform::Database &d) {
        platform::WriteTransaction tx(d);
        data::AccountBalancesOnEach(d, ids, to);
    });
    cold("summary of ten days", [&](const platform::Database &d) {
        ledgers::ReadSummary(d, to.addDays(-9), to, ledgers::SummaryMilk::Purchase, {});
    });
    cold("ledger of a year (busiest)", [&](const platform::Database &d) {
        data::WalkLedger(d, busiest, to.addDays(-364), to, data::LedgerParticulars::MilkFigures);
    });
    cold("export of every account", [&](const platform::Database &d) {
        ledgers::ExportFarmerBalances(d, out.filePath(QStringLiteral("c.xlsx")));
    });
    return 0;
}
