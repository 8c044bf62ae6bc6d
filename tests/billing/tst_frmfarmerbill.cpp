/*
 * Checks the farmer bill screen: the period it opens on, the farmers it lists with their balances
 * and ticks, and what a billing run prints or shows. Each test writes farmers and milk into a new
 * fixture, builds the screen on its session and calls the screen's handlers directly. Changing the
 * dates does not list again; that takes cmdOK_Click or Form_Activate, and a run works on the
 * ticked rows with the dates then in the boxes. BalanceText is tested apart from the screen.
 */
#include "billfixture.h"

#include "billing/billgeneration.h"
#include "billing/frmfarmerbill.h"
#include "viewer/frmcrviewer.h"

#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

// Lets QTest keep an optional balance in a data column, where values are stored by meta type. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Turns each row into one line of code, name and balance, with [x] after it when ticked, as in "2
// Two 1250.50 Dr. [x]". One comparison then covers content, order and ticks together.
QStringList listed(const frmFarmerBill &screen)
{
    const auto *list = screen.findChild<QTreeWidget *>(QStringLiteral("LV1"));
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        rows << QStringLiteral("%1 %2 %3%4")
                    .arg(row->text(1), row->text(2), row->text(4),
                         row->checkState(0) == Qt::Checked ? QStringLiteral(" [x]") : QString());
    }
    return rows;
}

// Only fills the two date boxes. The rows stay as they are until the caller lists again, which the
// report test uses on purpose.
void setPeriod(frmFarmerBill &screen, const QDate &from, const QDate &to)
{
    screen.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(from);
    screen.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(to);
}

} // namespace

