/*
 * Checks voucher renumbering, the proposal of the next number and the screen that changes a type's
 * numbering mode. The tests of the numbering functions insert rows with addVoucher() and addLine()
 * and compare the result through numbers() and lineNumbers(). The screen tests script the desktop
 * first and then drive the form through choose() or change(), because a click runs to its end,
 * message boxes included, before it returns. Each test and each data row gets a fresh company, so
 * the same small voucher IDs can be used everywhere.
 */
#include "data/dbmodule.h"
#include "data/numbering.h"
#include "settings/frmvouchernumbering.h"
#include "support/freshcompany.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using platform::MsgAnswer;
using platform::MsgIcon;

// Two spellings of a type meet here. The mode functions, Renumber() and the screen's list take the
// column name, such as PurchaseReturn, while the Voucher and Transaction rows carry the spaced
// form, Purchase Return. addVoucher(), addLine() and numbers() work on rows and need the spaced
// form.
class TestNumbering : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // When this check fails Qt Test skips the test function, so the tests can use the folder
        // without looking at it again.
        folder = openFreshCompany();
        QVERIFY(folder);
    }
    void cleanup() { folder.reset(); }

    // The conversion is a table of exceptions, not a rule about spaces: TDSChallan becomes a
    // different word altogether. A name it does not know comes back unchanged instead of being
    // refused.
    void transactionTypeOf()
    {
        QCOMPARE(frmVoucherNumbering::TransactionTypeOf(QStringLiteral("TDSChallan")),
                 QStringLiteral("TDS Submission"));
        QCOMPARE(frmVoucherNumbering::TransactionTypeOf(QStringLiteral("DebitNote")),
                 QStringLiteral("Debit Note"));
        QCOMPARE(frmVoucherNumbering::TransactionTypeOf(QStringLiteral("Sale")),
                 QStringLiteral("Sale"));
        QCOMPARE(frmVoucherNumbering::TransactionTypeOf(QStringLiteral("anything")),
                 QStringLiteral("anything"));
    }

    void automaticOrdersByDateThenId()
    {
        // Vouchers 2 and 3 share the earliest date, so the lower ID goes first and they get 1 and
        // 2; voucher 1 is dated later and gets 3. numbers() lists by ID, hence 3, 1, 2. The old
        // numbers play no part in the order.
        addVoucher(1, "Purchase", "2024-04-03", 7);
        addVoucher(2, "Purchase", "2024-04-01", 9);
        addVoucher(3, "Purchase", "2024-04-01", 9);
        addVoucher(4, "Sale", "2024-04-01", 5);
        addLine(1, "Purchase", 7);
        addLine(1, "Purchase", 7);
        // Vouchers 2 and 3 both had number 9, so this line can get its new number 2 reliably only
        // through its voucher ID, not through the old number.
        addLine(3, "Purchase", 9);
        QCOMPARE(numbering::Renumber(folder->session().company(), QStringLiteral("Purchase"),
                                     QStringLiteral("Automatic")),
                 3);
        QCOMPARE(numbers("Purchase"), QList<qint64>({3, 1, 2}));
        QCOMPARE(numbers("Sale"), QList<qint64>({5}));
        QCOMPARE(lineNumbers(1), QList<qint64>({3, 3}));
        QCOMPARE(lineNumbers(3), QList<qint64>({2}));
    }

    void dailyRestartsEachDateWhateverTheShift()
    {
        // The first date holds vouchers 1, 2 and 4, which get 1, 2 and 3; the second holds 3 and
        // 5, which get 1 and 2. Evening and Morning share one count. Read by ID this gives 1, 2,
        // 1, 3, 2.
        addVoucher(1, "Receipt", "2024-04-01", 0, "Evening");
        addVoucher(2, "Receipt", "2024-04-01", 0, "Morning");
        addVoucher(3, "Receipt", "2024-04-02", 0);
        addVoucher(4, "Receipt", "2024-04-01", 0);
        addVoucher(5, "Receipt", "2024-04-02", 0);
        numbering::Renumber(folder->session().company(), QStringLiteral("Receipt"),
                            QStringLiteral("Daily"));
        QCOMPARE(numbers("Receipt"), QList<qint64>({1, 2, 1, 3, 2}));
    }

    void separateNumbersTwoSeries()
    {
        // InputTaxCredit of the sale type decides the series, so these rows must exist before the
        // renumbering. Vouchers 2 and 4 form the 'Y' series and 1 and 3 the 'N' series; each
        // series counts 1, 2 by date.
        folder->session().execute(
            QStringLiteral("INSERT INTO SaleType (SaleTypeID, InputTaxCredit) VALUES "
                           "(1, 'Y'), (2, 'N')"));
        addVoucher(1, "Sale", "2024-04-01", 50, {}, 2);
        addVoucher(2, "Sale", "2024-04-01", 51, {}, 1);
        addVoucher(3, "Sale", "2024-04-02", 52, {}, 2);
        addVoucher(4, "Sale", "2024-04-03", 53, {}, 1);
        addVoucher(5, "Sale", "2024-04-03", 54); // no sale type: keeps its number
        addLine(3, "Sale", 52);
        numbering::Renumber(folder->session().company(), QStringLiteral("Sale"),
                            QStringLiteral("Separate"));
        QCOMPARE(numbers("Sale"), QList<qint64>({1, 1, 2, 2, 54}));
        QCOMPARE(lineNumbers(3), QList<qint64>({2}));
    }

    void notRequiredClearsEntriesAndLines()
    {
        addVoucher(1, "Purchase Return", "2024-04-01", 4);
        addLine(1, "Purchase Return", 4);
        // Voucher 9 does not exist, so this line can be cleared only by its own transaction type;
        // going through the entries would miss it.
        addLine(9, "Purchase Return", 6); // a line of the type without its entry
        addVoucher(2, "Payment", "2024-04-01", 8);
        numbering::Renumber(folder->session().company(), QStringLiteral("PurchaseReturn"),
                            QStringLiteral("Not Required"));
        QCOMPARE(numbers("Purchase Return"), QList<qint64>({0}));
        QCOMPARE(lineNumbers(1), QList<qint64>({0}));
        QCOMPARE(lineNumbers(9), QList<qint64>({0}));
        QCOMPARE(numbers("Payment"), QList<qint64>({8}));
    }

    void paymentsHaveNoItemLinesTouched()
    {
        // The entry goes from 4 to 1 while its line stays at 4: for payments the renumbering must
        // leave the Transaction table alone.
        addVoucher(1, "Payment", "2024-04-01", 4);
        addLine(1, "Payment", 4);
        numbering::Renumber(folder->session().company(), QStringLiteral("Payment"),
                            QStringLiteral("Automatic"));
        QCOMPARE(numbers("Payment"), QList<qint64>({1}));
        QCOMPARE(lineNumbers(1), QList<qint64>({4}));
    }

    void onlyNumberingColumnsAreWritten()
    {
        // The type is used as a column name, which SQL cannot bind as a parameter. Put into an
        // UPDATE, this text would set Sale and Purchase at once, so anything but a known column
        // has to be refused, an empty name included.
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 numbering::WriteMode(folder->session().company(),
                                                      QStringLiteral("Sale = 'x', Purchase"),
                                                      QStringLiteral("Manual")));
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError,
            numbering::WriteMode(folder->session().company(), QString(), QStringLiteral("Manual")));
        // Automatic is what a fresh company holds for Sale, so reading it back shows that the
        // refused calls wrote nothing.
        QCOMPARE(numbering::ReadMode(folder->session().company(), QStringLiteral("Sale")),
                 QStringLiteral("Automatic"));
    }

    void nextNumber_data()
    {
        // An invalid QVariant in "next" means that no number is proposed, which is not the same as
        // proposing 0.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QVariant>("next");
        // The expected values follow from the rows that nextNumber() inserts. Over all dates the
        // highest Milk Sale number is 7, giving 8. On the asked date it is 3, giving 4, and in
        // that date's Morning shift it is 2, giving 3. Where nothing matches, counting starts at
        // 1.
        QTest::newRow("automatic over all dates")
            << "Automatic"
            << "Milk Sale" << QString() << QVariant(qint64(8));
        QTest::newRow("daily on the date") << "Daily"
                                           << "Milk Sale" << QString() << QVariant(qint64(4));
        QTest::newRow("daily on date and shift") << "Daily"
                                                 << "Milk Sale"
                                                 << "Morning" << QVariant(qint64(3));
        QTest::newRow("daily, shift without entries") << "Daily"
                                                      << "Milk Sale"
                                                      << "Night" << QVariant(qint64(1));
        QTest::newRow("type without entries") << "Automatic"
                                              << "Payment" << QString() << QVariant(qint64(1));
        QTest::newRow("manual proposes none") << "Manual"
                                              << "Milk Sale" << QString() << QVariant();
        QTest::newRow("not required proposes none") << "Not Required"
                                                    << "Milk Sale" << QString() << QVariant();
        QTest::newRow("separate proposes none") << "Separate"
                                                << "Milk Sale" << QString() << QVariant();
    }
    void nextNumber()
    {
        QFETCH(QString, mode);
        QFETCH(QString, type);
        QFETCH(QString, shift);
        QFETCH(QVariant, next);
        addVoucher(1, "Milk Sale", "2024-04-01", 7);
        addVoucher(2, "Milk Sale", "2024-04-02", 2, QStringLiteral("Morning"));
        addVoucher(3, "Milk Sale", "2024-04-02", 3, QStringLiteral("Evening"));
        // Another type with a high number on the same date and shift: if it were counted, the
        // proposals would become 21.
        addVoucher(4, "Milk Purchase", "2024-04-02", 20, QStringLiteral("Morning"));
        const QVariant got = numbering::NextVoucherNumber(folder->session().company(), mode, type,
                                                          QDate(2024, 4, 2), shift);
        // Validity is compared first because toLongLong() turns an invalid value into 0, which
        // would blur "no proposal" and the number 0.
        QCOMPARE(got.isValid(), next.isValid());
        if (next.isValid())
            QCOMPARE(got.toLongLong(), next.toLongLong());
    }

    // ---- the screen ----

    void screenOpensEmptyAndShowsTheChosenMode()
    {
        testsupport::ScriptedDesktop desktop;
        frmVoucherNumbering screen(folder->session());
        QVERIFY(txt(screen)->text().isEmpty());
        QVERIFY(!cbo(screen)->isEnabled());
        QVERIFY(button(screen, "cmdOK")->isEnabled());
        QCOMPARE(list(screen)->count(), 12);
        QCOMPARE(list(screen)->item(11)->text(), QStringLiteral("TDSChallan"));

        // Choosing a type shows its stored mode and disables OK, which was enabled when the screen
        // opened. The mode can be edited only after Change, and the combo box then starts from the
        // stored mode.
        choose(screen, QStringLiteral("Payment"));
        QCOMPARE(txt(screen)->text(), QStringLiteral("Automatic"));
        QVERIFY(!button(screen, "cmdOK")->isEnabled());
        QTest::mouseClick(button(screen, "cmdChange"), Qt::LeftButton);
        QVERIFY(cbo(screen)->isEnabled());
        QCOMPARE(cbo(screen)->currentText(), QStringLiteral("Automatic"));
        QVERIFY(desktop.boxes().isEmpty());
    }

    void okBeforeAnyChangeDoesNothing()
    {
        testsupport::ScriptedDesktop desktop;
        frmVoucherNumbering screen(folder->session());
        // OK is enabled although no type is chosen yet, so the handler has to cope with an empty
        // selection without raising a box.
        QTest::mouseClick(button(screen, "cmdOK"), Qt::LeftButton);
        QVERIFY(desktop.boxes().isEmpty());
    }

    void questionThenRenumberAndWrite()
    {
        addVoucher(1, "Purchase Return", "2024-04-02", 8);
        addVoucher(2, "Purchase Return", "2024-04-01", 8);
        testsupport::ScriptedDesktop desktop;
        // The script follows the order of the boxes: the question, then the notice about the
        // records, then the one about the mode.
        desktop.answer(MsgAnswer::Yes);
        desktop.expectBox();
        desktop.expectBox();
        frmVoucherNumbering screen(folder->session());
        change(screen, QStringLiteral("PurchaseReturn"), QStringLiteral("Daily"));

        const auto boxes = desktop.boxes();
        QCOMPARE(boxes.size(), 3);
        // The question shows the column name PurchaseReturn in this mode; for Not Required it
        // shows the spaced form instead.
        QCOMPARE(boxes[0].text, QStringLiteral("This action will disturb your existing voucher "
                                               "numbering. \rVoucher Type:  PurchaseReturn\r"
                                               "Present Voucher Numbering: Automatic\r"
                                               "Desired Voucher Numbering:  Daily\r"
                                               "The changes applied will be irreversible\r"
                                               "Do you wish to continue"));
        QCOMPARE(boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(boxes[0].title, QString());
        QCOMPARE(boxes[1].text, QStringLiteral("Records Updated"));
        QCOMPARE(boxes[1].title, platform::desktop::programTitle());
        QCOMPARE(boxes[2].text, QStringLiteral("Voucher Numbering Changed Successfully"));
        QCOMPARE(boxes[2].icon, MsgIcon::Information);
        // The vouchers lie on different dates, so under Daily both become 1. Automatic would have
        // given 2 and 1, which tells the two modes apart.
        QCOMPARE(numbers("Purchase Return"), QList<qint64>({1, 1}));
        QCOMPARE(numbering::ReadMode(folder->session().company(), QStringLiteral("PurchaseReturn")),
                 QStringLiteral("Daily"));
        QCOMPARE(txt(screen)->text(), QStringLiteral("Automatic")); // the former mode stays shown
    }

    void notRequiredNamesTheEntryType()
    {
        testsupport::ScriptedDesktop desktop;
        // One question and two notices are scripted, as with Daily, but here the notice about the
        // records has the information icon and no title.
        desktop.answer(MsgAnswer::Yes);
        desktop.expectBox();
        desktop.expectBox();
        frmVoucherNumbering screen(folder->session());
        change(screen, QStringLiteral("PurchaseReturn"), QStringLiteral("Not Required"));
        QVERIFY(
            desktop.boxes()[0].text.contains(QStringLiteral("\rVoucher Type:  Purchase Return\r")));
        QCOMPARE(desktop.boxes()[1].icon, MsgIcon::Information);
        QCOMPARE(desktop.boxes()[1].title, QString());
    }

    void noKeepsNumbersButWritesTheMode()
    {
        addVoucher(1, "Payment", "2024-04-01", 8);
        testsupport::ScriptedDesktop desktop;
        desktop.answer(MsgAnswer::No);
        desktop.expectBox();
        frmVoucherNumbering screen(folder->session());
        // Payment is first stored as Daily because a fresh company already has Automatic;
        // otherwise reading Automatic back would not prove a write. Answering No skips only the
        // renumbering, so voucher 1 keeps its 8.
        change(screen, QStringLiteral("Payment"), QStringLiteral("Automatic"),
               QStringLiteral("Daily"));
        QCOMPARE(desktop.boxTexts().last(),
                 QStringLiteral("Voucher Numbering Changed Successfully"));
        QCOMPARE(numbers("Payment"), QList<qint64>({8}));
        QCOMPARE(numbering::ReadMode(folder->session().company(), QStringLiteral("Payment")),
                 QStringLiteral("Automatic"));
    }

    void manualAsksNothing()
    {
        testsupport::ScriptedDesktop desktop;
        // A single notice and no answer are scripted, since Manual renumbers nothing and so has
        // nothing to confirm.
        desktop.expectBox();
        frmVoucherNumbering screen(folder->session());
        change(screen, QStringLiteral("Sale"), QStringLiteral("Manual"));
        QCOMPARE(desktop.boxTexts(),
                 QStringList({QStringLiteral("Voucher Numbering Changed Successfully")}));
        QCOMPARE(numbering::ReadMode(folder->session().company(), QStringLiteral("Sale")),
                 QStringLiteral("Manual"));
        // MilkPurchase still has its own mode, so the write touched just the column of the chosen
        // type.
        QCOMPARE(numbering::ReadMode(folder->session().company(), QStringLiteral("MilkPurchase")),
                 QStringLiteral("Daily"));
    }

    void separateRefusedOutsideSales()
    {
        testsupport::ScriptedDesktop desktop;
        // The refusal comes in place of the question, so no answer is scripted. The stored mode
        // stays Automatic while the combo box keeps the refused choice.
        desktop.expectBox();
        frmVoucherNumbering screen(folder->session());
        change(screen, QStringLiteral("PurchaseReturn"), QStringLiteral("Separate"));
        QCOMPARE(desktop.boxTexts(),
                 QStringList({QStringLiteral(
                     "Seperate Invoice Series are not available in PurchaseReturn")}));
        QCOMPARE(desktop.boxes().first().title, platform::desktop::programTitle());
        QCOMPARE(numbering::ReadMode(folder->session().company(), QStringLiteral("PurchaseReturn")),
                 QStringLiteral("Automatic"));
        QCOMPARE(cbo(screen)->currentText(), QStringLiteral("Separate"));
    }

    void failedWriteLeavesEveryNumber()
    {
        addVoucher(1, "Purchase", "2024-04-02", 8);
        addVoucher(2, "Purchase", "2024-04-01", 9);
        testsupport::ScriptedDesktop desktop;
        frmVoucherNumbering screen(folder->session());
        // change() cannot be used here: it chooses the type itself, and the mode has to be read
        // while the row still exists.
        choose(screen, QStringLiteral("Purchase"));
        // The row disappears after the mode was shown: the write must fail.
        folder->session().execute(QStringLiteral("DELETE FROM VoucherNumbering"));
        desktop.answer(MsgAnswer::Yes);
        desktop.expectBox();
        QTest::mouseClick(button(screen, "cmdChange"), Qt::LeftButton);
        cbo(screen)->setCurrentText(QStringLiteral("Daily"));
        QTest::mouseClick(button(screen, "cmdOK"), Qt::LeftButton);

        QCOMPARE(desktop.boxes().size(), 2);
        QVERIFY(
            desktop.boxes()[1].text.startsWith(QStringLiteral("Information Message No. : 3021")));
        // A renumbering under Daily would have left 1 and 1. The old 8 and 9 show that the new
        // numbers and the mode are kept or dropped together.
        QCOMPARE(numbers("Purchase"), QList<qint64>({8, 9}));
    }

    void nullModeShowsTheErrorAndKeepsTheBox()
    {
        testsupport::ScriptedDesktop desktop;
        frmVoucherNumbering screen(folder->session());
        // Puts Automatic into the text box first, so that the check at the end can tell a kept
        // text from a cleared one.
        choose(screen, QStringLiteral("Sale"));
        folder->session().execute(QStringLiteral("UPDATE VoucherNumbering SET Receipt = NULL"));
        desktop.expectBox();
        choose(screen, QStringLiteral("Receipt"));
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(txt(screen)->text(), QStringLiteral("Automatic"));
    }

    void enterMovesOnAndEscCloses()
    {
        testsupport::ScriptedDesktop desktop;
        frmVoucherNumbering screen(folder->session());
        screen.show();
        // Keyboard focus needs a window that is really on screen, so the keys wait until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        list(screen)->setFocus();
        QTest::keyClick(list(screen), Qt::Key_Return);
        QVERIFY(!list(screen)->hasFocus());
        // Return has moved the focus on, so Escape goes to whichever widget holds it now; closing
        // must not depend on the list having focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

private:
    // Dates are passed as ISO text, year first, which sorts in date order even as plain text.
    // Leaving out saleType passes an invalid QVariant, which stands for an entry without a sale
    // type.
    void addVoucher(qint64 id, const char *type, const char *date, qint64 vchNo,
                    const QString &shift = {}, const QVariant &saleType = {})
    {
        folder->session().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, VchNo, "
                           "Shift, SaleTypeID) VALUES (?, ?, ?, ?, ?, ?)"),
            {id, QLatin1String(type), QLatin1String(date), vchNo, shift, saleType});
    }
    // The voucher ID need not belong to an existing entry. Transaction is an SQL keyword, so the
    // table name has to stay in quotes.
    void addLine(qint64 voucherId, const char *type, qint64 vchNo)
    {
        folder->session().execute(
            QStringLiteral(
                "INSERT INTO \"Transaction\" (VoucherID, TransactionType, VchNo) VALUES (?, ?, ?)"),
            {voucherId, QLatin1String(type), vchNo});
    }
    // Ordered by voucher ID, so a position in the list tells which voucher it is, whatever number
    // that voucher received.
    QList<qint64> numbers(const char *type)
    {
        QList<qint64> result;
        const auto rs = folder->session().openRecordset(
            QStringLiteral(
                "SELECT VchNo FROM Voucher WHERE TransactionType = ? ORDER BY VoucherID"),
            {QLatin1String(type)});
        for (const auto &row : rs.rows())
            result << row.at(0).toLongLong();
        return result;
    }
    // rowid returns the lines in the order in which addLine() inserted them.
    QList<qint64> lineNumbers(qint64 voucherId)
    {
        QList<qint64> result;
        const auto rs = folder->session().openRecordset(
            QStringLiteral("SELECT VchNo FROM \"Transaction\" WHERE VoucherID = ? ORDER BY rowid"),
            {voucherId});
        for (const auto &row : rs.rows())
            result << row.at(0).toLongLong();
        return result;
    }
    // This and the next three helpers find widgets by object name. findChild() returns null for an
    // unknown name and the callers do not check, so renaming a widget on the form means changing
    // the name here too.
    static QListWidget *list(QWidget &s)
    {
        return s.findChild<QListWidget *>(QStringLiteral("lstVoucherType"));
    }
    static QLineEdit *txt(QWidget &s)
    {
        return s.findChild<QLineEdit *>(QStringLiteral("txtVoucherNumbering"));
    }
    static QComboBox *cbo(QWidget &s)
    {
        return s.findChild<QComboBox *>(QStringLiteral("cboVoucherNumbering"));
    }
    static QPushButton *button(QWidget &s, const char *name)
    {
        return s.findChild<QPushButton *>(QLatin1String(name));
    }
    static void choose(QWidget &s, const QString &type)
    {
        QListWidget *l = list(s);
        QListWidgetItem *item = l->findItems(type, Qt::MatchExactly).value(0);
        // QVERIFY returns from this helper alone: the test is marked as failed, but the caller
        // carries on with the former selection.
        QVERIFY(item);
        l->setCurrentItem(item);
        // setCurrentItem() does not emit itemClicked, so the signal is sent by hand to act like a
        // user's click.
        emit l->itemClicked(item);
    }
    // Chooses the type, presses Change, sets the mode and presses OK.
    void change(QWidget &s, const QString &type, const QString &mode, const QString &stored = {})
    {
        // "stored" sets the Payment column whatever type is passed, so it is of use only with
        // Payment. It must be written before choose(), which makes the screen read the mode.
        if (!stored.isEmpty())
            folder->session().execute(QStringLiteral("UPDATE VoucherNumbering SET Payment = ?"),
                                      {stored});
        choose(s, type);
        // Change has to come before OK, because choosing a type disables OK and a click on a
        // disabled button has no effect.
        QTest::mouseClick(button(s, "cmdChange"), Qt::LeftButton);
        cbo(s)->setCurrentText(mode);
        QTest::mouseClick(button(s, "cmdOK"), Qt::LeftButton);
    }

    // Lives for one test. The screens are local to the test functions and are therefore destroyed
    // before cleanup() releases the session they were given.
    std::unique_ptr<testsupport::ProgramFolder> folder;
};

ORVANTA_TEST(TestNumbering)
#include "tst_numbering.moc"
