/*
 * Drives the sale and the purchase form through key presses, focus moves and button clicks, then
 * checks the outcome both on the widgets and with plain SQL on the company database. init()
 * prepares a desk with two parties and two items before a test or data row runs, and cleanup()
 * takes it down again. The usual path is open(), typeEntry(), save(); replies to message boxes are
 * arranged beforehand, because the boxes come up inside the click or key press. Some tests also
 * call the stock functions directly, to store an entry before the form opens or to act as a second
 * window.
 */
#include "stockfixture.h"

#include "data/dbmodule.h"
#include "data/reports.h"
#include "data/screennames.h"
#include "platform/db/dberror.h"
#include "platform/report/report.h"
#include "stock/itementry.h"
#include "stock/itementryform.h"
#include "stock/itemslip.h"
#include "stock/itemsms.h"
#include "support/companydesk.h"
#include "support/golden.h"
#include "support/httptestserver.h"
#include "support/testmain.h"
#include "ui/requests.h"
#include "ui/screens.h"
#include "ui/showreport.h"
#include "viewer/reportcontrol.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using platform::MsgAnswer;
using stock::ItemKind;

// QtTest holds data columns by metatype, so addColumn<ItemKind>() and QFETCH rely on this
// declaration. It has to stand at global scope and before the first use.
Q_DECLARE_METATYPE(stock::ItemKind)

namespace {

// The ids are repeated as plain numbers in the INSERT of init(), so the two places change
// together. An id is not the code a clerk types: Ramesh is account 31 in the SQL checks and 101 in
// the party box.
constexpr qint64 Ramesh = 31; // code 101, owes 100 at the opening
constexpr qint64 Sita = 32;   // code 102, is owed 50
// With the two items of init(), Feed stands at row 0 of the item box and Salt at row 1;
// typeEntry() takes that row, not this id.
constexpr qint64 Feed = 1, Salt = 2;

} // namespace

// The item sale and purchase screens, both from one table of cases, driven
// by the keyboard through the real service: the figures, the numbering,
// the save with its rows, balance and stock, a save that fails under
// another program's lock, the update and the delete of the entry shown,
// the SMS to a test gateway and the two prints laid out on their designs.
class TestItemEntry : public QObject
{
    Q_OBJECT

private:
    // The form is built on this desk's session, so the desk has to outlive it; cleanup() keeps
    // that order.
    testsupport::CompanyDesk m_desk;
    // Turns null when the form is deleted, so cleanup() after a test that opened no screen deletes
    // a null pointer, which does nothing.
    QPointer<stock::ItemEntryForm> m_screen;
    // Filled by the opener that init() registers, one snapshot for a report that would have been
    // shown. The test object is shared by the test functions, so init() empties the list.
    QList<data::ReportSnapshot> m_viewers;
    // A fixed day keeps numbering and day lists independent of the date on which the tests run.
    const QDate m_day = QDate(2024, 5, 1);

    const platform::Database &db() const { return m_desk.db(); }

