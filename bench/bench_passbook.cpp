// The farmer pass book on a big centre's company (a copy of the scale
// benchmark's kept folder): one farmer's month and year, by day and by
// entry, read as the screen and the bulk print read it, with the plans of
// the statements a month's read runs.
#include "data/dbmodule.h"
#include "data/session.h"
#include "keptcompany.h"
#include "passbook/passbookmodel.h"
#include "passbook/passbookprint.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "timings.h"

#include <QApplication>

#include <cstdio>

namespace {

template <class F> void time(const char *what, int runs, F &&step)
{
    bench::Timings times;
    for (int i = 0; i < runs; ++i)
        times.measure(step);
    times.print(what, 34);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ScriptedDesktop desktop;
    data::Session session;
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/scale-1y-pb"));
    if (!bench::OpenKeptCompany(dir, session) || !bench::UpdateKeptCompany(session))
        return 1;
    const platform::Database &db = session.company();
    const QDate last = QDate::fromString(
        db.scalar(QStringLiteral("SELECT max(\"Date\") FROM Transaction1 WHERE TransactionType = "
                                 "'Milk Purchase'"))
            .toString()
            .left(10),
        Qt::ISODate);
    // The farmer with the most milk lines: the longest pass book.
    const qint64 id = db.scalar(QStringLiteral("SELECT AccountID FROM Transaction1 GROUP BY "
                                               "AccountID ORDER BY COUNT(*) DESC LIMIT 1"))
                          .toLongLong();
    const std::optional<passbook::Farmer> farmer = passbook::FarmerById(db, id);
    if (!farmer) {
        std::fprintf(stderr, "no farmer with milk\n");
        return 1;
    }

    std::printf("plans of a month's pass book by entry:\n");
    {
        testsupport::StatementLog log(db);
        passbook::ReadPassBook(db, *farmer, last.addDays(-29), last, true);
        QStringList seen;
        for (const QString &sql : log.statements()) {
            if (seen.contains(sql))
                continue;
            seen << sql;
            for (const QString &line : testsupport::queryPlan(db, sql))
                std::printf("  %s\n", qPrintable(line));
        }
    }

    for (const auto &[days, what] : {std::pair{30, "a month"}, std::pair{365, "a year"}}) {
        const QDate from = last.addDays(1 - days);
        passbook::PassBook book;
        std::printf("farmer %lld over %s, median / worst:\n", static_cast<long long>(id), what);
        time("summary", 7, [&] { book = passbook::ReadPassBook(db, *farmer, from, last, false); });
        std::printf("    %lld purchase lines, %lld ledger rows\n",
                    static_cast<long long>(book.purchases.lines.size()),
                    static_cast<long long>(book.ledger.rows.size()));
        time("details", 7, [&] { book = passbook::ReadPassBook(db, *farmer, from, last, true); });
        std::printf("    %lld purchase lines\n",
                    static_cast<long long>(book.purchases.lines.size()));
        time("rows for FarmerPassBook.rpt", 7,
             [&] { passbook::SendToPrinting(db, book, passbook::PassBookDesign::External); });
    }
    if (!desktop.boxes().isEmpty())
        std::printf("boxes shown: %s\n",
                    qPrintable(desktop.boxTexts().join(QStringLiteral(" | "))));
    // The print opened Companies12.mdb; it closes before the application.
    dbModule::CloseAll();
    return 0;
}