class TestFrmFarmerBill : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The desktop is made before the fixture and dropped after it, so it is there for the
        // fixture's whole life.
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        m_f = std::make_unique<BillFixture>();
    }

    void cleanup()
    {
        QVERIFY2(m_desktop->unexpected().isEmpty(),
                 qPrintable(m_desktop->unexpected().join(u'\n')));
        // A test's print function writes to a local list of that test, which is gone by now, so it
        // must not stay installed.
        frmCRViewer::setPrintFunction({});
        // A preview is a window of its own and outlives the screen that opened it. One left by a
        // test that stopped early would be found by the next test's search for the same name.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"FarmerBillPreview")
                delete w;
        m_f.reset();
        m_desktop.reset();
    }

    void balanceText_data()
    {
        QTest::addColumn<std::optional<double>>("balance");
        QTest::addColumn<QString>("text");
        QTest::newRow("owes") << std::optional<double>(1250.5) << "1250.50 Dr.";
        // A negative balance is shown without its sign, and the side alone carries it.
        QTest::newRow("is owed") << std::optional<double>(-80) << "80.00 Cr.";
        QTest::newRow("zero") << std::optional<double>(0) << "0.00 Dr.";
        // The side is the figure's: a crumb that shows as zero is a zero.
        QTest::newRow("a crumb owed") << std::optional<double>(-0.004) << "0.00 Dr.";
        // The digit before the tie is 2, already even, so 3.825 goes down to 3.82.
        QTest::newRow("half to even") << std::optional<double>(3.825) << "3.82 Dr.";
        // Here the digit before the tie is 9, which is odd, so 2501.095 goes up to 2501.10. The
        // side is still taken from the sign.
        QTest::newRow("a tie of the exact sum to even")
            << std::optional<double>(-2501.095) << "2501.10 Cr.";
        // No balance gives an empty text, which is not the same as a balance of zero.
        QTest::newRow("no balance") << std::optional<double>() << "";
    }

    void balanceText()
    {
        QFETCH(std::optional<double>, balance);
        QFETCH(QString, text);
        // An optional of double becomes an optional of ExactSum, keeping the empty case empty
        // instead of turning it into 0.
        QCOMPARE(billing::BalanceText(balance ? std::optional(numbers::ExactSum::of(*balance))
                                              : std::nullopt),
                 text);
    }

    // The screen opens on the ten-day period of the oldest unbilled milk.
    void opensOnThePeriodOfTheOldestUnbilledMilk()
    {
        m_f->farmer(1, 101, QStringLiteral("Ram Lal"));
        // From becomes the date of this milk itself, 25 February, and To the end of that month,
        // the 29th as 2024 is a leap year. The later milk of 2 March has no effect.
        m_f->milk({1, 1, QDate(2024, 2, 25)});
        m_f->milk({2, 1, QDate(2024, 3, 2)});
        frmFarmerBill screen(m_f->session());
        QCOMPARE(screen.findChild<QDateEdit *>(QStringLiteral("dtpDate"))->date(),
                 QDate::currentDate());
        QCOMPARE(screen.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->date(),
                 QDate(2024, 2, 25));
        QCOMPARE(screen.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->date(),
                 QDate(2024, 2, 29));
    }

    // Farmers with unbilled purchases in the period, once each, by code
    // (numerically), with the balance on the bill date and ticked.
    void listsFarmersWithUnbilledMilkByCode()
    {
        // Ids and codes run in different orders, so sorting by id would fail. Sorting codes as
        // text would fail too, as 15 would come before 2.
        m_f->farmer(1, 15, QStringLiteral("Fifteen"), -80.0);
        m_f->farmer(2, 2, QStringLiteral("Two"));
        m_f->farmer(3, 7, QStringLiteral("Seven"));
        m_f->farmer(4, 9, QStringLiteral("Billed"));
        m_f->farmer(5, 3, QStringLiteral("Too late"));
        m_f->farmer(6, 4, QStringLiteral("Buyer"));
        for (qint64 id : {1, 2, 3})
            m_f->milk({id * 10, id, QDate(2024, 3, 1)});
        // With the milk of 1 March this makes three purchases for farmer 1, who must still be
        // listed once.
        m_f->milk({11, 1, QDate(2024, 3, 5)});
        m_f->milk({12, 1, QDate(2024, 3, 10)});
        BillFixture::Milk billed{40, 4, QDate(2024, 3, 3)};
        // Marks the milk as billed, which alone keeps farmer 4 out: its date and type would fit.
        billed.ot16 = QStringLiteral("Y");
        m_f->milk(billed);
        // One day after the period ends, so farmer 5 is left out.
        m_f->milk({50, 5, QDate(2024, 3, 11)});
        BillFixture::Milk sale{60, 6, QDate(2024, 3, 3)};
        sale.type = QStringLiteral("Milk Sale");
        m_f->milk(sale);
        // A debit of 1250.50 on a farmer without an opening balance gives the Dr. figure expected
        // for Two.
        m_f->tran(70, 2, QDate(2024, 3, 4), QStringLiteral("Payment"), QStringLiteral("D"), 1250.5);

        frmFarmerBill screen(m_f->session());
        // The bill date is set before listing because the balances are worked out for it.
        screen.findChild<QDateEdit *>(QStringLiteral("dtpDate"))->setDate(QDate(2024, 3, 12));
        setPeriod(screen, QDate(2024, 3, 1), QDate(2024, 3, 10));
        screen.cmdOK_Click();
        QCOMPARE(listed(screen), (QStringList{"2 Two 1250.50 Dr. [x]", "7 Seven 0.00 Dr. [x]",
                                              "15 Fifteen 80.00 Cr. [x]"}));
    }

    // Select All ticks and unticks every row, and every listing follows it:
    // a farmer unticked by hand is ticked again when the screen is
    // activated.
    void selectAllGovernsEveryListing()
    {
        m_f->farmer(1, 1, QStringLiteral("A"));
        m_f->farmer(2, 2, QStringLiteral("B"));
        m_f->milk({1, 1, QDate(2024, 3, 1)});
        m_f->milk({2, 2, QDate(2024, 3, 1)});
        frmFarmerBill screen(m_f->session());
        // No dates are set: the screen already opens on the period of the oldest unbilled milk,
        // and both farmers delivered on that day.
        screen.Form_Activate();
        auto *list = screen.findChild<QTreeWidget *>(QStringLiteral("LV1"));
        auto *all = screen.findChild<QCheckBox *>(QStringLiteral("chkSelectAll"));
        QCOMPARE(screen.tickedFarmers().size(), 2);

        // Unticking one row leaves Select All on, so the next listing ticks the row again.
        list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(screen.tickedFarmers().size(), 1);
        screen.Form_Activate();
        QCOMPARE(screen.tickedFarmers().size(), 2);

        QTest::mouseClick(all, Qt::LeftButton);
        QVERIFY(screen.tickedFarmers().isEmpty());
        // With Select All off a new listing must come up unticked as well.
        screen.Form_Activate();
        QVERIFY(screen.tickedFarmers().isEmpty());
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(screen.tickedFarmers().size(), 2);
        QCOMPARE(screen.tickedFarmers().at(1).accountName, QStringLiteral("B"));
    }

    // The run's report opens whenever the run wrote rows, also when the
    // last ticked farmer got no bill: with OT19 on the screen's own report
    // control prints them, or shows them in its window.
    void reportOpensWheneverRowsWereWritten_data()
    {
        QTest::addColumn<bool>("toPrinter");
        QTest::newRow("print directly") << true;
        QTest::newRow("own window") << false;
    }

    void reportOpensWheneverRowsWereWritten()
    {
        QFETCH(bool, toPrinter);
        m_f->db().execute(QStringLiteral("UPDATE Options SET OT19 = 'Y'"));
        // The update changes nothing when Options has no row, and the test would then run without
        // the setting it is about.
        QVERIFY(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM Options")).toInt() > 0);
        m_f->farmer(1, 1, QStringLiteral("A"));
        m_f->farmer(2, 2, QStringLiteral("B"));
        m_f->milk({1, 1, QDate(2024, 3, 1)});
        // Milk on the 9th is inside the period that is listed and outside the one billed later, so
        // B stays ticked with nothing to bill.
        m_f->milk({2, 2, QDate(2024, 3, 9)});
        frmFarmerBill screen(m_f->session());
        setPeriod(screen, QDate(2024, 3, 1), QDate(2024, 3, 10));
        screen.cmdOK_Click();
        // The period narrowed without listing again: B has nothing left.
        setPeriod(screen, QDate(2024, 3, 1), QDate(2024, 3, 5));
        screen.findChild<QCheckBox *>(QStringLiteral("chkPrint"))->setChecked(toPrinter);
        QStringList printed; // the names the print queue gets
        frmCRViewer::setPrintFunction(
            [&printed](const platform::report::Document &document, QString *) {
                printed << document.name;
                // Returning true tells the screen's print path that the document was taken, and
                // nothing reaches a real printer.
                return true;
            });

        screen.cmdGenerateBills_Click();
        // GROUP_CONCAT joins the account of every bill, so the text 1 proves both that A was
        // billed once and that B was not billed.
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT GROUP_CONCAT(AccountID) FROM Voucher "
                                            "WHERE TransactionType = 'Bill'")),
                 QVariant("1"));
        QWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"FarmerBillPreview")
                window = w;
        // The run's print is named for the run.
        QCOMPARE(printed, toPrinter ? QStringList{QStringLiteral("Farmer bill 01-03-2024 To "
                                                                 "05-03-2024")}
                                    : QStringList());
        // Exactly one way out is used: the printer or the window, never both and never neither.
        QCOMPARE(window != nullptr, !toPrinter);
        if (window) {
            // The preview closes on Escape, as every window does.
            QPointer<QWidget> preview(window);
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            // Keys go to the widget with the focus, as they would for a user, and to the window
            // itself when none has it.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                            Qt::Key_Escape);
            // Waits with the event loop running, as the deletion may come only after the key press
            // has returned.
            QTRY_VERIFY(!preview);
        }
        // The list is left as it was; the billed farmer drops out at the
        // next listing.
        QCOMPARE(listed(screen).size(), 2);
        // The boxes still say 1 to 5 March: A's milk is billed by now and B's lies outside, so
        // nothing is left to list.
        screen.cmdOK_Click();
        QVERIFY(listed(screen).isEmpty());
    }

private:
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    std::unique_ptr<BillFixture> m_f;
};

ORVANTA_TEST(TestFrmFarmerBill)

#include "tst_frmfarmerbill.moc"
