/*
 * Tests the bill book at two levels: the search functions called directly, and the screen driven
 * through its boxes, buttons and keys. Bills are written by the fixture, then open() shows the
 * screen for 1 to 10 March 2025 and runs the search. Bill and report windows are replaced by
 * openers that record what they were asked for, so a test can compare voucher ids and report
 * snapshots without a second window. Where the printed page itself matters, the recorded snapshot
 * is handed to a real viewer.
 */
#include "billviewfixture.h"

#include "billing/billbook.h"
#include "billing/frmfarmerbillregister.h"
#include "data/reports.h"
#include "data/screennames.h"
#include "support/bookdriver.h"
#include "support/exacttotals.h"
#include "support/programfolder.h"
#include "support/queryplans.h"
#include "support/screenrequests.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"
#include "viewer/frmcrviewer.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using billfixture::Bill;

namespace {

// Days fall in March 2025 unless a month is given, so day(28, 2) is the day before day(1).
QDate day(int d, int m = 3)
{
    return QDate(2025, m, d);
}

} // namespace

class TestBillBook : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, always on the same object.
    // The folder is therefore made anew and the two recording lists are emptied, or results would
    // carry over from one row to the next.
    void init()
    {
        folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(folder->openCompany());
        folder->session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        desktop = std::make_unique<testsupport::ScriptedDesktop>();
        opened.clear();
        printed.clear();
        // The request's voucher id is noted and a null widget returned, so no bill screen is
        // built.
        screens::registerOpener(QLatin1String(screens::frmBill), [this](const screens::Request &r) {
            opened << std::get<screens::EntryRequest>(r.subject).voucherId;
            return static_cast<QWidget *>(nullptr);
        });
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &request) {
                                    printed << std::get<data::ReportSnapshot>(request.subject);
                                    return static_cast<QWidget *>(nullptr);
                                });
    }
    void cleanup()
    {
        // The screen was built on the folder's session, so it goes before the folder does. Tests
        // that never call open() leave a null pointer here, which delete accepts.
        delete screen;
        // The openers registered in init() capture this object, so they are dropped after each
        // test and registered again for the next.
        screens::clearForTests();
        desktop.reset();
        folder.reset();
    }

    // The expected ids follow from addFarmers(): account 7 is Ram Lal with code 5, account 8 is
    // Sita with code 50, and account 9 is Gurpreet with code 6.
    void filters_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("billNo");
        QTest::addColumn<QList<qint64>>("listed");
        using L = QList<qint64>;
        QTest::newRow("empty boxes: the bills of the period") << ""
                                                              << ""
                                                              << "" << L{1, 2, 3, 4, 5};
        // Sita's code 50 also begins with 5, so her bill 2 would show up here if a plain code were
        // matched as a prefix.
        QTest::newRow("a code is that code alone") << "5"
                                                   << ""
                                                   << "" << L{1, 3, 5};
        // With the star, code 50 matches as well and bill 2 joins the list. Bill 4 stays out, as
        // Gurpreet's code is 6.
        QTest::newRow("a code pattern") << "5*"
                                        << ""
                                        << "" << L{1, 2, 3, 5};
        QTest::newRow("name from its start, any case") << ""
                                                       << "ram"
                                                       << "" << L{1, 3, 5};
        // The number is matched from its start: 1, 10 and 100 are found, which are bills 1, 2 and
        // 4, while numbers 2 and 3 are not.
        QTest::newRow("bill number as text") << ""
                                             << ""
                                             << "1" << L{1, 2, 4};
        // Code 5 alone gives bills 1, 3 and 5, and number 1 alone gives 1, 2 and 4. Bill 1 is the
        // one in both lists.
        QTest::newRow("boxes combine") << "5"
                                       << ""
                                       << "1" << L{1};
    }
    void filters()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, billNo);
        QFETCH(QList<qint64>, listed);
        addFarmers();
        // Bills 1 (no. 1), 2 (no. 10), 3 (no. 2), 4 (no. 100), 5 (no. 3) in
        // the period; 6 and 7 just outside it.
        addBill(1, 1, day(1), 7);
        addBill(2, 10, day(1), 8);
        addBill(3, 2, day(2), 7);
        addBill(4, 100, day(3), 9);
        addBill(5, 3, day(10), 7);
        addBill(6, 11, day(28, 2), 7);
        addBill(7, 12, day(11), 7);
        // Bills 1 and 2 lie on the first day of the period and bill 5 on the last, so both ends
        // must count as inside. The order is compared too: the bill numbers run 1, 10, 2, 100, 3,
        // so a list sorted by number would not pass.
        const QList<qint64> found =
            ids(billing::BillPage(db(), {day(1), day(10), code, name, billNo}, 0, 100));
        QCOMPARE(found, listed);
        QCOMPARE(billing::CountBills(db(), {day(1), day(10), code, name, billNo}),
                 qint64(listed.size()));
    }

    // The period's bills come through the index of type and date, not a
    // walk over every voucher.
    void searchUsesTheIndex()
    {
        // The log has to exist before the two calls, since it is their statements that are
        // examined.
        testsupport::StatementLog log(db());
        billing::BillPage(db(), {day(1), day(10), QStringLiteral("5"), {}, {}}, 0, 20);
        billing::CountBills(db(), {day(1), day(10), {}, {}, {}});
        // Without this check an empty log would skip the loop and the test would pass with nothing
        // examined.
        QVERIFY(!log.statements().isEmpty());
        for (const QString &sql : log.statements()) {
            if (!sql.contains(QStringLiteral("FROM Voucher")))
                continue;
            const QString plan = testsupport::queryPlan(db(), sql).join(QLatin1Char('\n'));
            QVERIFY2(plan.contains(QStringLiteral("USING INDEX")) ||
                         plan.contains(QStringLiteral("USING COVERING INDEX")),
                     qPrintable(plan));
            // The type must be matched by equality and the date as a range within the same index.
            // SQLite's plan writes the bounds as > and < even where the query includes the end
            // days.
            QVERIFY2(plan.contains(QStringLiteral("TransactionType=? AND Date>? AND Date<?")),
                     qPrintable(plan));
        }
    }

    void pagesAndTotalsOfThePage()
    {
        addFarmers();
        // Bill n has the amount 100 * n. Bills 1 to 20 add up to 21000, bill 21 alone is 2100, and
        // all of them together are 23100, so each total below shows which rows were added.
        for (qint64 id = 1; id <= 21; ++id)
            addBill(id, id, day(5), 7, 100 * id);
        open();
        QCOMPARE(book.shown("T_Results"), QStringLiteral("21"));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("1 - 20"));
        QCOMPARE(book.pageCaptions(), QStringLiteral("1 2"));
        QCOMPARE(book.named<QLineEdit>("txtBalance")->text(), QStringLiteral("21000.00"));
        QVERIFY(book.clickPage(QStringLiteral("2")));
        QCOMPARE(book.list()->topLevelItemCount(), 1);
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("21 - 21"));
        QCOMPARE(book.named<QLineEdit>("txtBalance")->text(), QStringLiteral("2100.00"));
        // The one bill on this page has a single entry with the default 10 litres.
        QCOMPARE(book.named<QLineEdit>("txtQty")->text(), QStringLiteral("10.00"));

        // Paging off: every bill, totalled; the bar stays as it stood.
        screen->findChild<QCheckBox *>(QStringLiteral("chkEnableFastSearch"))->setChecked(false);
        book.named<QPushButton>("cmdOK")->click();
        QCOMPARE(book.list()->topLevelItemCount(), 21);
        QCOMPARE(book.named<QLineEdit>("txtBalance")->text(), QStringLiteral("23100.00"));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("21 - 21"));
    }

    void rowTexts()
    {
        addFarmers();
        // The amount has three decimals to show that the list rounds it, to 123.46. The period
        // starts nine days before 5 March, which is 24 February.
        addBill(4, 12, day(5), 7, 123.456);
        open();
        QStringList texts;
        for (int c = 0; c < book.list()->columnCount(); ++c)
            texts << book.list()->topLevelItem(0)->text(c);
        QCOMPARE(texts, QStringList({"4", "05-03-2025", "12", "5", "Ram Lal", "98765", "24-02-2025",
                                     "05-03-2025", "10.00", "0.65", "123.46"}));
    }

    // At the screen's own size (which a 1366x768 display gives it) a full
    // page of bills shows every column, the Amount last, without sideways
    // scrolling.
    void everyColumnInView()
    {
        addFarmers();
        // Twenty bills fill one page, and the long amount makes the last column need a realistic
        // width.
        for (qint64 id = 1; id <= 20; ++id)
            addBill(id, id, day(5), 7, 123456.78);
        open();
        screen->resize(screen->sizeHint());
        // Lets the event loop run, so that the resize and the column layout have taken effect
        // before anything is measured.
        QTest::qWait(20);
        QCOMPARE(book.list()->topLevelItemCount(), 20);
        const QHeaderView *header = book.list()->header();
        const int amount = header->count() - 1;
        QCOMPARE(book.list()->headerItem()->text(amount), QStringLiteral("Amount"));
        // The left edge of the last column plus its width gives its right edge, which must not
        // pass the visible width. On failure the message gives the three numbers.
        QVERIFY2(header->sectionViewportPosition(amount) + header->sectionSize(amount) <=
                     book.list()->viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 in %3")
                                .arg(header->sectionViewportPosition(amount))
                                .arg(header->sectionSize(amount))
                                .arg(book.list()->viewport()->width())));
        QCOMPARE(book.list()->horizontalScrollBar()->maximum(), 0);
        // The name column is left room for a name.
        QVERIFY(header->sectionSize(4) >= 150);
    }

    void openingABill_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Space ticks the row in hand") << int(Qt::Key_Space) << false;
    }
    // Each key must do its own job and not the other's: Enter opens the bill and leaves the row
    // unticked, Space ticks the row and opens nothing.
    void openingABill()
    {
        QFETCH(int, key);
        QFETCH(bool, opens);
        addFarmers();
        addBill(4, 1, day(5), 7);
        addBill(9, 2, day(6), 7);
        open();
        book.list()->setFocus();
        // Row 1 is the second row, bill 9. Using a row other than the first shows that the key
        // acts on the current row.
        book.list()->setCurrentItem(book.list()->topLevelItem(1));
        QTest::keyClick(book.list(), Qt::Key(key));
        QCOMPARE(opened, opens ? QList<qint64>{9} : QList<qint64>{});
        QCOMPARE(book.tickedIds(), opens ? QList<qint64>{} : QList<qint64>{9});
    }

    // The print holds the rows shown, headed by the period they were
    // searched for, even when the pickers changed since.
    void printingTheListedRows()
    {
        addFarmers();
        addBill(4, 12, day(5), 7, 123.456);
        addBill(5, 13, day(5), 8, 50);
        open();
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed.size(), 1);
        // The end date moves to 30 March without a new search. The second print must still be
        // headed with 10 March, the period the listed rows came from.
        screen->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(day(30));
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed.size(), 2);
        const data::ReportSnapshot &report = printed.last();
        QCOMPARE(report.reportNo, 617);
        QCOMPARE(testsupport::ReportColumn(report, "T16"),
                 QStringList(2, QStringLiteral("BILL BOOK FROM 01-03-2025 TO 10-03-2025")));
        QCOMPARE(testsupport::ReportColumn(report, "t1"),
                 QStringList({"05-03-2025", "05-03-2025"}));
        QCOMPARE(testsupport::ReportColumn(report, "T2"), QStringList({"12", "13"}));
        // Sita was added without a mobile number, so her cell is an empty text.
        QCOMPARE(testsupport::ReportColumn(report, "T5"), QStringList({"98765", ""}));
        QCOMPARE(testsupport::ReportColumn(report, "T6"),
                 QStringList({"24-02-2025", "24-02-2025"}));
        // The figures arrive as plain numbers: 123.456 is already rounded to 123.46, while 50
        // carries no added decimals.
        QCOMPARE(testsupport::ReportColumn(report, "N4"), QStringList({"123.46", "50"}));
        QCOMPARE(testsupport::ReportColumn(report, "N3"), QStringList({"0.65", "0.65"}));
        QCOMPARE(testsupport::ReportColumn(report, "C1"), QStringList(2, companyName()));
        // The report window is titled with the report's name.
        frmCRViewer viewer(folder->session());
        viewer.Show(report);
        QVERIFY(!viewer.document().isEmpty());
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Bill Book"));

        // Nothing listed: nothing printed.
        book.named<QLineEdit>("txtSearch")->setText(QStringLiteral("77"));
        // cmdOK is not clicked after the text changes. The number of reports staying at 2 shows
        // that this click handed none over.
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed.size(), 2);
    }

    // The printed total is the screen's: the stored amounts added exactly and
    // rounded once, not the rows' rounded figures added up.
    void printedTotalIsTheScreensTotal_data() { testsupport::exactTotalRows(); }
    void printedTotalIsTheScreensTotal()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, total);
        addFarmers();
        // Each amount becomes a bill of its own, numbered from 1, on the same day and for the same
        // farmer, so the amounts alone make the difference between data rows.
        for (qsizetype i = 0; i < amounts.size(); ++i)
            addBill(i + 1, i + 1, day(5), 7, amounts.at(i));
        open();
        // The screen's total and the printed one further down are compared with the same expected
        // text, which ties the two together.
        QCOMPARE(book.named<QLineEdit>("txtBalance")->text(), total);
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed.size(), 1);
        frmCRViewer viewer(folder->session());
        viewer.Show(printed.first());
        QVERIFY(!viewer.document().isEmpty());
        // The footer's last figure is the amount's total.
        QCOMPARE(viewer.document().pages.last().texts.last().text, total);
    }

