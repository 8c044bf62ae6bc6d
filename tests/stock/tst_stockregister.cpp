/*
 * Checks the opening, purchase, sale and closing figures of items over a period at three levels:
 * the built register, the monthly sums kept in the company file, and the screen with its item
 * ledger and printout. Except for the test of an empty file, the tests load the stock of
 * addStock(), so a changed quantity or date there shifts expected figures in several of them.
 * init() starts a company desk and registers two screen openers, and cleanup() takes both down.
 * Print requests are caught in a list, while the item ledger is opened as a real widget.
 */
#include "stockfixture.h"

#include "company/yearchange.h"
#include "data/dbmodule.h"
#include "data/itemstock.h"
#include "data/keptstock.h"
#include "data/schema.h"
#include "data/screennames.h"
#include "platform/report/report.h"
#include "stock/itemledgerform.h"
#include "stock/stockregister.h"
#include "stock/stockregisterform.h"
#include "support/companydesk.h"
#include "support/golden.h"
#include "support/testmain.h"
#include "ui/ledgers.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using stockfixture::addItem;
using stockfixture::addLine;
using stockfixture::day;

namespace {

// Three items: Cattle Feed with an opening stock of 10, Mineral Mix stored
// with a Null one, Zinc without lines. The quantities hold exact halves at
// the second decimal, so each rounding is a tie.
void addStock(const platform::Database &db)
{
    addItem(db, 1, QStringLiteral("Cattle Feed"), 10);
    addItem(db, 2, QStringLiteral("Mineral Mix"), QVariant());
    addItem(db, 3, QStringLiteral("Zinc"), 0);
    // Dated before March, so for a period from 1 March it belongs to the opening: 10 + 5.125 =
    // 15.125, shown as 15.12.
    addLine(db, {.id = 1, .type = "Purchase", .date = day(28, 2), .qty = 5.125});
    addLine(db, {.id = 2, .type = "Purchase", .date = day(5), .qty = 2.5});
    // A line given no type counts as a sale. 1.125 shows as 1.12, since the tie goes to the even
    // digit.
    addLine(db, {.id = 3, .date = day(6), .qty = 1.125});
    addLine(db, {.id = 4, .type = "Sale Return", .date = day(7), .qty = 1});
    // One day past the period of 1 to 10 March that the register tests use. The quantity is large,
    // so a period that ran a day too long would show at once.
    addLine(db, {.id = 5, .date = day(11), .qty = 100});
    addLine(db, {.id = 6, .type = "Purchase", .date = day(28, 2), .itemId = 2, .qty = 0.125});
    // The tie that rounds upwards: 0.375 becomes 0.38 because 8 is the even digit. With 0.125
    // before it and the two purchases cancelling, the closing is -0.25.
    addLine(db, {.id = 7, .date = day(5), .itemId = 2, .qty = 0.375});
    addLine(db, {.id = 8, .type = "Purchase", .date = day(8), .itemId = 2, .qty = 1});
    // Cancels the purchase of the day before, so the item has purchase lines in the period whose
    // sum is nothing, and the register shows "0" for them.
    addLine(db, {.id = 9, .type = "Purchase", .date = day(9), .itemId = 2, .qty = -1});
}

// Gives a row's cells as one list, so that a single comparison covers all columns and their order.
QStringList texts(const QTreeWidgetItem *item)
{
    QStringList result;
    for (int c = 0; c < item->columnCount(); ++c)
        result << item->text(c);
    return result;
}

} // namespace

