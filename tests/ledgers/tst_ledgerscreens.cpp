#include "ledgersfixture.h"

#include "data/dbmodule.h"
#include "data/entrytypes.h"
#include "data/screennames.h"
#include "data/sms.h"
#include "ledgers/frmfarmerledger.h"
#include "ledgers/frmfarmersummary.h"
#include "ledgers/frmoutstandingrecievable.h"
#include "ledgers/ledgerscreens.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "support/companydesk.h"
#include "support/fakeprintsystem.h"
#include "support/golden.h"
#include "support/httptestserver.h"
#include "support/testmain.h"
#include "ui/bulksmspanel.h"
#include "ui/entryopen.h"
#include "ui/ledgers.h"
#include "ui/screens.h"
#include "ui/showreport.h"
#include "viewer/frmcrviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

using namespace ledgerstest;

namespace {

// findChild searches all descendants and gives null when none has both this type and this object
// name. Only the date box lookup in printsTakeTheListedRows checks for null; elsewhere a renamed
// widget ends in a null dereference instead of a failed comparison.
template <class W> W *child(const QWidget &screen, const char *name)
{
    return screen.findChild<W *>(QLatin1String(name));
}

// QPushButton::click() runs the connected slots before it returns, so results can be checked on
// the next line. It does nothing on a disabled button, which then shows up as a missing print or
// row.
void click(const QWidget &screen, const char *name)
{
    child<QPushButton>(screen, name)->click();
}

// Reads a cell by field name, so the tests don't depend on the column order of the snapshot. The
// name must match in case, and the row must exist because at() does not check for the caller; the
// tests therefore compare the number of snapshots or rows first.
QVariant cell(const data::ReportSnapshot &report, int row, const char *field)
{
    return report.rows.at(row).value(report.fields.indexOf(QLatin1String(field)));
}

} // namespace

