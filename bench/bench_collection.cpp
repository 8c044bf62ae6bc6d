// The milk collection screen on a big centre's company (the scale
// benchmark's kept folder), offscreen through the real screen: opening it,
// looking a farmer up by code, saving and posting one pour with its day list
// and slip balance, and refreshing the day list. Each saved pour is removed
// again, so the kept company stays as it was filled.
#include "data/dbmodule.h"
#include "data/session.h"
#include "keptcompany.h"
#include "milk_purchase/daylistview.h"
#include "milk_purchase/frmmilkpurchase.h"
#include "milk_purchase/milkentry.h"
#include "platform/db/transaction.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

struct Farmer
{
    QString code;
    QString milkType;
};

// Farmers of the company with the type of their latest pour.
std::vector<Farmer> farmersOf(const platform::Database &db, int count)
{
    std::vector<Farmer> farmers;
    platform::RecordSet rs = db.query(QStringLiteral(
        "SELECT PartyCode FROM Account WHERE PartyCode IS NOT NULL ORDER BY AccountID"));
    while (!rs.eof() && int(farmers.size()) < count) {
        farmers.push_back({rs.value(0).toString(), QString()});
        rs.moveNext();
    }
    return farmers;
}

QDate lastDay(const platform::Database &db)
{
    platform::RecordSet rs = db.query(QStringLiteral("SELECT MAX(Date) FROM Voucher"));
    return QDate::fromString(rs.value(0).toString().left(10), Qt::ISODate);
}

void remove(const platform::Database &db, qint64 firstNewId)
{
    platform::WriteTransaction tx(db);
    for (const char *table : {"Voucher", "Transaction1", "Tran"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE VoucherID >= ?").arg(QLatin1String(table)),
                   {firstNewId});
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/scale-1y"));
    const int pours =
        bench::argumentValue(app.arguments(), "--pours", QStringLiteral("200")).toInt();
    testsupport::ScriptedDesktop desktop;
    data::Session session;
    if (!bench::OpenKeptCompany(dir, session))
        return 1;
    session.signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
    const platform::Database &db = session.company();
    // No slip is printed and nothing is sent while timing; the slip row and
    // its balances are still written, as after every save with the Print
    // right. The settings are put back at the end.
    const platform::RecordSet before = db.query(QStringLiteral("SELECT OT2, OT25 FROM Options"));
    const QVariant ot2 = before.value(0), ot25 = before.value(1);
    db.execute(QStringLiteral("UPDATE Options SET OT2 = 'N', OT25 = 'N'"));
    const QDate day = lastDay(db);
    const qint64 firstNewId =
        db.query(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).value(0).toLongLong() + 1;
    std::printf("collection screen on %s, day %s\n", qPrintable(session.companyFolder()),
                qPrintable(day.toString(Qt::ISODate)));

    std::vector<double> opens;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto *screen = new frmMilkPurchase2(session);
        screen->show();
        QApplication::processEvents();
        opens.push_back(msSince(timer));
        delete screen;
    }

    frmMilkPurchase2 screen(session);
    screen.show();
    QApplication::processEvents();
    auto box = [&](const char *name) { return screen.findChild<QLineEdit *>(QLatin1String(name)); };
    screen.findChild<QDateEdit *>(QStringLiteral("dtpDate"))->setDate(day);
    QApplication::processEvents();

    const std::vector<Farmer> farmers = farmersOf(db, pours);
    std::vector<double> lookups, saves, lists, services, repaints;
    // The save service's own share of each save.
    screen.setSaver([&services](const platform::Database &connection,
                                const milk_purchase::MilkEntry &entry, milk_purchase::SaveMode mode,
                                const QDateTime &now) {
        QElapsedTimer timer;
        timer.start();
        const milk_purchase::SaveResult result =
            milk_purchase::SaveEntry(connection, entry, mode, now);
        services.push_back(msSince(timer));
        return result;
    });
    for (size_t i = 0; i < farmers.size(); ++i) {
        QLineEdit *code = box("txtPartyCode");
        code->setFocus(Qt::TabFocusReason);
        code->setText(farmers[i].code);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(code, Qt::Key_Return);
        lookups.push_back(msSince(timer));

        box("txtQty")->setText(QStringLiteral("%1.5").arg(5 + int(i % 10)));
        box("txtFatPercentage")->setText(QStringLiteral("6.%1").arg(i % 10));
        QLineEdit *snf = box("txtSNFPercentage");
        snf->setFocus(Qt::TabFocusReason);
        snf->setText(QStringLiteral("8.%1").arg(i % 10));
        QTest::keyClick(snf, Qt::Key_0); // a key release prices the pour
        timer.restart();
        screen.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        // The list lays its rows out and the screen repaints on the next pass
        // of the event loop: that is part of the save the clerk waits for.
        QElapsedTimer repaint;
        repaint.start();
        QCoreApplication::processEvents();
        repaints.push_back(msSince(repaint));
        saves.push_back(msSince(timer));
    }
    // The day's list of the shift, as the date or shift box's departure refreshes it.
    auto *dayList = screen.findChild<milk_purchase::DayListView *>();
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        dayList->refresh(db, day, run % 2 ? QStringLiteral("Evening") : QStringLiteral("Morning"));
        lists.push_back(msSince(timer));
    }
    const int rows = dayList->list()->model()->rowCount();
    const qint64 saved =
        db.query(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID >= ?"), {firstNewId})
            .value(0)
            .toLongLong();
    remove(db, firstNewId);
    db.execute(QStringLiteral("UPDATE Options SET OT2 = ?, OT25 = ?"), {ot2, ot25});

    std::printf("  open the screen:            median %7.2f ms  (aim <= 100)\n",
                percentile(opens, 0.5));
    std::printf("  farmer lookup by code:      median %7.2f  p95 %7.2f ms\n",
                percentile(lookups, 0.5), percentile(lookups, 0.95));
    std::printf("  save and post one pour:     median %7.2f  p95 %7.2f  max %7.2f ms  (aim p95 <= "
                "10; first pour included)\n",
                percentile(saves, 0.5), percentile(saves, 0.95),
                *std::max_element(saves.begin(), saves.end()));
    std::printf("    of which the save service:  median %7.2f  p95 %7.2f ms\n",
                percentile(services, 0.5), percentile(services, 0.95));
    std::printf("    of which laying out and repainting the screen:  median %7.2f  p95 %7.2f ms\n",
                percentile(repaints, 0.5), percentile(repaints, 0.95));
    std::printf("  day list of a shift (%d rows): median %7.2f  p95 %7.2f ms  (aim <= 50)\n", rows,
                percentile(lists, 0.5), percentile(lists, 0.95));
    std::printf("  pours saved: %lld of %zu\n", saved, farmers.size());
    std::fflush(stdout);
    session.close();
    dbModule::CloseAll();
    return 0;
}