class TestStockRegister : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(desk.start());
        // The same test object serves all test functions, so requests of the one before would
        // otherwise still be counted.
        requests.clear();
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &r) {
                                    // Only records the request. Returning no widget keeps a viewer
                                    // from opening, and the print tests read what was asked for
                                    // from the list.
                                    requests << r;
                                    return static_cast<QWidget *>(nullptr);
                                });
        // The item ledger opened from the register is the real one.
        screens::registerOpener(QLatin1String(screens::frmItemLedger),
                                [this](const screens::Request &) -> QWidget * {
                                    // An open ledger is used again. The QPointer turns null by
                                    // itself when the widget is destroyed, so a new one is then
                                    // made.
                                    if (!ledger)
                                        ledger = new frmItemLedger(desk.session());
                                    return ledger;
                                });
    }
    void cleanup()
    {
        // Both widgets were built on the desk's session and have to go before the desk finishes.
        // Deleting the ledger does nothing in tests that never opened it.
        screen.reset();
        delete ledger;
        desk.finish();
        screens::clearForTests();
    }

    // Shown figures are rounded each, half to even; the totals add the
    // unrounded ones; an empty sum reads "0"; another stock type moves the
    // closing only; a Null opening stock counts as 0.
    void register_()
    {
        addStock(desk.db());
        const stock::StockRegister reg = stock::BuildStockRegister(desk.db(), day(1), day(10));
        QCOMPARE(reg.rows.size(), 3);
        using S = QStringList;
        // Puts a row into a plain string list in column order. The comparisons below wrap their
        // lists in parentheses because the macro would otherwise split its arguments at the commas
        // inside the braces.
        const auto row = [&](int i) {
            const stock::StockRegisterRow &r = reg.rows.at(i);
            return S{QString::number(r.itemId), r.name, r.opening, r.purchase, r.sale, r.closing};
        };
        // The closing is 15.125 + 2.5 - 1.125 + 1 = 17.5. The 1 is the sale return, which appears
        // in neither the purchase nor the sale column.
        QCOMPARE(row(0), (S{"1", "Cattle Feed", "15.12", "2.50", "1.12", "17.50"}));
        QCOMPARE(row(1), (S{"2", "Mineral Mix", "0.12", "0", "0.38", "-0.25"}));
        QCOMPARE(row(2), (S{"3", "Zinc", "0.00", "0", "0", "0.00"}));
        // The opening total is 15.125 + 0.125 = 15.25; adding the shown 15.12 and 0.12 would give
        // 15.24. The sales likewise give 1.125 + 0.375 = 1.50.
        QCOMPARE((S{reg.opening, reg.purchase, reg.sale, reg.closing}),
                 (S{"15.25", "2.50", "1.50", "17.25"}));
    }

    // The stock the file keeps by item and month stays the lines' own
    // through every kind of change, whoever makes it: the register's
    // figures over periods that start inside, at and across months equal
    // the stock read from the lines directly.
    void keptStockFollowsEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        const QString insert = QStringLiteral(
            "INSERT INTO \"Transaction\" (VoucherID, TransactionType, \"Date\", ItemID, Qty) "
            "VALUES ");
        QTest::newRow("nothing") << QString();
        QTest::newRow("a sale saved") << insert + "(20, 'Sale', '2025-03-03', 1, 4.0625)";
        // The purchase falls on the last day of January and the return on the first of February,
        // so a period from 1 February must count the first as stock before it and the second as
        // movement within it.
        QTest::newRow("a purchase in an earlier month, a sale return")
            << insert + "(21, 'Purchase', '2025-01-31', 2, 3), (22, 'Sale Return', '2025-02-01', "
                        "1, 0.5)";
        QTest::newRow("a word in other letters, a time of day")
            << insert + "(23, 'sale', '2025-02-10 18:30:00', 1, 1.5)";
        // None of these four lines may move the stock. The three with a quantity carry 9, so one
        // counted by mistake would stand out.
        QTest::newRow("lines that move nothing or lack a date, item or quantity")
            << insert + "(24, 'Bill', '2025-02-10', 1, 9), (25, 'Sale', NULL, 1, 9), (26, "
                        "'Sale', '2025-02-10', NULL, 9), (27, 'Sale', '2025-02-10', 1, NULL)";
        QTest::newRow("quantity updated")
            << "UPDATE \"Transaction\" SET Qty = Qty * 3 WHERE VoucherID = 1";
        QTest::newRow("moved to another month")
            << "UPDATE \"Transaction\" SET \"Date\" = '2025-03-02' WHERE VoucherID = 6";
        // Takes 5.125 from item 1 and gives it to item 3, which had no lines and so no earlier sum
        // for February to build on.
        QTest::newRow("moved to another item")
            << "UPDATE \"Transaction\" SET ItemID = 3 WHERE VoucherID = 1";
        // Turns 0.125 in into 0.125 out, so the sum has to fall by 0.25, twice the quantity.
        QTest::newRow("a purchase made a sale")
            << "UPDATE \"Transaction\" SET TransactionType = 'Sale' WHERE VoucherID = 6";
        QTest::newRow("date taken away")
            << "UPDATE \"Transaction\" SET \"Date\" = NULL WHERE VoucherID = 1";
        QTest::newRow("price only") << "UPDATE \"Transaction\" SET Price = 1";
        QTest::newRow("one deleted") << "DELETE FROM \"Transaction\" WHERE VoucherID = 6";
        QTest::newRow("all deleted") << "DELETE FROM \"Transaction\"";
    }
    void keptStockFollowsEveryChange()
    {
        // The changes run as plain SQL, past any saving code of the program, so the kept sums have
        // to follow through what the data file itself does.
        QFETCH(QString, change);
        addStock(desk.db());
        if (!change.isEmpty())
            desk.db().execute(change);
        QVERIFY(schema::checkKeptStock(desk.db()));
        // The periods start on the first of a month and inside one, and two of them cross from
        // February into March. Only the last reaches the sale of 100 on 11 March. The first pair
        // names the type for the whole list.
        for (const auto &[from, to] : {std::pair{day(1), day(10)},
                                       {day(3), day(10)},
                                       {day(1, 2), day(5)},
                                       {day(15, 2), day(31)}}) {
            const QHash<qint64, data::ItemPeriodStock> kept =
                data::ItemStocksOfPeriod(desk.db(), from, to);
            // An item missing from the hash yields a default value here, so it is still compared
            // with the stock read from its lines.
            for (qint64 item : {1, 2, 3}) {
                QCOMPARE(kept.value(item).before,
                         *modVoucherModify::ItemStockBefore(desk.db(), item, from));
                QCOMPARE(kept.value(item).after,
                         *modVoucherModify::ItemStockOn(desk.db(), item, to));
            }
        }
    }

    // Kept stock that another tool changed is found and set right again; a
    // file of an earlier release gets the sums of the lines it holds.
    void keptStockIsCheckedAndMadeForOldFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a sum changed") << "UPDATE ItemMonthStock SET Units = Units + 1";
        QTest::newRow("a month lost") << "DELETE FROM ItemMonthStock WHERE Month = '2025-02'";
        QTest::newRow("a month made up")
            << "INSERT INTO ItemMonthStock (ItemID, Month, Units) VALUES (3, '2024-05', 10000)";
        QTest::newRow("an earlier release's file")
            << "DROP TRIGGER ItemMonthStock_Insert; DROP TRIGGER ItemMonthStock_Delete; DROP "
               "TRIGGER ItemMonthStock_UpdateFrom; DROP TRIGGER ItemMonthStock_UpdateTo; DROP "
               "TABLE ItemMonthStock";
    }
    void keptStockIsCheckedAndMadeForOldFiles()
    {
        QFETCH(QString, damage);
        addStock(desk.db());
        for (const QString &statement : damage.split(u';'))
            desk.db().execute(statement);
        // Without the table there is nothing to compare, so the sums must first be found lacking
        // and then added. In the other cases the first check returns false and also mends the
        // sums, which is why the same call after the branch expects true.
        if (damage.contains(u"DROP")) {
            QVERIFY(schema::lacksKeptSums(desk.db(), schema::DataFile::Company));
            QCOMPARE(schema::addKeptSums(desk.db(), schema::DataFile::Company).size(), 4);
        } else {
            QVERIFY(!schema::checkKeptSums(desk.db()));
        }
        QVERIFY(schema::checkKeptSums(desk.db()));
        const stock::StockRegister reg = stock::BuildStockRegister(desk.db(), day(1), day(10));
        // The two openings rest on the February sums that were changed or deleted. The closing of
        // item 3 would show a made-up month of 2024 that had been left in place.
        QCOMPARE(reg.rows.at(0).opening, QStringLiteral("15.12"));
        QCOMPARE(reg.rows.at(1).opening, QStringLiteral("0.12"));
        QCOMPARE(reg.rows.at(2).closing, QStringLiteral("0.00"));
    }

    // The next year's file starts its kept stock from its own lines (none
    // yet), and the old year's stays its lines' own.
    void keptStockThroughTheYearChange()
    {
        addStock(desk.db());
        desk.db().execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Ram Dairy')"));
        // QFile::copy creates no folders and does not overwrite, so the target folder has to exist
        // first.
        QDir(desk.folder().path()).mkpath(QStringLiteral("DB"));
        QVERIFY(QFile::copy(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/DB/Kalvex12_Backup.bk"),
                            desk.folder().filePath(QStringLiteral("DB/Kalvex12_Backup.bk"))));
        // The company list has to be open before its path is pointed at the desk's folder, and
        // both come before the year change.
        QVERIFY(dbModule::OpenCompanyListDb());
        dbModule::CompanyListDatabase().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"),
                                                {desk.folder().path()});
        const std::optional<company::Created> created = company::ChangeFinancialYear(
            desk.session(), {desk.folder().companyFolder(), QStringLiteral("Ram Dairy"),
                             QDate(2025, 4, 1), QDate(2026, 3, 31)});
        QVERIFY(created);
        const platform::Database next = platform::Database::open(
            QDir(created->folder).filePath(QLatin1String(dbModule::CompanyFileName)));
        QVERIFY(schema::checkKeptSums(next));
        QVERIFY(schema::checkKeptSums(desk.db()));
        const stock::StockRegister reg =
            stock::BuildStockRegister(next, QDate(2025, 4, 1), QDate(2025, 4, 30));
        // Cattle Feed starts the new year with its stored opening stock of 10. The old year's
        // lines, which would bring it to -82.5 by the end of March, are not part of this figure.
        QCOMPARE(reg.rows.at(0).opening, QStringLiteral("10.00"));
        QCOMPARE(reg.rows.at(0).closing, QStringLiteral("10.00"));
    }

    // With the period turned round nothing falls inside it, so opening and closing agree. Stock
    // before 6 March is 10 + 5.125 + 2.5 = 17.625, shown as 17.62, and the sale on the 6th itself
    // stays out.
    void fromDateAfterToDate()
    {
        addStock(desk.db());
        const stock::StockRegister reg = stock::BuildStockRegister(desk.db(), day(6), day(5));
        QCOMPARE(reg.rows.at(0).opening, QStringLiteral("17.62"));
        QCOMPARE(reg.rows.at(0).purchase, QStringLiteral("0"));
        QCOMPARE(reg.rows.at(0).sale, QStringLiteral("0"));
        QCOMPARE(reg.rows.at(0).closing, QStringLiteral("17.62"));
    }

    // The screen fills as it becomes active, with the totals under the
    // columns; Enter on an item opens its ledger for the same period.
    void screenAndItsLedger()
    {
        addStock(desk.db());
        open();
        QCOMPARE(list()->topLevelItemCount(), 3);
        QCOMPARE(texts(list()->topLevelItem(1)),
                 QStringList({"2", "Mineral Mix", "0.12", "0", "0.38", "-0.25"}));
        QCOMPARE(box("txtV1"), QStringLiteral("15.25"));
        QCOMPARE(box("txtV4"), QStringLiteral("17.25"));

        // The key acts on the current item of the list, so focus and selection are set first. The
        // ledger pointer is filled only by the opener from init(), which shows that the request
        // went through the screen registry.
        list()->setFocus();
        list()->setCurrentItem(list()->topLevelItem(0));
        QTest::keyClick(list(), Qt::Key_Return);
        QVERIFY(ledger);
        QCOMPARE(ledger->findChild<QComboBox *>(QStringLiteral("cboItemName"))->currentText(),
                 QStringLiteral("Cattle Feed"));
        QCOMPARE(ledger->findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->date(), day(1));
        QCOMPARE(ledger->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->date(), day(10));
        QCOMPARE(ledger->findChild<QTreeWidget *>(QStringLiteral("LV1"))->topLevelItemCount(), 3);
        // The ledger runs from the opening as shown (15.12), so its closing
        // 16.495 is not the register's 16.50 of the unrounded opening.
        QCOMPARE(ledger->findChild<QLineEdit *>(QStringLiteral("txtBalance"))->text(),
                 QStringLiteral("16.49"));
    }

    // The list prints through design 618 with the totals on every row.
    void printing()
    {
        addStock(desk.db());
        // Leaves exactly one company row, so the heading in the golden text depends on nothing the
        // desk put there.
        desk.db().execute(QStringLiteral("DELETE FROM Company"));
        desk.db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, City) "
                                         "VALUES ('Shree Dairy Alpur', 'Main Road', 'Alpur')"));
        open();
        named<QPushButton>("cmdPrint")->click();
        QCOMPARE(requests.size(), 1);
        const auto *report = requests.first().as<data::ReportSnapshot>();
        QCOMPARE(report->reportNo, 618);
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(618), {report->fields, report->rows});
        testsupport::compareWithGolden(QStringLiteral(STOCK_GOLDEN_DIR), QStringLiteral("618.txt"),
                                       doc.dump());

        // With the design file in the program folder the rows go to the
        // company list for it.
        QFile design(desk.folder().filePath(QStringLiteral("StockRegister.rpt")));
        QVERIFY(design.open(QIODevice::WriteOnly));
        design.close();
        named<QPushButton>("cmdPrint")->click();
        QCOMPARE(requests.last().as<data::ReportSnapshot>()->reportNo, data::ExternalReportNo);
        QCOMPARE(requests.last().as<data::ReportSnapshot>()->rows.size(), 3);
    }

    // Totals over no rows still read "0.00", unlike the "0" of an item without movement. Print and
    // Enter must both do nothing when the list is empty.
    void noItems()
    {
        open();
        QCOMPARE(list()->topLevelItemCount(), 0);
        QCOMPARE(box("txtV2"), QStringLiteral("0.00"));
        named<QPushButton>("cmdPrint")->click();
        QTest::keyClick(list(), Qt::Key_Return);
        QVERIFY(requests.isEmpty());
        QVERIFY(!ledger);
    }

private:
    // Sets the dates before showing the screen, because it fills on becoming active and would
    // otherwise list another period. A failed check here leaves only this helper, not the calling
    // test.
    void open()
    {
        screen = std::make_unique<frmStockRegister>(desk.session());
        named<QDateEdit>("dtpFromDate")->setDate(day(1));
        named<QDateEdit>("dtpToDate")->setDate(day(10));
        QVERIFY(testsupport::showActive(screen.get()));
    }
    // Finds a child by object name and type. Both must fit, since the result is null otherwise and
    // callers use it directly.
    template <class W> W *named(const char *name) const
    {
        return screen->findChild<W *>(QLatin1String(name));
    }
    QTreeWidget *list() const { return named<QTreeWidget>("LV1"); }
    QString box(const char *name) const { return named<QLineEdit>(name)->text(); }

    // Declared first so that it is destroyed last, after the screen that was built on its session.
    testsupport::CompanyDesk desk;
    std::unique_ptr<frmStockRegister> screen;
    // Watches the ledger without owning it; cleanup() deletes it.
    QPointer<frmItemLedger> ledger;
    QList<screens::Request> requests;
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
ORVANTA_TEST(TestStockRegister)
#include "tst_stockregister.moc"
