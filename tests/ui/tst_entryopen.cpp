/*
 * Checks which screen opens for a stored voucher, account or item, and what request reaches it.
 * init() registers recording openers under a list of screen names; they note the name and request
 * in opened and create no window. A test stores its row through the folder's session, calls
 * ModifyVoucher, ModifyAccount or ModifyItem with the id, and reads opened. Silent outcomes are
 * told from reported ones by the boxes a ScriptedDesktop collects. One test registers a real
 * widget instead, to follow how windows are shared and reused.
 */
#include "data/dbmodule.h"
#include "data/rights.h"
#include "support/freshcompany.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/entryopen.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QDate>
#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace modVoucherModify;

namespace {

// An entry screen that records the entries it was asked to show.
class RecordingEntryScreen : public QWidget
{
public:
    QList<qint64> shown;
};

} // namespace

class TestEntryOpen : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = openFreshCompany();
        QVERIFY(folder);
        // QTest runs the test functions and their data rows on one object, so records of the
        // previous run would still be here.
        opened.clear();
        // The third value, Clerk, is the Position under which refusedViewRightOpensNothing stores
        // its refusal.
        folder->session().signIn({2, QStringLiteral("clerk"), QStringLiteral("Clerk")}, 1);
        for (const char *name :
             {"frmPayment", "frmReceipt", "frmPurchase", "frmSale1", "frmBill", "frmMilkPurchase",
              "frmMilkPurchase2", "frmMilkSale", "frmCommissionEntry", "frmAccounts", "frmItems"}) {
            const QString screen = QLatin1String(name);
            // The name is captured by value because the opener runs after this pass of the loop
            // has ended. It also holds this, one reason why cleanup() drops the openers.
            screens::registerOpener(screen, [this, screen](const screens::Request &request) {
                opened.append({screen, request});
                return static_cast<QWidget *>(nullptr);
            });
        }
        // The cash layer registers the screens of its kinds at start.
        RegisterEntryScreen(entrytypes::Type::Payment, "frmPayment", screens::Window::New);
        RegisterEntryScreen(entrytypes::Type::Receipt, "frmReceipt", screens::Window::New);
    }
    void cleanup()
    {
        // Openers go before the folder, because the one made in
        // registeredScreenShowsEachEntryAskedFor was given this folder's session.
        screens::clearForTests();
        folder.reset();
    }

    void voucherOpensTheScreenOfItsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("shared");
        QTest::newRow("payment") << QStringLiteral("Payment") << QStringLiteral("frmPayment")
                                 << false;
        QTest::newRow("receipt") << QStringLiteral("Receipt") << QStringLiteral("frmReceipt")
                                 << false;
        QTest::newRow("purchase") << QStringLiteral("Purchase") << QStringLiteral("frmPurchase")
                                  << true;
        QTest::newRow("purchase return")
            << QStringLiteral("Purchase Return") << QStringLiteral("frmPurchase") << true;
        QTest::newRow("sale") << QStringLiteral("Sale") << QStringLiteral("frmSale1") << true;
        QTest::newRow("bill") << QStringLiteral("Bill") << QStringLiteral("frmBill") << true;
        QTest::newRow("milk purchase")
            << QStringLiteral("Milk Purchase") << QStringLiteral("frmMilkPurchase") << false;
        QTest::newRow("milk sale")
            << QStringLiteral("Milk Sale") << QStringLiteral("frmMilkSale") << false;
    }
    void voucherOpensTheScreenOfItsType()
    {
        QFETCH(QString, type);
        QFETCH(QString, screen);
        QFETCH(bool, shared);
        addVoucher(41, type);
        ModifyVoucher(folder->session(), 41);
        // A failed QCOMPARE returns from the test function, so the list is known to hold one
        // record before opened[0] is read.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, screen);
        const auto *entry = opened[0].request.as<screens::EntryRequest>();
        QVERIFY(entry);
        QCOMPARE(entry->voucherId, 41);
        QCOMPARE(entry->type, type);
        QCOMPARE(opened[0].request.window, shared ? screens::Window::Shared : screens::Window::New);
    }

    void paymentOpenedTwiceGivesTwoWindows()
    {
        addVoucher(3, QStringLiteral("Payment"));
        ModifyVoucher(folder->session(), 3);
        ModifyVoucher(folder->session(), 3);
        QCOMPARE(opened.size(), 2);
    }

    void nothingOpens_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("no such voucher") << qint64(99);
        // Voucher 2 is stored as payment, which differs from Payment only in its first letter; the
        // match on type is case-sensitive.
        QTest::newRow("type in other letter case") << qint64(2);
        QTest::newRow("type without a screen") << qint64(4);
    }
    void nothingOpens()
    {
        QFETCH(qint64, id);
        // Both vouchers exist in all three rows, so id 99 is missing from a table that does hold
        // others.
        addVoucher(2, QStringLiteral("payment"));
        addVoucher(4, QStringLiteral("Journal"));
        testsupport::ScriptedDesktop desktop;
        ModifyVoucher(folder->session(), id);
        QVERIFY(opened.isEmpty());
        QVERIFY(desktop.boxes().isEmpty());
    }

    void refusedViewRightOpensNothing()
    {
        addVoucher(5, QStringLiteral("Receipt"));
        addVoucher(6, QStringLiteral("Milk Purchase"));
        // Position matches the user signed in by init(). Entry is the text the right is stored
        // under; changing its letters here would store a different right. View is quoted because
        // it is an SQL keyword.
        folder->session().execute(
            QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"View\") "
                           "VALUES ('Clerk', 'Acocunt Vouchers', 'N')"));
        testsupport::ScriptedDesktop desktop;
        ModifyVoucher(folder->session(), 5);
        QVERIFY(opened.isEmpty());
        QVERIFY(desktop.boxes().isEmpty());
        ModifyVoucher(folder->session(), 6); // milk entries ask no right here
        QCOMPARE(opened.size(), 1);
    }

    void milkPurchaseScreenFollowsTheOption_data()
    {
        QTest::addColumn<QVariant>("ot18");
        QTest::addColumn<QString>("screen");
        QTest::newRow("null") << QVariant() << QStringLiteral("frmMilkPurchase");
        QTest::newRow("N") << QVariant(QStringLiteral("N")) << QStringLiteral("frmMilkPurchase");
        QTest::newRow("Y") << QVariant(QStringLiteral("Y")) << QStringLiteral("frmMilkPurchase2");
    }
    void milkPurchaseScreenFollowsTheOption()
    {
        QFETCH(QVariant, ot18);
        QFETCH(QString, screen);
        // Without a WHERE clause this sets the option in the whole Options table. It has to run
        // before ModifyVoucher, which picks the screen by this value.
        folder->session().execute(QStringLiteral("UPDATE Options SET OT18 = ?"), {ot18});
        addVoucher(8, QStringLiteral("Milk Purchase"));
        ModifyVoucher(folder->session(), 8);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, screen);
    }

    // The heading goes with the purchase types, date and shift with Sale; the rows expect the
    // fields that do not apply to be empty.
    void purchaseHeadingAndSaleDateAndShift_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("shiftIndex"); // -1: none
        // A default QDate is null and equals another null date, so it matches a date left unset.
        const QDate none;
        QTest::newRow("purchase") << QStringLiteral("Purchase") << QString()
                                  << QStringLiteral("PURCHASE") << none << -1;
        QTest::newRow("purchase return") << QStringLiteral("Purchase Return") << QString()
                                         << QStringLiteral("PURCHASE RETURN") << none << -1;
        QTest::newRow("sale, evening") << QStringLiteral("Sale") << QStringLiteral("Evening")
                                       << QString() << QDate(2024, 3, 5) << 1;
        QTest::newRow("sale, morning") << QStringLiteral("Sale") << QStringLiteral("Morning")
                                       << QString() << QDate(2024, 3, 5) << 0;
        // A shift text that is neither Morning nor Evening leaves the shift unset, while the date
        // is still passed.
        QTest::newRow("sale, unknown shift") << QStringLiteral("Sale") << QStringLiteral("Noon")
                                             << QString() << QDate(2024, 3, 5) << -1;
        // The voucher does hold Morning and a date, so this shows that a payment request leaves
        // them out, not that they were missing.
        QTest::newRow("payment: none of them")
            << QStringLiteral("Payment") << QStringLiteral("Morning") << QString() << none << -1;
    }
    void purchaseHeadingAndSaleDateAndShift()
    {
        QFETCH(QString, type);
        QFETCH(QString, shift);
        QFETCH(QString, heading);
        QFETCH(QDate, date);
        QFETCH(int, shiftIndex);
        addVoucher(9, type, shift);
        ModifyVoucher(folder->session(), 9);
        QCOMPARE(opened.size(), 1);
        const auto *entry = opened[0].request.as<screens::EntryRequest>();
        QVERIFY(entry);
        QCOMPARE(entry->heading, heading);
        QCOMPARE(entry->date, date);
        // An unset shift reads as -1 here, the value the data rows use for none; Morning gives 0,
        // which must stay different from unset.
        QCOMPARE(entry->shift.value_or(-1), shiftIndex);
    }

    void commissionOpensInAWindowOfItsOwn()
    {
        addVoucher(12, QStringLiteral("Commission"));
        ModifyVoucher(folder->session(), 12);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, QStringLiteral("frmCommissionEntry"));
        QCOMPARE(opened[0].request.window, screens::Window::New);
        QCOMPARE(opened[0].request.as<screens::EntryRequest>()->voucherId, 12);
    }

    void absentScreenShowsNothing()
    {
        // Undoes the registrations of init(), so voucher 3 has a known type but no opener to call.
        // That must pass without a box.
        screens::clearForTests();
        addVoucher(3, QStringLiteral("Payment"));
        testsupport::ScriptedDesktop desktop;
        ModifyVoucher(folder->session(), 3);
        QVERIFY(desktop.boxes().isEmpty());
    }

    void readErrorShowsTheDataLayerBox()
    {
        // Closing the company makes the read itself fail. Unlike an unknown id, this is reported
        // in a box, and still nothing opens.
        folder->session().closeCompany();
        testsupport::ScriptedDesktop desktop;
        desktop.expectBox();
        ModifyVoucher(folder->session(), 1);
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(
            desktop.boxes().first().text.startsWith(QStringLiteral("Information Message No. : ")));
        QVERIFY(opened.isEmpty());
    }

    void account()
    {
        folder->session().execute(
            QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (70, 'Ram')"));
        // The missing id goes first, while opened is still empty; the single record checked below
        // then belongs to account 70.
        ModifyAccount(folder->session(), 71);
        QVERIFY(opened.isEmpty());
        ModifyAccount(folder->session(), 70);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, QStringLiteral("frmAccounts"));
        QCOMPARE(opened[0].request.window, screens::Window::New);
        const auto *account = opened[0].request.as<screens::AccountRequest>();
        QVERIFY(account);
        QCOMPARE(account->accountId, 70);
    }

    void itemAboveSixteenBits()
    {
        // 40000 is above 32767, the largest signed 16-bit number; cut to 16 bits it would turn
        // into -25536 and the item would not be found.
        const qint64 id = 40000;
        folder->session().execute(
            QStringLiteral("INSERT INTO Items (ItemID, ItemName) VALUES (?, 'Cake')"), {id});
        ModifyItem(folder->session(), id + 1);
        QVERIFY(opened.isEmpty());
        ModifyItem(folder->session(), id);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, QStringLiteral("frmItems"));
        QCOMPARE(opened[0].request.window, screens::Window::Shared);
        const auto *item = opened[0].request.as<screens::ItemRequest>();
        QVERIFY(item);
        QCOMPARE(item->itemId, id);
    }

    // Through the registered opener: the one shared window shows each entry
    // asked of it; a request for a new window gets one; opening without an
    // entry brings the shared window forward as it is.
    void registeredScreenShowsEachEntryAskedFor()
    {
        const QString name = QStringLiteral("frmRecordingEntry");
        mainwindow::RegisterScreen<RecordingEntryScreen, screens::EntryRequest>(
            folder->session(), name,
            [](RecordingEntryScreen *screen, const screens::EntryRequest &entry) {
                screen->shown << entry.voucherId;
            });
        const auto open = [&](screens::Request request) {
            return static_cast<RecordingEntryScreen *>(screens::open(name, request));
        };
        QPointer<RecordingEntryScreen> shared = open({.subject = screens::EntryRequest{5}});
        QVERIFY(shared);
        QCOMPARE(open({.subject = screens::EntryRequest{6}}), shared.data());
        QCOMPARE(open({}), shared.data());
        // An AccountRequest is no EntryRequest, so the shared window is returned but 7 is not
        // added to shown.
        QCOMPARE(open({.subject = screens::AccountRequest{7}}), shared.data());
        // Four calls reached the shared window and two of them carried an entry, hence 5 and 6
        // alone.
        QCOMPARE(shared->shown, (QList<qint64>{5, 6}));
        QPointer<RecordingEntryScreen> own = open({screens::Window::New, screens::EntryRequest{8}});
        QVERIFY(own && own != shared);
        QCOMPARE(own->shown, QList<qint64>{8});
        QCOMPARE(shared->shown.size(), 2);
        // Both windows are deleted here, while the session they were registered with still exists;
        // cleanup() ends it later.
        delete own.data();
        delete shared.data();
    }

private:
    struct Opened
    {
        QString screen;
        // A copy, since the opener gets the request by reference and the test reads it after the
        // call has returned.
        screens::Request request;
    };

    // The date is fixed to 2024-03-05, the day the sale rows expect as QDate(2024, 3, 5).
    void addVoucher(qint64 id, const QString &type, const QString &shift = {})
    {
        folder->session().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                           "Shift) VALUES (?, ?, '2024-03-05', ?)"),
            {id, type, shift});
    }

    std::unique_ptr<testsupport::ProgramFolder> folder;
    QList<Opened> opened;
};

ORVANTA_TEST(TestEntryOpen)
#include "tst_entryopen.moc"
