// The commission entry's farmer list and the commission book on a big
// centre's company (the scale benchmark's kept folder): the list of a ten-day
// period and of a month, the save of a voucher charging every farmer of the
// month, the book over that month, and the update and delete of the voucher.
// What it writes is removed again, so the kept company stays as it was filled.
#include "billing/commission.h"
#include "billing/commissionbook.h"
#include "data/dbmodule.h"
#include "data/session.h"
#include "keptcompany.h"
#include "platform/db/transaction.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of runs of the work, in milliseconds.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QDate lastDay(const platform::Database &db)
{
    return QDate::fromString(
        db.scalar(QStringLiteral("SELECT MAX(\"Date\") FROM Transaction1")).toString().left(10),
        Qt::ISODate);
}

void removeFrom(const platform::Database &db, qint64 firstNewId, qint64 lastLogRow)
{
    platform::WriteTransaction tx(db);
    for (const char *table : {"Voucher", "Transaction2", "Tran"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE VoucherID >= ?").arg(QLatin1String(table)),
                   {firstNewId});
    db.execute(QStringLiteral("DELETE FROM RawMaterial WHERE rowid > ?"), {lastLogRow});
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/scale-1y"));
    testsupport::ScriptedDesktop desktop;
    data::Session session;
    if (!bench::OpenKeptCompany(dir, session))
        return 1;
    const platform::Database &db = session.company();
    const QDate to = lastDay(db);
    const QDate tenDays = to.addDays(-9), month = to.addDays(-29);
    const qint64 firstNewId =
        db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong() + 1;
    const qint64 lastLogRow =
        db.scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM RawMaterial")).toLongLong();
    std::printf("commission on %s, periods ending %s\n", qPrintable(session.companyFolder()),
                qPrintable(to.toString(Qt::ISODate)));

    // A rate for the run, so that the voucher charges something; the
    // setting is put back at the end.
    const QVariant rate = db.scalar(QStringLiteral("SELECT ON3 FROM Options"));
    db.execute(QStringLiteral("UPDATE Options SET ON3 = 0.25"));

    QList<billing::CommissionLine> lines;
    const double fill10 = medianMs(5, [&] { lines = billing::FillFarmerList(db, tenDays, to); });
    std::printf("farmer list, 10 days:  %8.1f ms (%lld farmers)\n", fill10,
                static_cast<long long>(lines.size()));
    const double fill30 = medianMs(5, [&] { lines = billing::FillFarmerList(db, month, to); });
    std::printf("farmer list, 30 days:  %8.1f ms (%lld farmers)\n", fill30,
                static_cast<long long>(lines.size()));

    int failures = 0;
    try {
        billing::CommissionSaveResult saved;
        const double save = medianMs(1, [&] {
            saved = billing::SaveCommission(db, {0, to, month, to, lines});
        });
        std::printf("save, every farmer:    %8.1f ms (voucher %lld)\n", save,
                    static_cast<long long>(saved.voucherId));
        QList<billing::CommissionBookRow> rows;
        const double book = medianMs(5, [&] {
            rows = billing::ReadCommissionBook(db, {month, to, {}, {}, {}});
        });
        std::printf("book, 30 days:         %8.1f ms (%lld lines)\n", book,
                    static_cast<long long>(rows.size()));
        const double update = medianMs(1, [&] {
            billing::SaveCommission(db, {saved.voucherId, to, month, to, lines});
        });
        std::printf("update, every farmer:  %8.1f ms\n", update);
        const double remove = medianMs(1, [&] { billing::DeleteCommission(db, saved.voucherId); });
        std::printf("delete:                %8.1f ms\n", remove);
    } catch (const platform::DbError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        failures = 1;
    }
    removeFrom(db, firstNewId, lastLogRow);
    db.execute(QStringLiteral("UPDATE Options SET ON3 = ?"), {rate});
    return failures;
}
