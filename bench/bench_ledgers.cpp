// The reads of a farmer's and of every account's figures on a big centre's
// company (a copy of the scale benchmark's kept folder), through the
// services the screens call: the balances of all accounts, the balance
// list, the summary, the busiest farmer's ledger, pass book and slip
// balance, the balance export and the stock register. Warm: the file's
// pages in the system's cache (the median of nine runs). Cold: after the
// cache was dropped (echo 3 > /proc/sys/vm/drop_caches, when the bench may
// write it), on a connection opened afresh. With --against DIR (the one-year
// folder beside a five-year one) every figure is read there too and printed
// with its ratio, this company's over that one's.
#include "data/balances.h"
#include "data/ledgerwalk.h"
#include "data/session.h"
#include "keptcompany.h"
#include "ledgers/balancelist.h"
#include "ledgers/farmersummary.h"
#include "passbook/passbookmodel.h"
#include "platform/db/transaction.h"
#include "stock/stockregister.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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
    for (int i = 0; i < 9; ++i)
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

// What the cases read: the company's last day, its accounts and its busiest
// farmer with his last entry.
struct Company
{
    QDate to;
    QList<qint64> ids;
    qint64 busiest = 0;
    qint64 lastEntry = 0;
    passbook::Farmer farmer;
};

Company companyOf(const platform::Database &db)
{
    Company c;
    c.to = QDate::fromString(
        db.scalar(QStringLiteral("SELECT MAX(\"Date\") FROM Tran")).toString().left(10),
        Qt::ISODate);
    const platform::RecordSet accounts = db.query(QStringLiteral("SELECT AccountID FROM Account"));
    for (const QVariantList &row : accounts.rows())
        c.ids << row.at(0).toLongLong();
    c.busiest = db.scalar(QStringLiteral("SELECT AccountID FROM Transaction1 GROUP BY AccountID "
                                         "ORDER BY COUNT(*) DESC LIMIT 1"))
                    .toLongLong();
    c.lastEntry = db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Tran WHERE AccountID = ?"),
                            {c.busiest})
                      .toLongLong();
    c.farmer = passbook::FarmerById(db, c.busiest).value_or(passbook::Farmer{});
    return c;
}

struct Case
{
    const char *what;
    std::function<void(const platform::Database &, const Company &)> read;
};

const QString &exportPath()
{
    static QTemporaryDir out;
    static const QString path = out.filePath(QStringLiteral("b.xlsx"));
    return path;
}

const std::vector<Case> &warmCases()
{
    using D = const platform::Database &;
    using C = const Company &;
    static const std::vector<Case> cases = {
        {"balances of all accounts",
         [](D db, C c) { data::AccountBalancesOnEach(db, c.ids, c.to); }},
        {"balance list", [](D db, C c) { ledgers::ReadBalanceList(db, c.to); }},
        {"summary of ten days",
         [](D db, C c) {
             ledgers::ReadSummary(db, c.to.addDays(-9), c.to, ledgers::SummaryMilk::Purchase, {});
         }},
        {"ledger of a year (busiest)",
         [](D db, C c) {
             data::WalkLedger(db, c.busiest, c.to.addDays(-364), c.to,
                              data::LedgerParticulars::MilkFigures);
         }},
        {"pass book of a month (busiest)",
         [](D db, C c) { passbook::ReadPassBook(db, c.farmer, c.to.addDays(-29), c.to, false); }},
        {"pass book of a year (busiest)",
         [](D db, C c) { passbook::ReadPassBook(db, c.farmer, c.to.addDays(-364), c.to, false); }},
        {"slip balances at his last entry",
         [](D db, C c) {
             modVoucherModify::AccountBalanceAtVoucher(db, c.busiest, c.lastEntry, false);
             modVoucherModify::AccountBalanceAtVoucher(db, c.busiest, c.lastEntry, true);
         }},
        {"his balance on the last day",
         [](D db, C c) { modVoucherModify::AccountBalanceOn(db, c.busiest, c.to); }},
        {"his balances around ten days",
         [](D db, C c) {
             data::AccountBalancesAround(db, c.busiest, c.to.addDays(-9), c.to);
         }},
        {"export of every account",
         [](D db, C) { ledgers::ExportFarmerBalances(db, exportPath()); }},
        {"stock register of a year",
         [](D db, C c) { stock::BuildStockRegister(db, c.to.addDays(-364), c.to); }},
    };
    return cases;
}

const std::vector<Case> &coldCases()
{
    using D = const platform::Database &;
    using C = const Company &;
    static const std::vector<Case> cases = {
        warmCases().at(0),
        warmCases().at(1),
        // The same read on one connection alone (inside a transaction no
        // other reader is asked), for comparison.
        {"balances, one connection",
         [](D db, C c) {
             platform::WriteTransaction tx(db);
             data::AccountBalancesOnEach(db, c.ids, c.to);
         }},
        warmCases().at(2),
        warmCases().at(3),
        warmCases().at(5),
        warmCases().at(6),
        warmCases().at(9),
        warmCases().at(10),
    };
    return cases;
}

// The figures of every case on the kept company under dir, warm and then
// cold (a negative figure: the cache could not be dropped). Empty when the
// company does not open.
struct Figures
{
    std::vector<double> warm, cold;
    QString about;
};

std::optional<Figures> figuresOf(const QString &dir)
{
    data::Session session;
    if (!bench::OpenKeptCompany(dir, session) || !bench::UpdateKeptCompany(session))
        return std::nullopt;
    Figures figures;
    {
        const platform::Database &db = session.company();
        const Company c = companyOf(db);
        figures.about = QStringLiteral("%1 accounts, last posting %2, busiest farmer %3")
                            .arg(c.ids.size())
                            .arg(c.to.toString(Qt::ISODate))
                            .arg(c.busiest);
        for (const Case &step : warmCases())
            figures.warm.push_back(median([&] { step.read(db, c); }));
        const QString path = db.path();
        session.closeCompany();
        for (const Case &step : coldCases()) {
            if (!dropCaches()) {
                figures.cold.push_back(-1);
                continue;
            }
            platform::Database own = platform::Database::open(path);
            figures.cold.push_back(ms([&] { step.read(own, c); }));
            own.close();
        }
    }
    return figures;
}

void print(const char *heading, const std::vector<Case> &cases, const std::vector<double> &here,
           const std::vector<double> *there)
{
    std::printf("%s\n", heading);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (here.at(i) < 0) {
            std::printf("  %-34s (cache could not be dropped)\n", cases.at(i).what);
            continue;
        }
        std::printf("  %-34s %9.1f ms", cases.at(i).what, here.at(i));
        if (there && there->at(i) > 0)
            std::printf("  %9.1f ms  x%.2f", there->at(i), here.at(i) / there->at(i));
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    testsupport::ScriptedDesktop desktop;
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/ledgers-1y"));
    const QString against = bench::argumentValue(app.arguments(), "--against", QString());
    const std::optional<Figures> here = figuresOf(dir);
    if (!here)
        return 1;
    std::optional<Figures> there;
    if (!against.isEmpty() && !(there = figuresOf(against)))
        return 1;
    std::printf("%s: %s\n", qPrintable(dir), qPrintable(here->about));
    if (there)
        std::printf("%s: %s\nfigures here, there, and here over there:\n", qPrintable(against),
                    qPrintable(there->about));
    print("warm (median of 9):", warmCases(), here->warm, there ? &there->warm : nullptr);
    print("cold (cache dropped, a new connection):", coldCases(), here->cold,
          there ? &there->cold : nullptr);
    return 0;
}