    // Shows the form of the given kind, then puts it on m_day and the first shift, Morning. The
    // day and shift decide which entries LV1 lists and which number a new entry is offered under
    // daily numbering.
    void open(ItemKind kind)
    {
        if (kind == ItemKind::Sale)
            m_screen = new stock::frmSale1(m_desk.session());
        else
            m_screen = new stock::frmPurchase(m_desk.session());
        // QVERIFY returns from the function it stands in. Inside the lambda a failure is recorded
        // and ends just the lambda, so the date and shift below are still set.
        [&] { QVERIFY(testsupport::showActive(m_screen)); }();
        control<QDateEdit>("dtpDate")->setDate(m_day);
        control<QComboBox>("cboShift")->setCurrentIndex(0);
    }
    // Both the object name and the widget type have to match, since findChild() gives null
    // otherwise and the callers use the pointer without a check. Without a template argument it
    // looks for a QLineEdit.
    template <class T = QLineEdit> T *control(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }
    QString text(const char *name) const { return control(name)->text(); }
    QString label(const char *name) const { return control<QLabel>(name)->text(); }
    void focus(const char *name) const { control<QWidget>(name)->setFocus(Qt::TabFocusReason); }
    // Keys go to whatever widget has the focus, not to a named one, so the typing tests also prove
    // the form's Enter order. This needs an active window with a focus widget.
    void keys(const QString &typed) const { QTest::keyClicks(QApplication::focusWidget(), typed); }
    void enter() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Types an entry from the number box on: code, the item from its open
    // list, remarks, quantity and rate (the item's price unless given).
    void typeEntry(const QString &code, int itemRow, const QString &qty,
                   const QString &rate = QString())
    {
        // Window activation is asynchronous on many platforms, and without it no widget would
        // receive the keys; hence the retrying check before the first focus move.
        m_screen->activateWindow();
        QTRY_VERIFY(m_screen->isActiveWindow());
        focus("txtVchNo");
        enter();
        QCOMPARE(focused(), QStringLiteral("txtPartyCode"));
        keys(code);
        enter();
        // The item box takes the focus with its list open.
        auto *items = control<QComboBox>("cboItemName");
        // From here the keys go to the list view itself, because the open list takes the input in
        // place of the box. Choosing the row and pressing Return there moves the focus on to the
        // remarks.
        QTRY_VERIFY(items->view()->isVisible());
        items->view()->setCurrentIndex(items->model()->index(itemRow, 0));
        QTest::keyClick(items->view(), Qt::Key_Return);
        QTRY_COMPARE(focused(), QStringLiteral("cboShortNarration"));
        keys(QStringLiteral("for cow"));
        enter();
        keys(qty);
        enter();
        // The test is for a null string, not an empty one. The default QString() leaves the item's
        // price standing, while an empty literal would clear the box and type nothing.
        if (!rate.isNull()) {
            control("txtPrice")->clear();
            keys(rate);
        }
        // Leaves the price box. The helper ends on the amount with nothing saved yet, so a test
        // can still change fields or arrange boxes before the save.
        enter();
        QCOMPARE(focused(), QStringLiteral("txtSubtotal"));
    }
    // The table name is quoted because Transaction is an SQL keyword, and joined into the text
    // because a name cannot be bound as a parameter.
    qint64 count(const char *table) const
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"") + QLatin1String(table) +
                    QLatin1Char('"'))
            .toLongLong();
    }
    // Works out the balance from the tables without the program's own code: opening plus debits
    // minus credits, positive when the party owes. Ramesh opens at 100, so a sale of 300 gives 400
    // and a purchase of 300 gives -200. SUM over no rows is NULL, which COALESCE turns into 0.
    double balance(qint64 accountId) const
    {
        return db()
            .scalar(QStringLiteral(
                        "SELECT COALESCE((SELECT OPBal FROM Account WHERE AccountID = ?1), 0) + "
                        "COALESCE((SELECT SUM(CASE DC WHEN 'D' THEN Amount ELSE -Amount END) "
                        "FROM Tran WHERE AccountID = ?1), 0)"),
                    {accountId})
            .toDouble();
    }
    // Opening stock plus purchased and minus other quantities, again straight from the tables.
    // Salt is stored without an opening stock, so COALESCE counts it from 0 and a sale of 4 leaves
    // -4.
    double stockOf(qint64 itemId) const
    {
        return db()
            .scalar(QStringLiteral(
                        "SELECT COALESCE((SELECT OpStock FROM Items WHERE ItemID = ?1), 0) + "
                        "COALESCE((SELECT SUM(CASE TransactionType WHEN 'Purchase' THEN Qty "
                        "ELSE -Qty END) FROM \"Transaction\" WHERE ItemID = ?1), 0)"),
                    {itemId})
            .toDouble();
    }
    int listed() const { return control<QTreeView>("LV1")->model()->rowCount(); }
    void save()
    {
        // Arranged before the click, since the message appears while the click is being handled.
        // Tests that expect a refusal or an error click the button themselves instead of calling
        // this.
        m_desk.desktop().expectBox(); // the saved message
        control<QPushButton>("cmdSave")->click();
    }
    // Builds an entry for the stock functions, bypassing the form. It is always Cattle Feed at
    // 150, so a quantity of 2.5 gives the amount 375. An account other than Ramesh gets Sita's
    // code and name.
    stock::ItemEntry entryFor(qint64 accountId, const QString &qty,
                              const QString &shift = QStringLiteral("Morning")) const
    {
        stock::ItemEntry e;
        e.date = m_day;
        e.shift = shift;
        e.accountId = accountId;
        e.partyCode = accountId == Ramesh ? QStringLiteral("101") : QStringLiteral("102");
        e.accountName =
            accountId == Ramesh ? QStringLiteral("Ramesh Patil") : QStringLiteral("Sita & Sons");
        e.itemId = Feed;
        e.itemName = QStringLiteral("Cattle Feed");
        e.qty = qty;
        e.price = QStringLiteral("150");
        e.amount = QString::number(qty.toDouble() * 150);
        e.remarks = QStringLiteral("for cow");
        // The two parties carry different numbers, so both can be stored in the same day and shift
        // without one being renumbered. Tests about numbers overwrite this.
        e.vchNo = accountId == Ramesh ? QStringLiteral("12") : QStringLiteral("11");
        return e;
    }
    // The check sits in a lambda because QVERIFY contains a plain return, which would not compile
    // in a function that returns a reference.
    const platform::Database &printTable() const
    {
        [] { QVERIFY(dbModule::OpenCompanyListDb()); }();
        return dbModule::CompanyListDatabase();
    }
    // QFile::copy() does not overwrite, so a design can be put into a desk's folder once. The
    // company folder then holds its own copy and the source file stays untouched.
    void putDesign(const QString &name) const
    {
        QVERIFY(QFile::copy(QStringLiteral(ORVANTA_SOURCE_DIR "/reports/") + name,
                            m_desk.folder().filePath(name)));
    }

