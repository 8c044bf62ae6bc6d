#include "registerfixture.h"

#include "data/dbmodule.h"
#include "data/screennames.h"
#include "platform/report/report.h"
#include "registers/frmprofitability.h"
#include "registers/profitability.h"
#include "support/companydesk.h"
#include "support/golden.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using registers::ReportRows;
using registertest::addFarmer;
using registertest::addLine;
using registertest::day;

namespace {

using S = QStringList;

const S Dashes{"", "", "-------", "-------", "-------", "-------", "-------"};
const S Equals{"", "", "=======", "=======", "=======", "=======", "======="};

} // namespace

class TestProfitability : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(desk.start());
        desk.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
    }
    void cleanup()
    {
        desk.finish();
        screens::clearForTests();
    }

    // Bought and sold by type and shift; the profit of a total is the sum
    // of the shifts' unrounded profits, rounded once; a line of another
    // milk type is in no row.
    void milkTable()
    {
        const platform::Database &db = desk.db();
        addLine(db, {.id = 1, .date = day(1), .qty = 10, .amount = 400.125});
        addLine(db, {.id = 2, .date = day(10), .qty = 5.5, .amount = 0.25});
        addLine(db, {.id = 3,
                     .shift = QStringLiteral("Evening"),
                     .milkType = QStringLiteral("Cow"),
                     .qty = 2,
                     .amount = 0.375});
        addLine(db, {.id = 4, .type = "Milk Sale", .qty = 8, .amount = 380});
        addLine(db, {.id = 5, .milkType = QStringLiteral("Mixed"), .qty = 99, .amount = 99});
        addLine(db, {.id = 6, .date = day(11), .qty = 99, .amount = 99});
        const ReportRows rows =
            registers::FillMilkProfit(registers::ReadMilkPeriod(db, day(1), day(10)));
        QCOMPARE(rows,
                 (ReportRows{S{"Buffalo", "Morning", "15.50", "400.38", "8.00", "380.00", "-20.38"},
                             S{"", "Evening", "0.00", "0.00", "0.00", "0.00", "0.00"}, Dashes,
                             S{"", "Total", "15.50", "400.38", "8.00", "380.00", "-20.38"}, Equals,
                             S{"Cow", "Morning", "0.00", "0.00", "0.00", "0.00", "0.00"},
                             S{"", "Evening", "2.00", "0.38", "0.00", "0.00", "-0.38"}, Dashes,
                             S{"", "Total", "2.00", "0.38", "0.00", "0.00", "-0.38"}, Equals}));
    }

    void sideLists()
    {
        const platform::Database &db = desk.db();
        addFarmer(db, 7, 12, QStringLiteral("Ram Lal"));
        addFarmer(db, 8, 13, QStringLiteral("Sita"));
        addLine(db, {.id = 1, .fat = 4, .fatKg = 0.4, .rate = 40});
        addLine(db, {.id = 2, .fat = 6.25, .fatKg = 1.8, .rate = 42.25});
        addLine(db, {.id = 3, .code = 13, .accountId = 8, .fat = 5, .fatKg = 0.125, .rate = 41});
        addLine(db, {.id = 4, .type = "Milk Sale", .amount = 380.5});
        addLine(db, {.id = 5, .type = "Milk Sale", .date = day(20), .amount = 1});
        db.execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, TransactionType, "
                                  "\"Date\", Subtotal) VALUES (20, 'Sale', '2025-03-05', 150.5), "
                                  "(21, 'Sale', '2025-03-06', 10), (22, 'Purchase', "
                                  "'2025-03-06', 99)"));
        // Two accounts that change sides within the period, and the cash of
        // the period.
        addFarmer(db, 11, 101, QStringLiteral("A"));
        addFarmer(db, 12, 102, QStringLiteral("B"));
        db.execute(QStringLiteral("UPDATE Account SET OPBal = 100 WHERE AccountID = 11"));
        db.execute(QStringLiteral("UPDATE Account SET OPBal = -50 WHERE AccountID = 12"));
        post(30, "Receipt", 11, "C", 300, day(5));
        post(31, "Payment", 12, "D", 80, day(6));
        post(32, "Receipt", 12, "C", 1, day(20));

        QCOMPARE(registers::FillMilkStatistics(registers::ReadMilkPeriod(db, day(1), day(10))),
                 (ReportRows{S{"No. of Suppliers", "2"}, S{"No. of Customers", "1"},
                             S{"----------------", "----------"}, S{"FAT % (Average)", "5.08"},
                             S{"Total FAT Kg.", "2.33"}, S{"----------------", "----------"},
                             S{"Average Purchase Price", "41.08"}}));
        QCOMPARE(registers::FillBalances(db, day(1), day(10)),
                 (ReportRows{S{"Op. Receivables", "100.00"}, S{"Cl. Receivables", "30.00"},
                             S{"----------------", "----------"}, S{"Today's Collection", "300.00"},
                             S{"Today's Payments", "80.00"}, S{"----------------", "----------"},
                             S{"Op. Payables", "50.00"}, S{"Cl. Payables", "200.00"}}));
        QCOMPARE(registers::FillSalesAndPurchases(
                     db, registers::ReadMilkPeriod(db, day(1), day(10)), day(1), day(10)),
                 (ReportRows{S{"Stock Sales", "160.50"}, S{"Milk Sales", "380.50"},
                             S{"----------------", "----------"}, S{"Stock Purchase", "99.00"},
                             S{"Milk Purchase", "1200.00"}}));
    }

    // A long period is read in two parts; every line counts once, and a
    // farmer with lines in both parts is one supplier.
    void aLongPeriod()
    {
        const platform::Database &db = desk.db();
        addFarmer(db, 7, 12, QStringLiteral("Ram Lal"));
        addLine(db, {.id = 1, .date = day(1, 2), .qty = 10, .fat = 4, .amount = 100});
        addLine(db, {.id = 2, .date = day(1, 11), .qty = 10, .fat = 6, .amount = 100.25});
        addLine(db, {.id = 3, .type = "Milk Sale", .date = day(31, 12), .qty = 4, .amount = 150});
        const registers::MilkPeriod year = registers::ReadMilkPeriod(db, day(1, 1), day(31, 12));
        QCOMPARE(registers::FillMilkProfit(year).at(0),
                 (S{"Buffalo", "Morning", "20.00", "200.25", "4.00", "150.00", "-50.25"}));
        const ReportRows statistics = registers::FillMilkStatistics(year);
        QCOMPARE(statistics.at(0), (S{"No. of Suppliers", "1"}));
        QCOMPARE(statistics.at(1), (S{"No. of Customers", "1"}));
        QCOMPARE(statistics.at(3), (S{"FAT % (Average)", "5.00"}));
    }

    // A period without entries: zeros in the milk table, empty values where
    // a sum or an average has nothing to go on.
    void emptyPeriod()
    {
        const platform::Database &db = desk.db();
        const registers::MilkPeriod none = registers::ReadMilkPeriod(db, day(1), day(1));
        const ReportRows milk = registers::FillMilkProfit(none);
        QCOMPARE(milk.size(), 10);
        QCOMPARE(milk.at(3), (S{"", "Total", "0.00", "0.00", "0.00", "0.00", "0.00"}));
        QCOMPARE(registers::FillMilkStatistics(none).at(3), (S{"FAT % (Average)", ""}));
        QCOMPARE(registers::FillMilkStatistics(none).at(0), (S{"No. of Suppliers", "0"}));
        QCOMPARE(registers::FillBalances(db, day(1), day(1)).at(3), (S{"Today's Collection", ""}));
        for (const QStringList &row : registers::FillSalesAndPurchases(db, none, day(1), day(1)))
            QVERIFY(row.at(1).isEmpty() || row.at(1) == QStringLiteral("----------"));

        // A reversed period holds no line either.
        addLine(db, {.id = 1, .date = day(5)});
        const registers::MilkPeriod reversed = registers::ReadMilkPeriod(db, day(10), day(1));
        QCOMPARE(registers::FillMilkProfit(reversed).at(0).at(2), QStringLiteral("0.00"));
        QCOMPARE(registers::FillMilkStatistics(reversed).at(0), (S{"No. of Suppliers", "0"}));
        QCOMPARE(registers::FillBalances(db, day(10), day(1)).size(), 8);
    }

    // The screen opens on today; O.K. recomputes for the chosen period, and
    // Print writes the lists, headed by that period, for the design in the
    // program folder.
    void screenAndPrint()
    {
        QList<screens::Request> requests;
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [&](const screens::Request &r) {
                                    requests << r;
                                    return static_cast<QWidget *>(nullptr);
                                });
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        addLine(desk.db(), {.id = 1, .amount = 400});
        desk.db().execute(QStringLiteral("DELETE FROM Company"));
        desk.db().execute(QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES "
                                         "('Shree Dairy Alpur', 'Alpur')"));
        frmProfitability screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(screen.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->date(),
                 QDate::currentDate());
        auto *lv14 = screen.findChild<QTreeWidget *>(QStringLiteral("lv14"));
        QCOMPARE(lv14->topLevelItemCount(), 10);
        screen.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(day(1));
        screen.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(day(10));
        screen.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(lv14->topLevelItem(0)->text(3), QStringLiteral("400.00"));
        screen.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(day(30));

        screen.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QCOMPARE(requests.size(), 1);
        const auto *report = std::get_if<data::ReportSnapshot>(&requests.first().subject);
        QVERIFY(report);
        QCOMPARE(report->reportNo, data::ExternalReportNo);
        QCOMPARE(report->rows.size(), 10);
        const auto value = [&](int row, const char *field) {
            return report->rows.at(row).value(report->fields.indexOf(QLatin1String(field)));
        };
        QCOMPARE(value(9, "T16").toString(),
                 QStringLiteral("PROFITABILITY REPORT FROM 01-03-2025 TO 10-03-2025"));
        QCOMPARE(value(9, "N1").toInt(), 10);
        QCOMPARE(value(0, "T4").toString(), QStringLiteral("400.00"));
        QCOMPARE(value(5, "M5").toString(),
                 QStringLiteral("Stock Sales\rMilk Sales\r----------------\rStock Purchase\rMilk "
                                "Purchase\r"));
        QCOMPARE(value(5, "M6").toString(), QStringLiteral("\r\r----------\r\r400.00\r"));

        const platform::report::Document doc =
            platform::report::layout(platform::report::Design::fromFile(QStringLiteral(
                                         REGISTERS_REPORTS_DIR "/Profitability.rpt")),
                                     {report->fields, report->rows});
        testsupport::compareWithGolden(QStringLiteral(REGISTERS_GOLDEN_DIR),
                                       QStringLiteral("Profitability.txt"), doc.dump());
    }

    // Each read stands on its own behind the bar: a failing one shows the
    // screen's box once and leaves the other's lists filled.
    void aFailingReadLeavesTheOthersLists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("milkShown");
        QTest::addColumn<bool>("balancesShown");
        QTest::newRow("the balances") << "Tran" << true << false;
        QTest::newRow("the milk lines") << "Transaction1" << false << true;
    }
    void aFailingReadLeavesTheOthersLists()
    {
        QFETCH(QString, table);
        QFETCH(bool, milkShown);
        QFETCH(bool, balancesShown);
        addLine(desk.db(), {.id = 1, .amount = 400});
        frmProfitability screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(day(1));
        screen.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(day(30));
        desk.db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(table));
        const qsizetype before = desk.desktop().boxes().size();
        desk.desktop().expectBox();
        screen.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(desk.desktop().boxes().size(), before + 1);
        QCOMPARE(screen.findChild<QTreeWidget *>(QStringLiteral("lv14"))->topLevelItemCount() > 0,
                 milkShown);
        QCOMPARE(screen.findChild<QTreeWidget *>(QStringLiteral("lv17"))->topLevelItemCount() > 0,
                 milkShown);
        QCOMPARE(screen.findChild<QTreeWidget *>(QStringLiteral("lv16"))->topLevelItemCount() > 0,
                 balancesShown);
        desk.db().execute(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(table));
    }

private:
    void post(qint64 id, const char *type, qint64 account, const char *side, double amount,
              const QDate &date)
    {
        desk.db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, "
                                         "\"Date\", AccountID) VALUES (?, ?, ?, ?)"),
                          {id, QLatin1String(type), date.toString(Qt::ISODate), account});
        desk.db().execute(QStringLiteral("INSERT INTO Tran (VoucherID, \"Date\", TranType, "
                                         "AccountID, DC, Amount) VALUES (?, ?, ?, ?, ?, ?)"),
                          {id, date.toString(Qt::ISODate), QLatin1String(type), account,
                           QLatin1String(side), amount});
    }

    testsupport::CompanyDesk desk;
};

ORVANTA_TEST(TestProfitability)
#include "tst_profitability.moc"