private:
    const platform::Database &db() const { return folder->session().company(); }
    void addFarmers()
    {
        billfixture::addFarmer(db(), 7, 5, QStringLiteral("Ram Lal"), QStringLiteral("98765"));
        billfixture::addFarmer(db(), 8, 50, QStringLiteral("Sita"));
        billfixture::addFarmer(db(), 9, 6, QStringLiteral("Gurpreet"));
    }
    // The farmer's code, name and mobile are read back from Account and copied onto the bill, so
    // addFarmers() has to run first.
    void addBill(qint64 id, qint64 billNo, QDate date, qint64 account, double amount = 500)
    {
        const platform::RecordSet farmer = db().query(
            QStringLiteral(
                "SELECT PartyCode, AccountName, Mobile FROM Account WHERE AccountID = ?"),
            {account});
        Bill b;
        b.id = id;
        b.billNo = billNo;
        b.date = date;
        b.accountId = account;
        b.code = farmer.value(0).toLongLong();
        b.name = farmer.value(1).toString();
        b.mobile = farmer.value(2).toString();
        // Nine days back makes a period of ten days with both ends counted. The bill's one milk
        // entry is dated on the first of them.
        b.from = date.addDays(-9);
        b.to = date;
        billfixture::addSmallBill(db(), b, amount);
    }
    // Bills must be stored before this is called, as the search runs once at the end. The period
    // is set before that search, so a bill dated outside 1 to 10 March is not listed.
    void open()
    {
        screen = new frmFarmerBillRegister(folder->session());
        book.drive(screen);
        book.setPeriod(day(1), day(10));
        screen->show();
        screen->cmdOK_Click();
    }
    QString companyName() const
    {
        return db().scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString();
    }
    // Reduces the rows to their voucher ids and keeps their order, so a comparison also checks the
    // sorting.
    static QList<qint64> ids(const QList<billing::BillHeader> &rows)
    {
        QList<qint64> result;
        for (const billing::BillHeader &row : rows)
            result << row.voucherId;
        return result;
    }

    std::unique_ptr<testsupport::ProgramFolder> folder;
    std::unique_ptr<testsupport::ScriptedDesktop> desktop;
    // A QPointer turns null when the widget is destroyed elsewhere, so the delete in cleanup()
    // cannot hit a screen that is already gone.
    QPointer<frmFarmerBillRegister> screen;
    testsupport::BookDriver book;
    QList<qint64> opened;
    QList<data::ReportSnapshot> printed;
};

ORVANTA_TEST(TestBillBook)
#include "tst_billbook.moc"