private slots:
    // QtTest calls this before a test function and again for a further data row, so rows do not
    // see one another's entries and ids start from the same state.
    void init()
    {
        QVERIFY(m_desk.start());
        m_desk.session().signIn({1, QStringLiteral("clerk"), QStringLiteral("CLERK")}, 1);
        // The parties differ where tests need it: Ramesh has a mobile and a debit opening, Sita
        // has an empty mobile, a credit opening and no address.
        db().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, PartyCode, AccountName, PrintName, Mobile, OPBal, "
            "Address, City) VALUES (31, 101, 'Ramesh Patil', 'Ramesh', '9800000001', 100, "
            "'Near Well', 'Rampur'), (32, 102, 'Sita & Sons', 'Sita', '', -50, NULL, NULL)"));
        stockfixture::addItem(db(), Feed, QStringLiteral("Cattle Feed"), 40, 150);
        stockfixture::addItem(db(), Salt, QStringLiteral("Mineral Salt"), QVariant(), 12.5);
        // Daily numbering for both kinds is the starting point; the tests on other modes change it
        // before they open the form.
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET Sale = 'Daily', "
                                    "Purchase = 'Daily'"));
        // Existing rows go first, so that the company inserted below is the sole one.
        db().execute(QStringLiteral("DELETE FROM Company"));
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, City, phone, "
                                    "DealsIn) VALUES ('Shree Dairy', 'Main Road', 'Rampur', "
                                    "'0121-2345', 'Milk & Feed')"));
        m_viewers.clear();
        // Stands in for the report viewer: it keeps the snapshot and returns a null widget, so no
        // window opens. std::get throws if a request for this screen carries something else.
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &request) {
                                    m_viewers << std::get<data::ReportSnapshot>(request.subject);
                                    return static_cast<QWidget *>(nullptr);
                                });
    }
    void cleanup()
    {
        // The form goes before the desk whose session it uses. QtTest runs this after a failed
        // test as well, so a screen left open by an early return is removed here.
        delete m_screen;
        screens::clearForTests();
        m_desk.finish();
    }

    void arithmetic_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("item");
        QTest::addColumn<QString>("computed"); // "-": the box stays
        QTest::addColumn<QString>("rateBack"); // "-": the rate stays
        // 3 x 33.33 = 99.99, and back 100 / 3 = 33.333..., shown as 33.33. The two directions need
        // not agree.
        QTest::newRow("3 x 33.33") << "3"
                                   << "33.33"
                                   << "100" << Feed << "99.99"
                                   << "33.33";
        // Both values lie exactly between two hundredths: 0.125 goes down to 0.12 and 0.375 up to
        // 0.38, since the even digit wins. Rounding halves upward would give 0.13 for the first.
        QTest::newRow("half to even") << "1"
                                      << "0.125"
                                      << "0.375" << Feed << "0.12"
                                      << "0.38";
        // The result carries no padding zeros: 12.5, not 12.50, and 5, not 5.00.
        QTest::newRow("plain text") << "2.5"
                                    << "5"
                                    << "12.5" << Feed << "12.5"
                                    << "5";
        // A number is read up to the second point, so 1.2.3 counts as 1.2: 1.2 x 10 = 12, and 12 /
        // 1.2 = 10.
        QTest::newRow("two points") << "1.2.3"
                                    << "10"
                                    << "12" << Feed << "12"
                                    << "10";
        // Item id 0 means that no item is chosen, and then neither direction computes.
        QTest::newRow("no item") << "3"
                                 << "33.33"
                                 << "100" << qint64(0) << "-"
                                 << "-";
        // A zero rate gives no amount, so the amount box keeps what it has, yet a typed amount
        // still replaces the zero: 100 / 3 = 33.33.
        QTest::newRow("rate 0") << "3"
                                << "0"
                                << "100" << Feed << "-"
                                << "33.33";
        // An empty rate differs from a rate of 0: here a typed amount does not fill in the rate
        // either.
        QTest::newRow("empty rate") << "3"
                                    << ""
                                    << "100" << Feed << "-"
                                    << "-";
        // With no quantity there is nothing to divide by, so the rate stays as it is.
        QTest::newRow("qty 0") << "0"
                               << "5"
                               << "100" << Feed << "-"
                               << "-";
    }
    // Quantity x rate gives the amount; an amount typed gives the rate back.
    void arithmetic()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(qint64, item);
        QFETCH(QString, computed);
        QFETCH(QString, rateBack);
        // Both functions return an empty optional when the box should be left alone. The dash
        // stands for that in the table and cannot be mistaken for a computed figure.
        QCOMPARE(stock::ComputeAmount(qty, rate, item).value_or(QStringLiteral("-")), computed);
        QCOMPARE(stock::RateFromAmount(qty, rate, amount, item).value_or(QStringLiteral("-")),
                 rateBack);
    }

    // Shared by the tests that run once for each kind; their own _data slots just forward here. A
    // test fetches the columns it needs and ignores the others.
    void kinds_data()
    {
        QTest::addColumn<ItemKind>("kind");
        QTest::addColumn<QString>("side");
        QTest::addColumn<double>("signOfAmount");
        QTest::addColumn<double>("signOfQty");
        QTest::addColumn<QString>("saved");
        // A sale debits the party and takes from stock: the balance rises with the amount and the
        // stock falls with the quantity. A purchase has both signs the other way round.
        QTest::newRow("sale") << ItemKind::Sale << QStringLiteral("D") << 1.0 << -1.0
                              << QStringLiteral("Sale Transaction Saved");
        QTest::newRow("purchase") << ItemKind::Purchase << QStringLiteral("C") << -1.0 << 1.0
                                  << QStringLiteral("Purchase Transaction Saved");
    }

    // Enter through the entry: the lookup with the balance, the item's
    // price, the amount; the save writes one row in each table under one
    // id with the entry's own totals; the screen keeps date, shift and
    // item and numbers the next entry. Opened again from the day list and
    // changed, it still has one row in each table; deleted there while it
    // is shown, the screen holds a new entry. Balances and stock are their
    // openings plus the stored lines throughout.
    void saveUpdateDelete_data() { kinds_data(); }
    // One entry goes through its whole life here, and the later stages depend on the earlier ones:
    // the first save leaves voucher 1, the update works on that row, and the delete must return
    // the figures to their openings.
    void saveUpdateDelete()
    {
        QFETCH(ItemKind, kind);
        QFETCH(QString, side);
        QFETCH(double, signOfAmount);
        QFETCH(double, signOfQty);
        QFETCH(QString, saved);
        open(kind);
        typeEntry(QStringLiteral("101"), 0, QStringLiteral("2"));
        QCOMPARE(text("txtVchNo"), QStringLiteral("1"));
        QCOMPARE(label("lblFarmerName"), QStringLiteral("Ramesh Patil"));
        QCOMPARE(label("lblBalance"), QStringLiteral("Bal. = Rs. 100.00 Dr."));
        QCOMPARE(text("txtPrice"), QStringLiteral("150"));
        QCOMPARE(text("txtSubtotal"), QStringLiteral("300"));
        save();
        QCOMPARE(m_desk.desktop().boxTexts().last(), saved);
        QCOMPARE(count("Voucher"), 1);
        QCOMPARE(count("Transaction"), 1);
        QCOMPARE(count("Tran"), 1);
        // The amount is compared in the form SQLite gives a real number as text, 300.0, so the
        // check also notices a change of the stored type.
        QCOMPARE(db().scalar(QStringLiteral("SELECT DC || '|' || Amount || '|' || PartyCode "
                                            "FROM Tran WHERE VoucherID = 1"))
                     .toString(),
                 side + QStringLiteral("|300.0|101"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT TotalQty || '|' || ItemsAmount || '|' || "
                                            "TotalAmount || '|' || Shift || '|' || LongNarration "
                                            "FROM Voucher"))
                     .toString(),
                 QStringLiteral("2|300.0|300.0|Morning|for cow"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT ItemID || '|' || ItemName || '|' || Qty "
                                            "FROM \"Transaction\""))
                     .toString(),
                 QStringLiteral("1|Cattle Feed|2.0"));
        // For a sale 100 + 300 = 400 with stock 40 - 2 = 38; for a purchase 100 - 300 = -200 with
        // stock 42.
        QCOMPARE(balance(Ramesh), 100 + signOfAmount * 300);
        QCOMPARE(stockOf(Feed), 40 + signOfQty * 2);
        // Ready for the next entry of the day and shift.
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), m_day);
        // Date, shift and item stay for the next entry while party and quantity are emptied. Under
        // daily numbering the entry just stored as 1 makes the next number 2.
        QCOMPARE(control<QComboBox>("cboShift")->currentIndex(), 0);
        QCOMPARE(control<QComboBox>("cboItemName")->currentText(), QStringLiteral("Cattle Feed"));
        QCOMPARE(text("txtPartyCode"), QString());
        QCOMPARE(text("txtQty"), QString());
        QCOMPARE(text("txtVchNo"), QStringLiteral("2"));
        QCOMPARE(listed(), 1);
        QCOMPARE(text("txtTotalQty"), QStringLiteral("2.00"));
        QCOMPARE(text("txtTotalAmount"), QStringLiteral("300.00"));
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));

        // Opened from the list and changed.
        auto *list = control<QTreeView>("LV1");
        // Enter on a row of the day list loads that entry; the button text changing from Save to
        // Update is how the test sees that a stored entry is shown.
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 1));
        enter();
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
        QCOMPARE(focused(), QStringLiteral("dtpDate"));
        QCOMPARE(text("txtPartyCode"), QStringLiteral("101"));
        QCOMPARE(text("txtQty"), QStringLiteral("2"));
        // The same amount read 300 while it was being typed; loaded from the stored row it has two
        // decimals.
        QCOMPARE(text("txtSubtotal"), QStringLiteral("300.00"));
        // setText() moves no focus and sends no textEdited signal, so the amount is set along with
        // the quantity: 3 x 150 = 450.
        control("txtQty")->setText(QStringLiteral("3"));
        control("txtSubtotal")->setText(QStringLiteral("450"));
        save();
        QCOMPARE(count("Voucher"), 1);
        QCOMPARE(count("Transaction"), 1);
        QCOMPARE(count("Tran"), 1);
        // The update keeps the voucher id, so the ledger line still hangs on voucher 1 and is not
        // a second one beside it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT VoucherID FROM Tran")).toLongLong(), 1);
        QCOMPARE(balance(Ramesh), 100 + signOfAmount * 450);
        QCOMPARE(stockOf(Feed), 40 + signOfQty * 3);

        // Shown again and deleted from the list.
        list->setFocus();
        // The update left the screen on a new entry, so the entry is opened again to have the
        // deleted entry be the one on show.
        list->setCurrentIndex(list->model()->index(0, 1));
        enter();
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
        list->setFocus();
        // Deleting raises two boxes, first the question and then the message. Both are arranged
        // before the key press, and the question is therefore found second from the end.
        m_desk.desktop().answer(MsgAnswer::Yes);
        m_desk.desktop().expectBox();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(m_desk.desktop().boxes().at(m_desk.desktop().boxes().size() - 2).title,
                 QStringLiteral("Confirm Delete"));
        QCOMPARE(m_desk.desktop().boxTexts().last(),
                 QStringLiteral("Entry has been deleted successfully"));
        // Counts cannot be negative, so a sum of 0 means that the three tables are empty together.
        QCOMPARE(count("Voucher") + count("Transaction") + count("Tran"), 0);
        // The delete leaves one row in RawMaterial. entryGoneMeanwhileIsNotToldDeleted() uses the
        // same count to show that a delete which found nothing adds no further row.
        QCOMPARE(count("RawMaterial"), 1);
        QCOMPARE(listed(), 0);
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(text("txtPartyCode"), QString());
        QCOMPARE(balance(Ramesh), 100.0);
        QCOMPARE(stockOf(Feed), 40.0);
    }

    // An entry of the list deleted meanwhile by another window: the
    // question, then no word of a delete, and the list drops it.
    void entryGoneMeanwhileIsNotToldDeleted_data() { kinds_data(); }
    void entryGoneMeanwhileIsNotToldDeleted()
    {
        QFETCH(ItemKind, kind);
        // The last argument 0 stores a new entry, and the result carries its id. It is stored
        // before the form opens, so that it appears in the day list.
        const qint64 id =
            stock::SaveItemEntry(db(), kind, entryFor(Ramesh, QStringLiteral("2")), 0).voucherId;
        open(kind);
        auto *list = control<QTreeView>("LV1");
        focus("dtpDate");
        list->setFocus();
        QCOMPARE(listed(), 1);
        // Removes the entry behind the form's back. The list is not told, so its row is still
        // there to be selected and deleted.
        QVERIFY(stock::DeleteItemEntry(db(), kind, id));
        list->setCurrentIndex(list->model()->index(0, 1));
        m_desk.desktop().answer(MsgAnswer::Yes);
        QTest::keyClick(list, Qt::Key_Delete);
        // Exactly one box, the question: a success message here would claim a delete that another
        // window had made.
        QCOMPARE(m_desk.desktop().boxes().size(), 1);
        QCOMPARE(m_desk.desktop().boxes().first().title, QStringLiteral("Confirm Delete"));
        QCOMPARE(listed(), 0);
        // This row comes from the direct delete above; the attempt from the form added none.
        QCOMPARE(count("RawMaterial"), 1);
    }

    // Another program holding the write lock: the error box, nothing
    // written, no "Saved", everything typed still there; the next press
    // saves it once.
    void failedSaveKeepsTheEntry_data() { kinds_data(); }
    void failedSaveKeepsTheEntry()
    {
        QFETCH(ItemKind, kind);
        open(kind);
        // Row 1 is Mineral Salt at 12.5, so 4 of it make the amount 50 that has to survive the
        // failed save.
        typeEntry(QStringLiteral("102"), 1, QStringLiteral("4"));
        // A second connection to the same file plays the other program. BEGIN IMMEDIATE takes
        // SQLite's write lock at once, without waiting for a first write.
        platform::Database other = platform::Database::open(m_desk.folder().companyFile());
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        // The lock is released further down in this same thread, so waiting longer could not help;
        // a short timeout lets the save give up quickly.
        m_desk.session().company().setBusyTimeout(20);
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QVERIFY(m_desk.desktop().boxTexts().last().startsWith(
            QStringLiteral("Information Message No. : 3260")));
        QCOMPARE(count("Voucher"), 0);
        QCOMPARE(text("txtPartyCode"), QStringLiteral("102"));
        QCOMPARE(text("txtSubtotal"), QStringLiteral("50"));
        QCOMPARE(label("lblFarmerName"), QStringLiteral("Sita & Sons"));
        // The lock has to go before the second press, which then succeeds with the fields as they
        // were typed.
        other.execute(QStringLiteral("ROLLBACK"));
        other.close();
        save();
        QCOMPARE(count("Voucher"), 1);
        QCOMPARE(count("Tran"), 1);
        // Salt has no opening stock, so one save of 4 gives -4 or 4; a save stored twice would
        // show as 8.
        QCOMPARE(stockOf(Salt), kind == ItemKind::Sale ? -4.0 : 4.0);
    }

    // A code that names nobody forgets the party; a code edited after the
    // lookup to another party's is refused at save.
    void codeAndPartyStayInStep_data() { kinds_data(); }
    void codeAndPartyStayInStep()
    {
        QFETCH(ItemKind, kind);
        open(kind);
        typeEntry(QStringLiteral("101"), 0, QStringLiteral("1"));
        // Changes the code without leaving the box, so the lookup does not run: the box says 102
        // while the party looked up is still Ramesh. The save has to notice this, or the entry
        // would go to the wrong account.
        control("txtPartyCode")->setText(QStringLiteral("102"));
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(m_desk.desktop().boxes().last().title, QStringLiteral("Invalid Party Code"));
        QCOMPARE(count("Voucher"), 0);
        focus("txtPartyCode");
        control("txtPartyCode")->setText(QStringLiteral("999"));
        m_desk.desktop().expectBox();
        // Enter runs the lookup for a code that no party has. The name is cleared and the focus
        // stays in the box for another try.
        enter();
        QCOMPARE(m_desk.desktop().boxTexts().last(), QStringLiteral("No Party Found of this Code"));
        QCOMPARE(label("lblFarmerName"), QString());
        QCOMPARE(focused(), QStringLiteral("txtPartyCode"));
        // After the failed lookup there is no party at all, so this save is refused too, and the
        // earlier party must not be used in its place.
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(count("Voucher"), 0);
    }

    void numbering_data()
    {
        QTest::addColumn<ItemKind>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("morning"); // the new entry's number, morning
        QTest::addColumn<QString>("evening"); // after the shift box is left
        for (ItemKind kind : {ItemKind::Sale, ItemKind::Purchase}) {
            const char *name = kind == ItemKind::Sale ? "sale" : "purchase";
            // The stored entries are 7 in the morning and 2 in the evening. Automatic numbering
            // offers 8 in both shifts, going on from the highest.
            QTest::addRow("%s automatic", name) << kind << "Automatic"
                                                << "8"
                                                << "8";
            // Daily numbering counts by shift: 7 + 1 = 8 in the morning and 2 + 1 = 3 in the
            // evening.
            QTest::addRow("%s daily", name) << kind << "Daily"
                                            << "8"
                                            << "3";
            // Manual numbering offers nothing, so the box stays empty until the clerk types a
            // number.
            QTest::addRow("%s manual", name) << kind << "Manual"
                                             << ""
                                             << "";
        }
    }
    // The number a new entry is offered; a stored entry keeps its own when
    // its shift changes.
    void numbering()
    {
        QFETCH(ItemKind, kind);
        QFETCH(QString, mode);
        QFETCH(QString, morning);
        QFETCH(QString, evening);
        const char *type = kind == ItemKind::Sale ? "Sale" : "Purchase";
        // The mode has to be in the table before open(), which offers the first number.
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET Sale = ?, Purchase = ?"),
                     {mode, mode});
        stockfixture::addLine(db(), {.id = 1, .type = type, .date = m_day, .vchNo = 7});
        stockfixture::addLine(
            db(),
            {.id = 2, .type = type, .date = m_day, .shift = QStringLiteral("Evening"), .vchNo = 2});
        stockfixture::addLine(db(), {.id = 3, .type = type, .date = m_day.addDays(-1), .vchNo = 5});
        open(kind);
        focus("txtVchNo");
        QCOMPARE(text("txtVchNo"), morning);
        // Choosing the shift is not enough for the new number; giving the box the focus and taking
        // it away again is what a clerk does, and the number is checked after that.
        control<QComboBox>("cboShift")->setCurrentIndex(1);
        focus("cboShift");
        focus("txtPartyCode");
        QCOMPARE(text("txtVchNo"), evening);
        // The stored morning entry numbered 7, moved to the evening.
        m_screen->ShowEntry(1);
        QCOMPARE(text("txtVchNo"), QStringLiteral("7"));
        focus("cboShift");
        control<QComboBox>("cboShift")->setCurrentIndex(1);
        focus("txtVchNo");
        focus("txtPartyCode");
        QCOMPARE(text("txtVchNo"), QStringLiteral("7"));
        if (mode == QLatin1String("Manual")) {
            m_screen->setFocus();
            control<QPushButton>("cmdFirst")->click(); // back to a new entry
            focus("txtVchNo");
            control("txtVchNo")->setText(QStringLiteral("7"));
            // The duplicate is reported when the number box is left, so the box is arranged before
            // the focus move. The focus then returns to the number to have it corrected.
            m_desk.desktop().expectBox();
            focus("txtPartyCode");
            QCOMPARE(m_desk.desktop().boxTexts().last(),
                     QStringLiteral("Entry No. Already entered"));
            QCOMPARE(focused(), QStringLiteral("txtVchNo"));
        }
    }

    // Two programs offered the same number: the second to save stores the
    // next free one of the day and shift, on the voucher and its line.
    void numberTakenMeanwhile()
    {
        // Its own connection to the same file, so the two saves come from separate programs as far
        // as the database is concerned.
        const platform::Database other = platform::Database::open(db().path());
        stock::ItemEntry theirs = entryFor(Sita, QStringLiteral("1"));
        theirs.vchNo = QStringLiteral("3");
        // An empty renumberedTo means that the number asked for was free and has been stored as
        // given.
        QVERIFY(!stock::SaveItemEntry(other, ItemKind::Sale, theirs, 0).renumberedTo);
        stock::ItemEntry ours = entryFor(Ramesh, QStringLiteral("2"));
        ours.vchNo = QStringLiteral("3");
        const stock::SaveResult result = stock::SaveItemEntry(db(), ItemKind::Sale, ours, 0);
        // 3 is taken in this day and shift, although by another party, so the entry is stored as 4
        // and the caller is told the new number.
        QCOMPARE(result.renumberedTo, std::optional<qint64>(4));
        for (const char *table : {"Voucher", "Transaction"})
            QCOMPARE(db().scalar(QStringLiteral("SELECT VchNo FROM \"%1\" WHERE VoucherID = ?")
                                     .arg(QLatin1String(table)),
                                 {result.voucherId})
                         .toInt(),
                     4);
        // The same number 3 is free in the evening, because the shifts are numbered apart; no
        // renumbering takes place.
        stock::ItemEntry evening = entryFor(Ramesh, QStringLiteral("2"), QStringLiteral("Evening"));
        evening.vchNo = QStringLiteral("3");
        QVERIFY(!stock::SaveItemEntry(db(), ItemKind::Sale, evening, 0).renumberedTo);
    }

    // "Not Required": no number, the box out of the way of Tab.
    void numberNotRequired()
    {
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET Sale = 'Not Required'"));
        open(ItemKind::Sale);
        QCOMPARE(text("txtVchNo"), QString());
        // ClickFocus leaves the box reachable by mouse while Tab passes it by.
        QCOMPARE(control("txtVchNo")->focusPolicy(), Qt::ClickFocus);
    }

    // A stored entry whose item has left the list keeps its item: shown by
    // its name, saved again under its id.
    void storedEntryKeepsItsItem_data() { kinds_data(); }
    void storedEntryKeepsItsItem()
    {
        QFETCH(ItemKind, kind);
        const qint64 id =
            stock::SaveItemEntry(db(), kind, entryFor(Ramesh, QStringLiteral("2")), 0).voucherId;
        // The stored line still says item 1, but the list now has Cattle Feed under id 9. Matching
        // by name would therefore find an item and silently change the id, which the last check
        // rules out.
        db().execute(QStringLiteral("UPDATE Items SET ItemID = 9 WHERE ItemID = 1"));
        open(kind);
        screens::EntryRequest request;
        request.voucherId = id;
        // Nothing has been typed on the fresh form, so the request loads the entry without asking
        // first.
        m_screen->showRequested(request);
        QCOMPARE(control<QComboBox>("cboItemName")->currentText(), QStringLiteral("Cattle Feed"));
        // Becoming active makes the form read the item list again, as itemsMasterFromTheItemBox()
        // shows; the item missing from the list must survive that too.
        emit m_screen->activated();
        QCOMPARE(control<QComboBox>("cboItemName")->currentText(), QStringLiteral("Cattle Feed"));
        save();
        QCOMPARE(db().scalar(QStringLiteral("SELECT ItemID FROM \"Transaction\"")).toLongLong(),
                 Feed);
    }

    // Numbers with a third decimal show to two, halves to the even digit,
    // in the day list and in the boxes of the stored entry; saving it
    // unchanged writes back what was stored.
    void unchangedSaveKeepsStoredNumbers_data() { kinds_data(); }
    void unchangedSaveKeepsStoredNumbers()
    {
        QFETCH(ItemKind, kind);
        const qint64 id =
            stock::SaveItemEntry(db(), kind, entryFor(Ramesh, QStringLiteral("2")), 0).voucherId;
        // Written by SQL to get values with a third decimal. The amount is not the rounded product
        // either: 0.125 x 81.005 = 10.125625 would give 10.13, so a save that recomputed would be
        // noticed as well as one that stored the shown texts.
        db().execute(QStringLiteral("UPDATE \"Transaction\" SET Qty = 0.125, Price = 81.005, "
                                    "Subtotal = 10.125"));
        db().execute(QStringLiteral("UPDATE \"Tran\" SET Amount = 10.125"));
        const stock::ItemDayList list =
            stock::ReadItemDayList(db(), kind, m_day, QStringLiteral("Morning"));
        // Skips the first six texts of the line and requires exactly three more: quantity, rate
        // and amount. 10.125 shows as 10.12 and 81.005 as 81.00, the even digit winning.
        QCOMPARE(list.lines.constFirst().texts.mid(6), (QStringList{"0.12", "81.00", "10.12"}));
        QCOMPARE(list.totalAmount, QStringLiteral("10.12"));
        open(kind);
        screens::EntryRequest request;
        request.voucherId = id;
        m_screen->showRequested(request);
        QCOMPARE(control<QLineEdit>("txtPrice")->text(), QStringLiteral("81.00"));
        QCOMPARE(control<QLineEdit>("txtSubtotal")->text(), QStringLiteral("10.12"));
        save();
        // The boxes show 81.00 and 10.12, so the stored values come back only if the save keeps
        // what was loaded for fields left unchanged.
        QCOMPARE(db().query(QStringLiteral("SELECT Qty, Price, Subtotal FROM \"Transaction\""))
                     .rows()
                     .value(0),
                 (QVariantList{0.125, 81.005, 10.125}));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM \"Tran\"")).toDouble(), 10.125);
    }

    // F3 in the item box, its list open, shows the items master blank; an
    // item made there is listed when the screen is active again, and the
    // item chosen stays chosen.
    void itemsMasterFromTheItemBox()
    {
        QList<screens::Request> opened;
        // The opener writes to a local list by reference, so it may run only while this function
        // does. cleanup() deletes the form and calls clearForTests() before the next test begins.
        screens::registerOpener(QLatin1String(screens::frmItems),
                                [&opened](const screens::Request &request) {
                                    opened << request;
                                    return static_cast<QWidget *>(nullptr);
                                });
        open(ItemKind::Sale);
        auto *items = control<QComboBox>("cboItemName");
        focus("cboItemName");
        QTRY_VERIFY(items->view()->isVisible());
        // Salt, not the first item, so that a list falling back to its first row after the refresh
        // would be seen.
        items->setCurrentIndex(1);
        QTest::keyClick(items->view(), Qt::Key_F3);
        QCOMPARE(opened.size(), 1);
        // The request carries no ItemRequest, which is what makes the items master open blank even
        // though an item is chosen.
        QVERIFY(!opened.first().as<screens::ItemRequest>());
        stockfixture::addItem(db(), 3, QStringLiteral("Bran"));
        emit m_screen->activated();
        // The two items of init() and the new one. The choice is checked by its text, not its
        // index, so it holds wherever Bran is placed in the list.
        QCOMPARE(items->count(), 3);
        QCOMPARE(items->currentText(), QStringLiteral("Mineral Salt"));
    }

    // An opener's entry replaces one typed only when the clerk agrees.
    void openerAsksBeforeGivingUpTyping()
    {
        const qint64 id =
            stock::SaveItemEntry(db(), ItemKind::Sale, entryFor(Ramesh, QStringLiteral("2")), 0)
                .voucherId;
        open(ItemKind::Sale);
        // A single changed field is enough to count as typing, so the request below has to ask
        // before replacing it.
        control("txtQty")->setText(QStringLiteral("9"));
        screens::EntryRequest request;
        request.voucherId = id;
        request.date = m_day;
        request.shift = 0;
        // The same request is made twice. On No the typed 9 stays and the form still holds a new
        // entry; on Yes the stored entry with quantity 2 is loaded.
        m_desk.desktop().answer(MsgAnswer::No);
        m_screen->showRequested(request);
        QCOMPARE(text("txtQty"), QStringLiteral("9"));
        QVERIFY(!m_screen->isStored());
        m_desk.desktop().answer(MsgAnswer::Yes);
        m_screen->showRequested(request);
        QCOMPARE(text("txtQty"), QStringLiteral("2"));
        QCOMPARE(m_screen->voucherId(), id);
    }

    // The day buttons' messages and moves.
    void dayButtons_data() { kinds_data(); }
    void dayButtons()
    {
        QFETCH(ItemKind, kind);
        const char *type = kind == ItemKind::Sale ? "Sale" : "Purchase";
        // 12 May and 5 December turn into each other when day and month are swapped, so dates
        // handled in the wrong order would send the buttons to the wrong day.
        stockfixture::addLine(db(), {.id = 1, .type = type, .date = QDate(2024, 5, 12)});
        stockfixture::addLine(db(), {.id = 2, .type = type, .date = QDate(2024, 12, 5)});
        open(kind);
        // There is no entry on 6 May. Next goes to the next date that has entries, 12 May and then
        // 5 December, not to the next calendar day.
        control<QDateEdit>("dtpDate")->setDate(QDate(2024, 5, 6));
        control<QPushButton>("cmdNext")->click();
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), QDate(2024, 5, 12));
        QCOMPARE(listed(), 1);
        control<QPushButton>("cmdNext")->click();
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), QDate(2024, 12, 5));
        // On the last date Last and Next both stay put, each with a message of its own.
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdLast")->click();
        QCOMPARE(m_desk.desktop().boxTexts().last(), QStringLiteral("You are at Last date"));
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdNext")->click();
        QCOMPARE(m_desk.desktop().boxTexts().last(), QStringLiteral("No More Records"));
    }

    // The SMS after a save goes to the gateway at once, its answer after
    // the saved message; the values are encoded into the request.
    void smsAfterSave_data() { kinds_data(); }
    void smsAfterSave()
    {
        QFETCH(ItemKind, kind);
        QFETCH(QString, saved);
        testsupport::HttpTestServer gateway;
        gateway.setDefaultReply({200, "Sent 1"});
        // The request is put together from this row: OM1, the mobile, OM2, the text, OM3. The
        // address of the local test server goes into OM1, so no message leaves the machine.
        db().execute(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, OM2, OM3) VALUES "
                                    "(1, 'SMS Setting', ?, '&text=', '&route=2')"),
                     {gateway.urlText(QStringLiteral("/send?to="))});
        // The template is found by the kind's own key in Tax. {<Enter>} becomes a line break, and
        // a placeholder that is not known, such as {Nothing}, stays in the text as written.
        db().execute(
            QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, ON1, ON2) VALUES (2, ?, "
                           "'{Farmer Name} Qty {Qty} {Item Name}{<Enter>}Rs {Amount} Bal "
                           "{Current Ledger Balance} {Nothing}', 1, 1)"),
            {QLatin1String(stock::ProfileOf(kind).entry().smsKey)});
        open(kind);
        typeEntry(QStringLiteral("101"), 0, QStringLiteral("2"));
        save();
        QCOMPARE(m_desk.desktop().boxTexts().last(),
                 saved + QStringLiteral("\r And SMS Status = Sent 1"));
        // Checked directly after the save without waiting: the gateway's answer is already part of
        // the saved message, so the request must have been completed by then.
        QCOMPARE(gateway.requests().size(), 1);
        QCOMPARE(gateway.requests().first().method, QByteArray("POST"));
        // The balance sent includes the entry just saved: 100 + 300 = 400 for a sale and 100 - 300
        // = -200 for a purchase.
        const QString balance = kind == ItemKind::Sale ? QStringLiteral("400") : "-200";
        // The target is decoded before comparing, as spaces, braces and the line break travel
        // percent-encoded.
        QCOMPARE(QUrl::fromPercentEncoding(gateway.requests().first().target),
                 QStringLiteral("/send?to=9800000001&text=Ramesh Patil Qty 2 Cattle Feed\nRs "
                                "300 Bal ") +
                     balance + QStringLiteral(" {Nothing}&route=2"));
        // A party without a mobile gets nothing.
        typeEntry(QStringLiteral("102"), 0, QStringLiteral("1"));
        // Sita's mobile is empty, so the saved message has no SMS part and the gateway still
        // counts the one request of the first save.
        save();
        QCOMPARE(m_desk.desktop().boxTexts().last(), saved);
        QCOMPARE(gateway.requests().size(), 1);
    }

    // The slip and the bill from the stored rows after a save, the bill
    // with the entry just saved; the question only with the Print right
    // and the option.
    void printAfterSave_data()
    {
        QTest::addColumn<ItemKind>("kind");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("asked");
        // The option is read without regard to case: y and Y both lead to the question, while N
        // and an empty value do not.
        QTest::newRow("sale, y") << ItemKind::Sale << "y" << true;
        QTest::newRow("sale, N") << ItemKind::Sale << "N" << false;
        QTest::newRow("purchase, Y") << ItemKind::Purchase << "Y" << true;
        QTest::newRow("purchase, empty") << ItemKind::Purchase << "" << false;
    }
    void printAfterSave()
    {
        QFETCH(ItemKind, kind);
        QFETCH(QString, option);
        QFETCH(bool, asked);
        db().execute(QStringLiteral("UPDATE Options SET AskForBillPrinting = ?, OT19 = 'y'"),
                     {option});
        // The option was changed by SQL after the desk had started, so the session has to read its
        // options again before the form uses them.
        m_desk.session().reloadOptions();
        // An earlier entry of another party in the same day and shift tells the two prints apart:
        // the sale slip leaves it out, the purchase bill includes it.
        stock::SaveItemEntry(db(), kind, entryFor(Sita, QStringLiteral("1")), 0);
        open(kind);
        typeEntry(QStringLiteral("101"), 0, QStringLiteral("2"));
        if (asked)
            m_desk.desktop().answer(MsgAnswer::Yes);
        // When no question is due, none is arranged, and the empty viewer list below confirms that
        // nothing was printed.
        save();
        QCOMPARE(m_viewers.size(), asked ? 1 : 0);
        if (!asked)
            return;
        QCOMPARE(m_desk.desktop().boxes().last().title, QStringLiteral("Bill Print"));
        // Ordering by rowid gives the rows in the order they were written, so the values read
        // below come from the first row.
        const platform::RecordSet rows =
            printTable().query(QStringLiteral("SELECT * FROM Printing ORDER BY rowid"));
        // The slip has one row, for the entry just saved. The bill has two, and its first row is
        // still Ramesh's, although Sita's entry was stored earlier.
        QCOMPARE(rows.recordCount(), kind == ItemKind::Sale ? 1 : 2);
        QCOMPARE(rows.value(u"t1").toString(), QStringLiteral("Ramesh Patil"));
        // The bill's total covers both entries, 150 + 300 = 450, while the slip shows its own 300.
        if (kind == ItemKind::Purchase)
            QCOMPARE(rows.value(u"T30").toString(), QStringLiteral("450.00"));
        else
            QCOMPARE(rows.value(u"T27").toString(), QStringLiteral("300.00"));
    }

    // The two designs laid out on their rows, and staged beside the
    // program as they are kept.
    void designs_data()
    {
        QTest::addColumn<ItemKind>("kind");
        QTest::newRow("sale slip") << ItemKind::Sale;
        QTest::newRow("purchase bill") << ItemKind::Purchase;
    }
    void designs()
    {
        QFETCH(ItemKind, kind);
        const QString design = QLatin1String(stock::ProfileOf(kind).printDesign);
        putDesign(design);
        stock::SaveItemEntry(db(), kind, entryFor(Sita, QStringLiteral("1")), 0);
        // 2.5 x 150 = 375, a fractional quantity for the layout to show beside Sita's 1.
        const qint64 id =
            stock::SaveItemEntry(db(), kind, entryFor(Ramesh, QStringLiteral("2.5")), 0).voucherId;
        // The rows are written before the layout, because LayOut() is given the design alone and
        // no entry. The bill writes two rows for one id, as it takes in Sita's entry as well.
        if (kind == ItemKind::Sale)
            stock::WriteSaleSlipRow(db(), id);
        else
            QCOMPARE(stock::WritePurchaseBillRows(db(), id), 2);
        const platform::report::Document doc =
            modReportControl::LayOut(modReportControl::FolderDesign(design));
        // The expected text is named after the design, with .txt in place of its extension, so a
        // renamed design needs its golden file renamed too.
        testsupport::compareWithGolden(
            QStringLiteral(STOCK_GOLDEN_DIR),
            QFileInfo(design).completeBaseName() + QStringLiteral(".txt"), doc.dump());
        QFile kept(QStringLiteral(ORVANTA_SOURCE_DIR "/reports/") + design);
        QFile staged(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/") + design);
        // Opened without the Text flag, so the bytes are compared as they are and a difference in
        // line endings counts as a difference.
        QVERIFY(kept.open(QIODevice::ReadOnly) && staged.open(QIODevice::ReadOnly));
        QCOMPARE(staged.readAll(), kept.readAll());
    }
};

// The class has Q_OBJECT inside a source file, so the generated .moc file has to be included here,
// after the class it describes.
ORVANTA_TEST(TestItemEntry)
#include "tst_itementry.moc"