// Where each print goes: the viewer (the request it was opened with), the
// printer (the documents printed) or the report control's preview.
class TestLedgerScreens : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each row of a data-driven one,
    // so no test sees the rows, options or recorded prints of another.
    void init()
    {
        QVERIFY(desk.start());
        viewed.clear();
        printed.clear();
        // The opener keeps a copy of the snapshot and returns no widget, so nothing is shown and
        // the list tells how often and with what the viewer was asked for. A request that carries
        // something other than a snapshot is left out of the list.
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &r) {
                                    if (const auto *s = r.as<data::ReportSnapshot>())
                                        viewed << *s;
                                    return static_cast<QWidget *>(nullptr);
                                });
        // Returning true reports the job as taken, so callers go on as after a good print. The
        // text dump is kept because it can be searched for a farmer's name.
        frmCRViewer::setPrintFunction([this](const platform::report::Document &d, QString *) {
            printed << d.dump();
            return true;
        });
        const platform::Database &db = desk.db();
        // The accounts and companies the desk starts with are removed, so that row counts and
        // totals in the tests come from the three farmers below alone.
        db.execute(QStringLiteral("DELETE FROM Account"));
        db.execute(QStringLiteral("DELETE FROM Company"));
        db.execute(QStringLiteral(
            "INSERT INTO Company (CompanyName, City) VALUES ('Shree Dairy Alpur', 'Alpur')"));
        // The fourth value is the opening balance: 100 is a debit, the negative 40 of farmer 3 a
        // credit, and farmer 2 has Null to cover an opening that was never entered. Farmer 3 is
        // given no mobile, which the one-call SMS test relies on.
        farmer(db, 1, 101, 100, QStringLiteral("9000000001"));
        farmer(db, 2, 102, QVariant(), QStringLiteral("9000000002"));
        farmer(db, 3, 103, -40);
        // The fat is given as a quantity, not a percentage: 0.341 in 5.5 litres is 6.2 percent,
        // the figure the ledger line shows. With the payment of 300 on the same day, farmer 1 ends
        // at 100 + 300 - 200 = 200 Dr.
        milk(db, 11, 1, 5.5, 0.341, 8.5, 6, 200, day(3));
        post(db, 12, 1, "Payment", "D", 300, day(3));
        // The amount lies exactly between two paise, and 412.125 can be held exactly in binary, so
        // the expected 412.12 shows that ties go to the even digit. Rounding half up would give
        // 412.13.
        milk(db, 13, 2, 10, 0.6, 9, 7, 412.125, day(4));
    }
    // Runs after each test or data row, also when a comparison has failed and returned early. The
    // hooks are removed here because they capture this object and write into its lists.
    void cleanup()
    {
        frmCRViewer::setPrintFunction({});
        screens::unregisterOpener(QLatin1String(ui::ReportViewerScreen));
        screens::unregisterOpener(QLatin1String(screens::frmFarmerLedger));
        // topLevelWidgets() returns a list of its own, so deleting a preview does not disturb the
        // loop. A preview left open would be found by the next row of slipRouting and taken for
        // one of its own.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ReportControlPreview"))
                delete w;
        desk.finish();
    }

    // The list, its totals and its print: the rows as shown, under the
    // report date; a failed fill leaves neither rows nor totals.
    void balanceList()
    {
        frmOutstandingRecievable screen(desk.session());
        // The form lives on the stack. With this attribute on, an accepted close would have Qt
        // delete it as well, so the tests switch it off for each form they create.
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        child<QDateEdit>(screen, "dtpToDate")->setDate(day(10));
        click(screen, "cmdOK");
        auto *list = child<QTreeWidget>(screen, "LV1");
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(1)->text(5), QStringLiteral("412.12")); // the tie 412.125 Cr.
        // Credits and debits are totalled apart: 412.12 of farmer 2 and 40 of farmer 3 make
        // 452.12, while the 200 of farmer 1 is the only debit.
        QCOMPARE(child<QLineEdit>(screen, "txtCrBalance")->text(), QStringLiteral("452.12"));
        QCOMPARE(child<QLineEdit>(screen, "txtBalance")->text(), QStringLiteral("200.00"));
        // A second fill builds the rows anew, so a tick set before it must be gone. A tick that
        // survived could end up on another farmer when the rows change.
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        click(screen, "cmdOK");
        QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Unchecked);

        click(screen, "cmdPrint");
        // Checked before first() is used, since first() on an empty list is not allowed and would
        // crash instead of failing the test.
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed.first().reportNo, 13);
        // The print carries the rounded amount as a number, not the 412.125 of the voucher, so
        // paper and screen agree.
        QCOMPARE(cell(viewed.first(), 1, "N3").toDouble(), 412.12);
        QCOMPARE(cell(viewed.first(), 0, "T17").toString(), QStringLiteral("10-03-2025"));
        // The recorder gets only fields and rows, so the test lays them out itself with the
        // built-in design of the same number and compares the whole dump with the stored text. A
        // change to the design or to the data therefore shows up here.
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(13), {viewed.first().fields, viewed.first().rows});
        testsupport::compareWithGolden(QStringLiteral(LEDGERS_GOLDEN_DIR),
                                       QStringLiteral("13-balancelist.txt"), doc.dump());

        // With the ledger lines and the month totals both gone, the next fill cannot be computed.
        // This comes last in the test because the desk's data is unusable from here on.
        desk.db().execute(QStringLiteral("DROP TABLE \"Tran\""));
        desk.db().execute(QStringLiteral("DROP TABLE TranMonthTotal"));
        // The box is announced ahead of the click, because it comes up inside the click and the
        // desk keeps a separate list of boxes nobody expected.
        desk.desktop().expectBox();
        click(screen, "cmdOK");
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(child<QLineEdit>(screen, "txtBalance")->text().isEmpty());
        QVERIFY(child<QLineEdit>(screen, "txtCrBalance")->text().isEmpty());
    }

    // The slips by OT19 and OT4: the viewer, the control's preview or the
    // printer.
    void slipRouting_data()
    {
        QTest::addColumn<QVariant>("ot19");
        QTest::addColumn<QVariant>("ot4");
        QTest::addColumn<QString>("where");
        // OT19 decides first and only a capital Y counts: Null and a small y both lead to the
        // viewer, even when OT4 is Y. Once OT19 is Y, OT4 chooses between preview and printer.
        QTest::newRow("OT19 Null") << QVariant() << QVariant(QStringLiteral("Y")) << "viewer";
        QTest::newRow("OT19 y") << QVariant(QStringLiteral("y")) << QVariant() << "viewer";
        QTest::newRow("OT19 Y, OT4 Null")
            << QVariant(QStringLiteral("Y")) << QVariant() << "preview";
        QTest::newRow("OT19 Y, OT4 Y")
            << QVariant(QStringLiteral("Y")) << QVariant(QStringLiteral("Y")) << "printer";
    }
    void slipRouting()
    {
        QFETCH(QVariant, ot19);
        QFETCH(QVariant, ot4);
        QFETCH(QString, where);
        // The options are saved before the form exists, so the test holds whether the form reads
        // them when it is built or when it prints.
        desk.session().saveOptions({{QStringLiteral("OT19"), ot19}, {QStringLiteral("OT4"), ot4}});
        QVERIFY(QFile::copy(QStringLiteral(LEDGERS_REPORTS_DIR "/Balances.rpt"),
                            desk.folder().filePath(QStringLiteral("Balances.rpt"))));
        frmOutstandingRecievable screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        child<QDateEdit>(screen, "dtpToDate")->setDate(day(10));
        click(screen, "cmdOK");
        click(screen, "cmdPrintSlip");
        // The preview is a window of its own that neither recorder sees, so it is looked for by
        // object name among the top-level widgets. Checking all three targets in each row also
        // proves that a slip does not go to two places.
        bool preview = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            preview = preview || w->objectName() == QLatin1String("ReportControlPreview");
        QCOMPARE(viewed.size(), where == QLatin1String("viewer") ? 1 : 0);
        QCOMPARE(printed.size(), where == QLatin1String("printer") ? 1 : 0);
        QCOMPARE(preview, where == QLatin1String("preview"));
        const platform::RecordSet rows = dbModule::CompanyListDatabase().query(
            QStringLiteral("SELECT T4, N2 FROM Printing ORDER BY rowid"));
        // The rows land in the company list database whichever way the slip goes, and all three
        // farmers get one although none is ticked. The slip writes a whole amount without
        // decimals, 200 Dr., where the list shows 200.00; farmer 2 has 412.12 Cr. and so a zero in
        // N2.
        QCOMPARE(rows.recordCount(), 3);
        QCOMPARE(rows.at(0, u"T4").toString(), QStringLiteral("200 Dr."));
        QCOMPARE(rows.at(1, u"T4").toString(), QStringLiteral("412.12 Cr."));
        QCOMPARE(rows.at(1, u"N2").toDouble(), 0.0);
    }

    // The ledger: a code no farmer has clears the farmer shown before, and
    // the print takes the loaded farmer; without Ledger.rpt a direct print
    // goes to the printer, otherwise the viewer shows design 10.
    void farmerLedger()
    {
        frmFarmerLedger screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        // Fills the ledger directly from an id, a code, a name and a print name, without going
        // through the code box. The code box is used further down, where the lookup itself is
        // tested.
        screen.ShowLedger(
            {1, QStringLiteral("101"), QStringLiteral("Farmer 1"), QStringLiteral("print 1"), {}},
            day(1), day(10));
        auto *list = child<QTreeWidget>(screen, "LV1");
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(3),
                 QStringLiteral("Slip No. 11 Ltr: 5.5 FAT: 6.2 SNF: 8.5"));
        // The opening of 100 Dr. less 200 for milk gives 100 Cr., and the payment of 300 brings it
        // to 200 Dr.
        QCOMPARE(child<QLineEdit>(screen, "txtBalance")->text(), QStringLiteral("200.00 Dr."));
        click(screen, "cmdPrint");
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed.first().reportNo, 10);
        QCOMPARE(cell(viewed.first(), 0, "T15").toString(), QStringLiteral("101"));
        QCOMPARE(cell(viewed.first(), 0, "T8").toString(), QStringLiteral("Op. Bal. = 100.00 Dr."));
        QCOMPARE(cell(viewed.first(), 1, "T11").toString(), QStringLiteral("200.00 Dr."));
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(10), {viewed.first().fields, viewed.first().rows});
        testsupport::compareWithGolden(QStringLiteral(LEDGERS_GOLDEN_DIR),
                                       QStringLiteral("10-farmerledger.txt"), doc.dump());
        // A direct print adds to the printed list and must leave the viewer count at the one from
        // the click before.
        screen.SendToPrinting(true);
        QCOMPARE(printed.size(), 1);
        QCOMPARE(viewed.size(), 1);

        // Only the code box changes here; the loaded farmer is still number 1 until OK runs the
        // lookup. Lines, name and balance must all go together, or a later print could put one
        // farmer's figures under another's code.
        child<QLineEdit>(screen, "txtPartyCode")->setText(QStringLiteral("999"));
        desk.desktop().expectBox();
        click(screen, "cmdOK");
        QCOMPARE(desk.desktop().boxTexts().last(), QStringLiteral("No Party Found of this Code"));
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(child<QLabel>(screen, "lblFarmerName")->text().isEmpty());
        QCOMPARE(child<QLineEdit>(screen, "txtBalance")->text(), QStringLiteral("0.00"));
        click(screen, "cmdPrint");
        QCOMPARE(viewed.size(), 1); // nothing of the farmer before
    }

    // The report carries the print name and the captions over the columns,
    // the slip neither; both carry the code, each line's cells and the
    // ledger's figures as listed.
    void ledgerReportAndSlip_data()
    {
        QTest::addColumn<bool>("slip");
        QTest::newRow("report") << false;
        QTest::newRow("slip") << true;
    }
    void ledgerReportAndSlip()
    {
        QFETCH(bool, slip);
        frmFarmerLedger screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.ShowLedger(
            {1, QStringLiteral("101"), QStringLiteral("Farmer 1"), QStringLiteral("print 1"), {}},
            day(1), day(10));
        click(screen, slip ? "cmdPrintSlip" : "cmdPrint");
        QCOMPARE(viewed.size(), 1);
        // The two prints write to different databases: the report to the Printing table of the
        // company, the slip to the one of the company list. Reading the wrong one would find no
        // rows of this print.
        const platform::Database &target = slip ? dbModule::CompanyListDatabase() : desk.db();
        const platform::RecordSet rows = target.query(QStringLiteral(
            "SELECT T15, T16, T17, T18, T23, T26, T28, t1, T2, N1, T3, T4, T5, T7, T8, T9, T10, "
            "T11, C1 FROM Printing ORDER BY rowid"));
        QCOMPARE(rows.recordCount(), 2);
        const auto text = [&rows](int row, const char16_t *column) { return rows.at(row, column); };
        QCOMPARE(text(1, u"T15").toString(), QStringLiteral("101"));
        QCOMPARE(text(1, u"T16").toString(), QStringLiteral("Farmer 1"));
        QCOMPARE(text(1, u"T17").toString(), QStringLiteral("01-03-2025 To 10-03-2025"));
        // A column the print leaves out is Null.
        const auto written = [&](const char16_t *column) {
            const QVariant value = text(1, column);
            return value.isNull() ? QStringLiteral("Null") : value.toString();
        };
        QCOMPARE(written(u"T18"), slip ? QStringLiteral("Null") : QStringLiteral("print 1"));
        QCOMPARE(written(u"T23"), slip ? QStringLiteral("Null") : QStringLiteral("Date"));
        QCOMPARE(written(u"T26"), slip ? QStringLiteral("Null") : QStringLiteral("Dr. Amount"));
        QCOMPARE(written(u"T28"), slip ? QStringLiteral("Null") : QStringLiteral("Balance"));
        QCOMPARE(text(1, u"t1").toString(), QStringLiteral("03-03-2025"));
        QCOMPARE(text(1, u"T2").toString(), QStringLiteral("Payment"));
        QCOMPARE(text(1, u"N1").toDouble(), 12.0);
        // Row 0 is the milk, a credit in T5, and row 1 the payment, a debit in T4.
        QCOMPARE(text(0, u"T5").toString(), QStringLiteral("200.00"));
        QCOMPARE(text(1, u"T4").toString(), QStringLiteral("300.00"));
        QVERIFY(text(1, u"T5").toString().isEmpty());
        QCOMPARE(text(1, u"T7").toString(), QStringLiteral("200.00 Dr."));
        QCOMPARE(text(1, u"T8").toString(), QStringLiteral("Op. Bal. = 100.00 Dr."));
        // The debit total includes the opening: 100 + 300 = 400. Less the 200 of credits in T10,
        // that gives the closing 200.00 Dr. in T11. The test reads these totals from the second
        // row, so they are repeated on the lines and not only on the first.
        QCOMPARE(text(1, u"T9").toString(), QStringLiteral("400.00"));
        QCOMPARE(text(1, u"T10").toString(), QStringLiteral("200.00"));
        QCOMPARE(text(1, u"T11").toString(), QStringLiteral("200.00 Dr."));
        QCOMPARE(written(u"C1"), QStringLiteral("Null")); // PrintCompanyName is not "Y"
    }

    // Enter on a line opens the entry of that line.
    void ledgerLineOpensItsEntry_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<qint64>("voucherId");
        QTest::newRow("milk purchase")
            << 0 << QString::fromLatin1(screens::frmMilkPurchase) << qint64(11);
        QTest::newRow("payment") << 1 << QStringLiteral("frmPayment") << qint64(12);
    }
    void ledgerLineOpensItsEntry()
    {
        QFETCH(int, row);
        QFETCH(QString, screen);
        QFETCH(qint64, voucherId);
        // Ties the voucher type Payment to a screen name, so that Enter on a payment line knows
        // what to open. The milk purchase line is expected to work without such a call.
        modVoucherModify::RegisterEntryScreen(entrytypes::Type::Payment, "frmPayment",
                                              screens::Window::New);
        QList<std::pair<QString, qint64>> opened;
        for (const QString &name :
             {QStringLiteral("frmPayment"), QString::fromLatin1(screens::frmMilkPurchase)}) {
            // The name is captured by value because the loop's list is gone by the time a key is
            // pressed. The record of what opened is captured by reference, which holds only while
            // this function runs.
            screens::registerOpener(name, [&opened, name](const screens::Request &request) {
                opened.append({name, request.as<screens::EntryRequest>()->voucherId});
                return static_cast<QWidget *>(nullptr);
            });
        }
        frmFarmerLedger form(desk.session());
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.show();
        form.ShowLedger(
            {1, QStringLiteral("101"), QStringLiteral("Farmer 1"), QStringLiteral("print 1"), {}},
            day(1), day(10));
        auto *list = child<QTreeWidget>(form, "LV1");
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(row));
        QTest::keyClick(list, Qt::Key_Return);
        // Both openers are removed before the comparison, since a failing QCOMPARE returns at once
        // and would leave them registered with a reference to a local list that no longer exists.
        screens::unregisterOpener(QStringLiteral("frmPayment"));
        screens::unregisterOpener(QString::fromLatin1(screens::frmMilkPurchase));
        // Comparing the whole list also catches a line that opens twice or opens both screens.
        QCOMPARE(opened, (QList<std::pair<QString, qint64>>{{screen, voucherId}}));
    }

    // A design file of the program folder replaces the built-in report: the
    // rows go to the company list file, and the viewer or the printer takes
    // the file.
    void designFileReplacesTheBuiltInReport_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("direct");
        QTest::newRow("ledger to the viewer") << "ledger" << false;
        QTest::newRow("ledger to the printer") << "ledger" << true;
        QTest::newRow("summary to the viewer") << "summary" << false;
    }
    void designFileReplacesTheBuiltInReport()
    {
        QFETCH(QString, screen);
        QFETCH(bool, direct);
        const bool ledger = screen == QLatin1String("ledger");
        const QString file =
            ledger ? QStringLiteral("Ledger.rpt") : QStringLiteral("FarmerSummary.rpt");
        // The same design file is copied for both screens; only the name it gets in the program
        // folder decides which report it replaces. The printed layout is therefore not checked
        // here, only the route and the rows.
        QVERIFY(QFile::copy(QStringLiteral(LEDGERS_REPORTS_DIR "/FarmerLedger.rpt"),
                            desk.folder().filePath(file)));
        // Emptied first, so that the count of zero at the end proves this print wrote nothing to
        // the company's own Printing table.
        desk.db().execute(QStringLiteral("DELETE FROM Printing"));
        if (ledger) {
            frmFarmerLedger form(desk.session());
            form.setAttribute(Qt::WA_DeleteOnClose, false);
            form.ShowLedger({1,
                             QStringLiteral("101"),
                             QStringLiteral("Farmer 1"),
                             QStringLiteral("print 1"),
                             {}},
                            day(1), day(10));
            form.SendToPrinting(direct);
        } else {
            frmFarmerSummary form(desk.session());
            form.setAttribute(Qt::WA_DeleteOnClose, false);
            child<QDateEdit>(form, "dtpFromDate")->setDate(day(1));
            child<QDateEdit>(form, "dtpToDate")->setDate(day(10));
            click(form, "cmdOK");
            click(form, "cmdPrint");
        }
        QCOMPARE(printed.size(), direct ? 1 : 0);
        QCOMPARE(viewed.size(), direct ? 0 : 1);
        if (!direct) {
            // A design file travels under one shared report number, so the viewer can tell which
            // file to load only from the file name.
            QCOMPARE(viewed.first().reportNo, data::ExternalReportNo);
            QCOMPARE(viewed.first().fileName, file);
        }
        const platform::RecordSet rows = dbModule::CompanyListDatabase().query(
            QStringLiteral("SELECT T15, t1 FROM Printing ORDER BY rowid"));
        // The ledger writes a row for each of its two lines and the summary one for each of the
        // three farmers. The code stands in T15 for the ledger and in t1 for the summary, hence
        // column 0 or 1 of the query.
        QCOMPARE(rows.recordCount(), ledger ? 2 : 3);
        QCOMPARE(rows.value(ledger ? 0 : 1).toString(), QStringLiteral("101"));
        QCOMPARE(desk.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 0);
    }

    // A print takes the rows and totals the screen listed, never texts found
    // in its list or boxes afterwards.
    void printsTakeTheListedRows_data()
    {
        QTest::addColumn<QString>("screen");
        // Box and print column are packed into one text and split at the colon below: txtV1:T11
        // means the box txtV1 and the print column T11.
        QTest::addColumn<QString>("total");     // the total's box and print column
        QTest::addColumn<QString>("totalText"); // as listed
        QTest::addColumn<int>("nameColumn");    // of the list
        QTest::addColumn<QString>("nameField"); // of the print
        // In the ledger, column 3 holds the text of the line, not a farmer's name; the check works
        // the same way for both.
        QTest::newRow("ledger") << "ledger"
                                << "txtOpBal:T8"
                                << "Op. Bal. = 100.00 Dr." << 3 << "T3";
        // The 60.00 Dr. is the sum of the openings: 100 Dr. less 40 Cr., with the Null of farmer 2
        // counting as nothing.
        QTest::newRow("summary") << "summary"
                                 << "txtV1:T11"
                                 << "60.00 Dr." << 2 << "T2";
        QTest::newRow("balance list") << "balance list"
                                      << "txtBalance:T4"
                                      << "200.00" << 2 << "T2";
    }
    void printsTakeTheListedRows()
    {
        QFETCH(QString, screen);
        QFETCH(QString, total);
        QFETCH(QString, totalText);
        QFETCH(int, nameColumn);
        QFETCH(QString, nameField);
        std::unique_ptr<QWidget> form;
        if (screen == QLatin1String("ledger")) {
            // ShowLedger belongs to the concrete class, so a typed pointer is kept for the call
            // while the unique_ptr owns the form.
            auto *ledger = new frmFarmerLedger(desk.session());
            form.reset(ledger);
            ledger->ShowLedger({1,
                                QStringLiteral("101"),
                                QStringLiteral("Farmer 1"),
                                QStringLiteral("print 1"),
                                {}},
                               day(1), day(10));
        } else {
            if (screen == QLatin1String("summary"))
                form = std::make_unique<frmFarmerSummary>(desk.session());
            else
                form = std::make_unique<frmOutstandingRecievable>(desk.session());
            // The balance list is filled by a single date, so the lookup may find no from date;
            // the other screen needs both.
            if (auto *from = child<QDateEdit>(*form, "dtpFromDate"))
                from->setDate(day(1));
            child<QDateEdit>(*form, "dtpToDate")->setDate(day(10));
            click(*form, "cmdOK");
        }
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        auto *list = child<QTreeWidget>(*form, "LV1");
        QVERIFY(list->topLevelItemCount() > 0);
        // Name and total are overwritten only after the original name has been read. A print that
        // took its texts from the widgets would now carry 1.00 and the typed text.
        const QString name = list->topLevelItem(0)->text(nameColumn);
        const QStringList box = total.split(u':');
        child<QLineEdit>(*form, qPrintable(box.first()))->setText(QStringLiteral("1.00"));
        list->topLevelItem(0)->setText(nameColumn, QStringLiteral("typed over"));

        click(*form, screen == QLatin1String("summary") ? "cmdSummary" : "cmdPrint");
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(cell(viewed.first(), 0, qPrintable(box.last())).toString(), totalText);
        QCOMPARE(cell(viewed.first(), 0, qPrintable(nameField)).toString(), name);
    }

    // The summary's prints state the period of the filled rows; the bulk
    // prints print the ticked farmers' ledgers and pass books in list order,
    // and a farmer without lines or milk gets nothing.
    void summaryPrintsAndBulkLedgers()
    {
        ledgers::RegisterScreens(desk.session());
        frmFarmerSummary screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        child<QDateEdit>(screen, "dtpFromDate")->setDate(day(1));
        child<QDateEdit>(screen, "dtpToDate")->setDate(day(10));
        click(screen, "cmdOK");
        auto *list = child<QTreeWidget>(screen, "LV1");
        QCOMPARE(list->topLevelItemCount(), 3);
        // The date moves without a new fill, so the rows still belong to the period up to the
        // 10th. The heading must say so too, or the print would claim days that were not counted.
        child<QDateEdit>(screen, "dtpToDate")->setDate(day(20));
        click(screen, "cmdSummary");
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed.first().reportNo, 622);
        QCOMPARE(cell(viewed.first(), 0, "T16").toString(),
                 QStringLiteral("FARMER SUMMARY FROM 01-03-2025 TO 10-03-2025"));
        QCOMPARE(cell(viewed.first(), 1, "N6").toDouble(), 412.12);
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(622), {viewed.first().fields, viewed.first().rows});
        testsupport::compareWithGolden(QStringLiteral(LEDGERS_GOLDEN_DIR),
                                       QStringLiteral("622-summary.txt"), doc.dump());

        child<QCheckBox>(screen, "chkSelectAll")->setChecked(true);
        click(screen, "cmdPrintLedgers");
        // Farmer 3 has an opening balance of 40 Cr., but an opening alone does not make a ledger
        // worth printing.
        QCOMPARE(printed.size(), 2); // farmer 3 has no lines of the period
        QVERIFY(printed.at(0).contains(QStringLiteral("Farmer 1")));
        QVERIFY(printed.at(1).contains(QStringLiteral("Farmer 2")));
        QCOMPARE(viewed.size(), 1);

        // The pass books of the same rows: farmer 3 has no milk in the
        // period and gets nothing, not the rows of the farmer before him.
        QVERIFY(QFile::copy(QStringLiteral(LEDGERS_REPORTS_DIR "/FarmerPassBook.rpt"),
                            desk.folder().filePath(QStringLiteral("FarmerPassBook.rpt"))));
        // The ledgers printed above are dropped, so that the count of two belongs to the pass
        // books.
        printed.clear();
        click(screen, "cmdPrintPassBooks");
        QCOMPARE(printed.size(), 2);
        QVERIFY(printed.at(0).contains(QStringLiteral("Farmer 1")));
        QVERIFY(printed.at(1).contains(QStringLiteral("Farmer 2")));
        QCOMPARE(viewed.size(), 1);

        // A failed fill opens no viewer.
        desk.db().execute(QStringLiteral("DROP TABLE Printing"));
        desk.desktop().expectBox();
        click(screen, "cmdDetails");
        QCOMPARE(viewed.size(), 1);
    }

    // A big tick on the summary: Print Ledgers and Print Pass Books print
    // each ticked farmer with milk once, in list order, skip the one without
    // milk and leave no hidden ledger behind; a text with placeholders queues
    // one row per ticked farmer and starts the sender.
    void summaryBulkRunOnManyFarmers()
    {
        testsupport::HttpTestServer server;
        QVERIFY(server.isListening());
        const platform::Database &db = desk.db();
        // The three standard farmers and their entries are removed, so the list holds exactly the
        // 101 farmers made below.
        db.execute(QStringLiteral("DELETE FROM Account"));
        db.execute(QStringLiteral("DELETE FROM Voucher"));
        db.execute(QStringLiteral("DELETE FROM \"Tran\""));
        db.execute(QStringLiteral("DELETE FROM Transaction1"));
        // The gateway address points at the local test server, so a request sent by mistake would
        // be noticed and would reach nobody.
        db.execute(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, OM2, OM3) VALUES "
                                  "(90, 'SMS Setting', ?, '&text=', '')"),
                   {server.urlText(QStringLiteral("/send?to="))});
        {
            platform::WriteTransaction write(db);
            // Codes run against the ids, and the farmer without milk sits in
            // the middle of the list.
            for (int i = 1; i <= 100; ++i) {
                // Codes fall as ids rise: i = 1 gets 200 and i = 100 gets 2. The mobile is a 9
                // followed by i padded to nine digits, so i = 7 gives 9000000007 and no two are
                // alike.
                farmer(db, 1000 + i, 2 * (101 - i), 0,
                       QStringLiteral("9%1").arg(i, 9, 10, QLatin1Char('0')));
                milk(db, 5000 + i, 1000 + i, 4, 0.25, 8.5, 6, 100 + i, day(5));
            }
            // Code 101 lies between the even codes, with 50 farmers below and 50 above. A run that
            // wrongly reused the previous farmer's rows for the one without milk would show up, as
            // would one that stopped there.
            farmer(db, 999, 101, 0, QStringLiteral("9999999999"));
            write.commit();
        }
        QVERIFY(QFile::copy(QStringLiteral(LEDGERS_REPORTS_DIR "/FarmerPassBook.rpt"),
                            desk.folder().filePath(QStringLiteral("FarmerPassBook.rpt"))));
        ledgers::RegisterScreens(desk.session());
        frmFarmerSummary screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        child<QDateEdit>(screen, "dtpFromDate")->setDate(day(1));
        child<QDateEdit>(screen, "dtpToDate")->setDate(day(10));
        click(screen, "cmdOK");
        auto *list = child<QTreeWidget>(screen, "LV1");
        QCOMPARE(list->topLevelItemCount(), 101);
        child<QCheckBox>(screen, "chkSelectAll")->setChecked(true);
        // Collected in the order of the list, to be compared with the prints index by index.
        QStringList withMilk;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QCOMPARE(list->topLevelItem(r)->checkState(0), Qt::Checked);
            const QString name = list->topLevelItem(r)->text(ledgers::NameColumn);
            if (name != QLatin1String("Farmer 999"))
                withMilk << name;
        }
        QCOMPARE(withMilk.size(), 100);
        QVERIFY(withMilk.first() != QLatin1String("Farmer 1001")); // not in id order

        // Counts ledgers that are windows themselves and those held inside another window. One
        // could be counted twice that way, which does not matter as the tests only ask for zero.
        const auto openLedgers = [] {
            int open = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                open += int(qobject_cast<frmFarmerLedger *>(w) != nullptr) +
                        int(w->findChildren<frmFarmerLedger *>().size());
            return open;
        };
        for (const char *button : {"cmdPrintLedgers", "cmdPrintPassBooks"}) {
            printed.clear();
            click(screen, button);
            // Objects given to deleteLater() stay alive until an event loop handles them, and none
            // runs between these lines. Delivering those events by hand keeps ledgers already due
            // for deletion out of the count.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(printed.size(), withMilk.size());
            for (qsizetype i = 0; i < printed.size(); ++i) {
                // The names all have four digits after Farmer, so none is the beginning of another
                // and a match at position i means the right farmer. With the equal count this also
                // rules out a farmer printed twice.
                QVERIFY2(printed.at(i).contains(withMilk.at(i)), qPrintable(withMilk.at(i)));
                QVERIFY(!printed.at(i).contains(QStringLiteral("Farmer 999")));
            }
            QCOMPARE(openLedgers(), 0);
        }
        QVERIFY(viewed.isEmpty());
        QVERIFY(desk.desktop().boxes().isEmpty());

        // A printer that takes no job: one box for the whole run, then the
        // run stops.
        frmCRViewer::setPrintFunction({});
        for (const auto state :
             {platform::print::PrinterState::NoPrinter, platform::print::PrinterState::Paused}) {
            for (const char *button : {"cmdPrintLedgers", "cmdPrintPassBooks"}) {
                testsupport::FakePrintSystem printers;
                printers.status.state = state;
                // Boxes add up over the four runs, so each run is measured against the count
                // before it. One box more for a hundred ticked farmers shows that the run stopped
                // at the first refusal.
                const qsizetype before = desk.desktop().boxes().size();
                desk.desktop().expectBox();
                click(screen, button);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCOMPARE(desk.desktop().boxes().size(), before + 1);
                QVERIFY2(desk.desktop().boxTexts().last().contains(
                             state == platform::print::PrinterState::NoPrinter
                                 ? QStringLiteral("No printer is set up on this computer.")
                                 : QStringLiteral("it is paused")),
                         qPrintable(desk.desktop().boxTexts().last()));
                QCOMPARE(printers.submitted, 0);
                QCOMPARE(openLedgers(), 0);
            }
        }
        QVERIFY(desk.desktop().unexpected().isEmpty());

        // A tiny script takes the place of the bulk sender at the path where the program is looked
        // up. It is closed before use so that its content is written out, and it needs the execute
        // right to count as a program that can be started.
        QFile sender(dbModule::ProgramPath(QLatin1String(data::BulkSmsSenderProgram)));
        QVERIFY(sender.open(QIODevice::WriteOnly));
        sender.write("#!/bin/sh\n");
        sender.close();
        QVERIFY(sender.setPermissions(sender.permissions() | QFileDevice::ExeOwner));
        auto *panel = child<ui::BulkSmsPanel>(screen, "fraSMS");
        panel->setSenderPause(0);
        panel->setMessage(QStringLiteral("Dear {Party Name}"));
        click(screen, "cmdSendSMS");
        // A text with placeholders differs for each farmer, so it goes to the queue and this
        // process sends no request itself.
        QVERIFY(server.requests().isEmpty());
        QVERIFY(dbModule::OpenSmsDb());
        const platform::RecordSet queue =
            dbModule::SmsDatabase().query(QStringLiteral("SELECT M3, M4 FROM Printing"));
        // The farmer without milk is included: he was left out of the prints, but he is ticked and
        // has a mobile. The set of numbers then shows that 101 rows mean 101 different farmers.
        QCOMPARE(queue.recordCount(), 101);
        QSet<QString> mobiles;
        for (int r = 0; r < queue.recordCount(); ++r)
            mobiles << queue.at(r, u"M3").toString();
        QCOMPARE(mobiles.size(), 101);
        QCOMPARE(child<QLabel>(screen, "lblStatus")->text(),
                 QStringLiteral("101 messages queued for sending."));
        // The start may come after the click has returned, so this keeps the event loop running
        // and tries again until the program appears or the time is up.
        QTRY_COMPARE(desk.desktop().startedPrograms().size(), 1);
        QCOMPARE(desk.desktop().startedPrograms().first().program, sender.fileName());
    }

    // The panel of the balance list: a line break counts two characters, the
    // placeholders come from the row as shown, and the queue keeps what it
    // held.
    void smsPanel()
    {
        const platform::Database &db = desk.db();
        db.execute(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, OM2, OM3) VALUES "
                                  "(90, 'SMS Setting', 'http://127.0.0.1:1/?to=', '&text=', '')"));
        QVERIFY(dbModule::OpenSmsDb());
        // Stands for a message still waiting from an earlier run. It must remain the first row, as
        // a new send adds to the queue and does not replace it.
        dbModule::SmsDatabase().execute(
            QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES ('x', '1', 'earlier')"));
        frmOutstandingRecievable screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        child<QDateEdit>(screen, "dtpToDate")->setDate(day(10));
        click(screen, "cmdOK");
        auto *panel = child<ui::BulkSmsPanel>(screen, "fraSMS");
        panel->setMessage(QStringLiteral("Dear {Party Name}\nBalance {Balance Amt.} on {To Date}"));
        // The text is counted as typed, with the placeholders not yet filled in: 17 characters in
        // the first line, 2 for the break and 35 in the second make 54.
        QCOMPARE(child<QLabel>(screen, "lblLength")->text(), QStringLiteral("54"));
        auto *list = child<QTreeWidget>(screen, "LV1");
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        desk.desktop().expectBox(); // the bulk sender is not in the test's folder
        click(screen, "cmdSendSMS");
        const platform::RecordSet queue = dbModule::SmsDatabase().query(
            QStringLiteral("SELECT M3, M4, m1 FROM Printing ORDER BY rowid"));
        QCOMPARE(queue.recordCount(), 3);
        QCOMPARE(queue.at(1, u"M4").toString(),
                 QStringLiteral("Dear Farmer 1\nBalance 200.00 on 10-03-2025"));
        // Farmer 2 has a credit of 412.12 and nothing on the debit side, so the balance
        // placeholder becomes empty and leaves two spaces in a row.
        QCOMPARE(queue.at(2, u"M4").toString(),
                 QStringLiteral("Dear Farmer 2\nBalance  on 10-03-2025"));
        // M4 holds the readable text, while m1 holds it percent-encoded as part of a request.
        QVERIFY(queue.at(1, u"m1").toString().contains(QStringLiteral("Dear%20Farmer%201")));

        // Close first hides the panel, then closes the screen.
        screen.show();
        panel->cmdSMS_Click();
        QVERIFY(panel->isVisible());
        click(screen, "cmdClose");
        QVERIFY(!panel->isVisible());
        QVERIFY(screen.isVisible());
        click(screen, "cmdClose");
        QVERIFY(!screen.isVisible());
    }

    // A text without placeholders goes out from the summary in one request
    // naming every ticked farmer's mobile; the gateway's answer shows on the
    // panel, and the log keeps no gateway address.
    void summaryOneCallSend()
    {
        testsupport::HttpTestServer server;
        QVERIFY(server.isListening());
        // The reply is set before the click, since the request goes out during it.
        server.setReply(QStringLiteral("/send"), {200, "Accepted 2"});
        desk.db().execute(
            QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, OM2, OM3) VALUES "
                           "(90, 'SMS Setting', ?, '&text=', '&key=secret')"),
            {server.urlText(QStringLiteral("/send?to="))});
        frmFarmerSummary screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        child<QDateEdit>(screen, "dtpFromDate")->setDate(day(1));
        child<QDateEdit>(screen, "dtpToDate")->setDate(day(10));
        click(screen, "cmdOK");
        // All three farmers are ticked, but farmer 3 has no mobile and so does not appear in the
        // request.
        child<QCheckBox>(screen, "chkSelectAll")->setChecked(true);
        child<ui::BulkSmsPanel>(screen, "fraSMS")->setMessage(QStringLiteral("Milk & money"));
        click(screen, "cmdSendSMS");
        QCOMPARE(server.requests().size(), 1);
        // The address is put together from OM1, the mobiles joined by commas, OM2, the encoded
        // text and OM3. The ampersand of the message has to become %26, or the gateway would take
        // it as the start of another parameter and cut the text after Milk.
        QCOMPARE(server.requests().first().target,
                 QByteArray("/send?to=9000000001,9000000002&text=Milk%20%26%20money&key=secret"));
        QCOMPARE(child<QLabel>(screen, "lblStatus")->text(), QStringLiteral("Accepted 2"));
        QVERIFY(dbModule::OpenSmsDb());
        const platform::RecordSet log =
            dbModule::SmsDatabase().query(QStringLiteral("SELECT m1, M3 FROM Printing1"));
        QCOMPARE(log.recordCount(), 1);
        // The request address contains the account's key from the settings, so the log row is kept
        // but its address column stays empty.
        QVERIFY(log.at(0, u"m1").toString().isEmpty());
    }

private:
    // Started in init and finished in cleanup, so one object serves all tests while its data is
    // new for each.
    testsupport::CompanyDesk desk;
    QList<data::ReportSnapshot> viewed;
    QStringList printed;
};

// The class is declared in a source file, so the code moc generates for it has to be included
// after the class; without it the meta-object with the test slots would be missing.
ORVANTA_TEST(TestLedgerScreens)
#include "tst_ledgerscreens.moc"
