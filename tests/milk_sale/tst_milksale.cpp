/*
 * Drives the sale form with simulated key presses and checks the result in the database, the
 * form's own fields and the scripted message boxes. Before each case init builds a new program
 * folder, opens its company and writes a known set of options, numbering modes and two parties; a
 * test then changes only what it needs, opens the form and types. The typing helpers send keys to
 * whichever widget holds the focus, so the form must be open and active first, and the order of
 * focus moves decides where text lands. Message boxes have to be announced before the key that
 * raises them, because cleanup fails a case with an unexpected box or an unused answer.
 */
#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/reports.h"
#include "data/schema.h"
#include "milk_purchase/milkentry.h"
#include "milk_sale/frmmilksale.h"
#include "milk_sale/salescreens.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/entryopen.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using platform::MsgAnswer;

// The milk sale screen driven by the keyboard through the real save: the
// rows a sale leaves, its update and bill lock, a stored sale shown again,
// the shift list with its delete, and the entry numbers.
class TestMilkSale : public QObject
{
    Q_OBJECT

private:
    // Owns the session and the company database behind it. The form is built on that session, so
    // it has to be destroyed before this is reset.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    // A guarded pointer: it turns null by itself when the form is destroyed. That lets
    // escapeClosesTheScreen test it after the close, and lets cleanup delete it whether or not the
    // form still exists.
    QPointer<frmMilkSale> m_screen;

    const platform::Database &db() const { return m_folder->session().company(); }
    // ISO text such as 2024-03-09, the form in which the helpers and tests here bind a voucher's
    // date.
    QString today() const { return QDate::currentDate().toString(Qt::ISODate); }

    // Party 40, code 12, a buyer at his own rate of 40 a litre; party 41,
    // code 13, another.
    void addParty() const
    {
        db().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, PartyCode, AccountName, PrintName, Mobile, OM1, ON1, "
            "OT1) VALUES (40, 12, 'Hotel Sagar', 'Sagar', '9876543210', '', 40, 'Ltr')"));
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, ON1, "
                                    "OT1) VALUES (41, 13, 'Dhaba', 40, 'Ltr')"));
    }
    // Takes bare SQL assignments such as "OT2 = 'Y', OT3 = 'N'" and pastes them into the
    // statement, so text values need their own quotes. There is no WHERE, so the whole table is
    // changed. The form is opened after this call in the tests here.
    void setOptions(const QString &pairs) const
    {
        db().execute(QStringLiteral("UPDATE Options SET ") + pairs);
    }
    // A stored sale written as the save writes it.
    void storeSale(qint64 id, double vchNo, const QString &shift, double qty, double fat,
                   double amount) const
    {
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                    "AccountID, AccountName, PartyCode, Transport, Shift, "
                                    "milktype) VALUES (?, 'Milk Sale', ?, ?, 40, 'Hotel Sagar', "
                                    "12, '07:10:00 AM', ?, 'Cow')"),
                     {id, vchNo, today(), shift});
        // The name on this line differs on purpose from the one in Voucher and Account, so a test
        // can tell which table the form or a message took it from. FatKG is litres times FAT over
        // 100: 100 litres at 6.0 give 6.0.
        db().execute(
            QStringLiteral("INSERT INTO Transaction1 (VoucherID, TransactionType, VchNo, Date, "
                           "AccountID, AccountName, PartyCode, Qty, FatPercentage, FatKG, "
                           "Subtotal, Shift, milktype) VALUES (?, 'Milk Sale', ?, ?, 40, "
                           "'Hotel Sagar (old)', 12, ?, ?, ?, ?, ?, 'Cow')"),
            {id, vchNo, today(), qty, fat, qty * fat / 100, amount, shift});
        db().execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                    "AccountName, Amount, DC) VALUES (?, ?, 'Milk Sale', 40, "
                                    "'Hotel Sagar', ?, 'D')"),
                     {id, today(), amount});
    }
    // A Null or missing result becomes 0 through QVariant, so a 0 from here can also mean that
    // there was no value.
    qint64 count(const QString &sql, const QVariantList &values = {}) const
    {
        return db().scalar(sql, values).toLongLong();
    }

    // Creates the form without a parent, so cleanup has to delete it. The wait matters because
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // typing helpers depend on it. A failed QVERIFY returns from the lambda only: the failure is
    // recorded, but the calling test goes on.
    void open()
    {
        m_screen = new frmMilkSale(m_folder->session());
        m_screen->show();
        m_screen->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_screen)); }();
    }
    // Finds a child by object name and type and gives null when either does not match. QLineEdit
    // is the default type; labels, combo boxes and buttons have to be named as the template
    // argument.
    template <class T = QLineEdit> T *control(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }
    QString text(const char *name) const { return control(name)->text(); }
    // The Tab reason makes this count as a keyboard move: the box being left gets its focus-out
    // event, and a QLineEdit being entered selects its text, so the next typed character replaces
    // it.
    void focus(const char *name) const { control<QWidget>(name)->setFocus(Qt::TabFocusReason); }
    // No target is named: the keys go to the current focus widget. After enter() that is the box
    // the form itself moved to.
    void keys(const QString &typed) const { QTest::keyClicks(QApplication::focusWidget(), typed); }
    void enter() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Code, litres and FAT by the keyboard, then the amount typed over the
    // computed one, then Enter on Save.
    void typeSale(const QString &code, const QString &qty, const QString &fat,
                  const QString &amount)
    {
        focus("txtPartyCode");
        keys(code);
        enter();
        QCOMPARE(focused(), QStringLiteral("txtQty"));
        keys(qty);
        enter();
        keys(fat);
        focus("txtSubtotal");
        control("txtSubtotal")->clear();
        keys(amount);
        focus("cmdSave");
        enter();
    }
    QTreeView *list() const { return control<QTreeView>("LV1"); }
    int rows() const { return list()->model()->rowCount(); }
    QString cell(int row, int column) const
    {
        return list()->model()->index(row, column).data().toString();
    }

private slots:
    // Qt Test calls this before each data row as well as each plain test, so nothing stored by one
    // row is seen by the next.
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QVERIFY(m_folder->openCompany());
        // A fixed baseline. Several of these are switched again by single tests: OT2 turns the
        // slip on, OT16 sets how purchases are posted, and OT22 and OT23 hold default SNF values.
        setOptions(QStringLiteral(
            "DefaultSNFAddition = 0, DefaultSNFAdditionCow = 0, BillFooter4 = '7.5', "
            "MaintainBillingDetails = '', BillFooter2 = '', BillFooter3 = '', OT14 = 'N', "
            "OT15 = 'FAT/SNF', PartyLastPrice = 'N', OT22 = NULL, OT23 = NULL, OT2 = 'N', "
            "OT25 = 'N', OT16 = 'N'"));
        // Both columns matter to a sale. numbersNewSales shows that the proposed number follows
        // MilkPurchase, while checksATypedNumber shows that the duplicate check follows Sale.
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET MilkPurchase = 'Automatic', "
                                    "Sale = 'Automatic'"));
        addParty();
    }
    // The order is fixed: the form goes first because it uses the session, then the desktop is
    // questioned about its boxes, and the folder with the database goes last. Tests that expect no
    // message, such as the one for Escape, rely on the check for unexpected boxes here.
    void cleanup()
    {
        delete m_screen;
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        QVERIFY(m_desktop->allAnswersUsed());
        m_desktop.reset();
        m_folder.reset();
    }

    // The sale's title in the company's language stands beside "MILK SALE":
    // the pack's own caption of the sale, not the purchase's, and the English
    // words without a pack.
    void regionalTitle_data()
    {
        QTest::addColumn<bool>("withPack");
        QTest::addColumn<QString>("title");
        QTest::newRow("no language pack") << false << "Milk Sale";
        QTest::newRow("the pack's caption") << true << "Dudh Vikri";
    }
    void regionalTitle()
    {
        QFETCH(bool, withPack);
        QFETCH(QString, title);
        // The new folder is used without a pack in the first row. In the second, the purchase and
        // sale captions differ, so reading the wrong column would show. The pack is closed before
        // the form opens it.
        if (withPack) {
            const QString path =
                dbModule::ProgramPath(QLatin1String(dbModule::LanguagePackFileName));
            schema::createFile(path, schema::DataFile::LanguagePack);
            platform::Database pack = platform::Database::open(path);
            pack.execute(QStringLiteral(
                "INSERT INTO Language (LanguageID, LanguageName, Show, FontName, FontSize, "
                "MilkPurchase, MilkSale) VALUES (1, 'Punjabi', 'Y', 'Raavi', '14', "
                "'Dudh Khareed', 'Dudh Vikri')"));
            pack.close();
        }
        // Captions are cached outside the form, so the cache is dropped before opening to make the
        // form read this case's pack, and again afterwards so that the next case does not get
        // these captions.
        data::ClosePackCache(); // read the pack afresh
        open();
        data::ClosePackCache();
        auto *lblX10 = control<QLabel>("lblX10");
        QVERIFY(lblX10 && lblX10->isVisible());
        QCOMPARE(lblX10->text(), title);
        QCOMPARE(control<QLabel>("lblHeader")->text(), QStringLiteral("MILK SALE"));
    }

    // The sale's three rows under the next id of all vouchers, debited to
    // the party whatever the purchases' posting setting, with no flag.
    void savesAndPostsASale_data()
    {
        QTest::addColumn<QString>("postAtBill");
        QTest::newRow("purchases posted at entry") << "N";
        QTest::newRow("purchases posted by their bill") << "Y";
    }
    void savesAndPostsASale()
    {
        QFETCH(QString, postAtBill);
        setOptions(QStringLiteral("OT16 = '") + postAtBill + QStringLiteral("'"));
        // Puts the highest voucher id at 41 with another transaction type. The sale must then get
        // id 42, because ids are shared by all types, but number 1, because numbers are counted
        // per type.
        db().execute(QStringLiteral(
            "INSERT INTO Voucher (VoucherID, TransactionType, VchNo) VALUES (41, 'Payment', 1)"));
        open();
        QCOMPARE(control<QLabel>("lblHeader")->text(), QStringLiteral("MILK SALE"));
        QCOMPARE(m_screen->gatherEntry().transactionType, QStringLiteral("Milk Sale"));
        QCOMPARE(text("txtVchNo"), QStringLiteral("1"));
        typeSale(QStringLiteral("12"), QStringLiteral("12.5"), QStringLiteral("6.5"),
                 QStringLiteral("540"));

        const platform::RecordSet v = db().query(QStringLiteral(
            "SELECT TransactionType, VchNo, AccountID, AccountName, PartyCode, Mobile, OT16, "
            "Transport FROM Voucher WHERE VoucherID = 42"));
        QVERIFY(!v.isEmpty());
        QCOMPARE(v.value(0).toString(), QStringLiteral("Milk Sale"));
        QCOMPARE(v.value(1).toDouble(), 1.0);
        QCOMPARE(v.value(2).toLongLong(), 40);
        QCOMPARE(v.value(3).toString(), QStringLiteral("Hotel Sagar"));
        QCOMPARE(v.value(4).toDouble(), 12.0);
        QCOMPARE(v.value(5).toString(), QStringLiteral("9876543210"));
        // OT16 must stay Null in both the voucher and the milk line, even in the row where the
        // option of the same name is 'Y'.
        QVERIFY(v.value(6).isNull());
        // storeSale puts a clock time in this column, so the value of a real save varies and only
        // its presence is checked.
        QVERIFY(!v.value(7).toString().isEmpty());
        const platform::RecordSet t = db().query(QStringLiteral(
            "SELECT TransactionType, Qty, FatPercentage, Subtotal, OT16 FROM Transaction1 "
            "WHERE VoucherID = 42"));
        QCOMPARE(t.value(0).toString(), QStringLiteral("Milk Sale"));
        QCOMPARE(t.value(1).toDouble(), 12.5);
        QCOMPARE(t.value(2).toDouble(), 6.5);
        QCOMPARE(t.value(3).toDouble(), 540.0);
        QVERIFY(t.value(4).isNull());
        // An aggregate without GROUP BY gives one result row whatever matches, so the count in the
        // last column is what proves that the sale was posted exactly once.
        const platform::RecordSet p = db().query(QStringLiteral(
            "SELECT TranType, AccountID, Amount, DC, COUNT(*) FROM Tran WHERE VoucherID = 42"));
        QCOMPARE(p.value(0).toString(), QStringLiteral("Milk Sale"));
        QCOMPARE(p.value(1).toLongLong(), 40);
        QCOMPARE(p.value(2).toDouble(), 540.0);
        QCOMPARE(p.value(3).toString(), QStringLiteral("D"));
        QCOMPARE(p.value(4).toLongLong(), 1);

        // The screen moves on: a new entry with the next number, the date,
        // shift and milk type kept, the sale in the list.
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(m_screen->accountId(), 0);
        QVERIFY(control<QLabel>("lblFarmerName")->text().isEmpty());
        // One above the number 1 just saved, which shows that the form looked the number up again
        // after the save.
        QCOMPARE(text("txtVchNo"), QStringLiteral("2"));
        QCOMPARE(focused(), QStringLiteral("txtVchNo"));
        QCOMPARE(rows(), 1);
        QCOMPARE(cell(0, 4), QStringLiteral("Hotel Sagar"));
    }

    // With slips on, the save ends with the sale's slip in the viewer, its
    // row holding the boxes as typed.
    void showsItsSlipAfterASave()
    {
        setOptions(QStringLiteral("OT2 = 'Y', OT3 = 'N', OT4 = 'N', AskForBillPrinting = 'N'"));
        // Leaves exactly one company row, with a known name, for the slip to use.
        db().execute(QStringLiteral("DELETE FROM Company"));
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Shree Dairy')"));
        QList<data::ReportSnapshot> viewers;
        const QString viewer = QLatin1String(ui::ReportViewerScreen);
        // Stands in for the report viewer: it keeps the snapshot handed over in the request and
        // returns no widget, so no window appears.
        screens::registerOpener(viewer, [&viewers](const screens::Request &request) {
            viewers << std::get<data::ReportSnapshot>(request.subject);
            return static_cast<QWidget *>(nullptr);
        });
        open();
        typeSale(QStringLiteral("12"), QStringLiteral("12.50"), QStringLiteral("6.5"),
                 QStringLiteral("540"));
        // The opener holds a reference to the local list, so it must be gone before this function
        // returns. It is removed ahead of the checks because a failed QCOMPARE returns at once.
        screens::unregisterOpener(viewer);

        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first().reportNo, 615);
        QCOMPARE(viewers.first().rows.size(), 1);
        const platform::RecordSet slip = dbModule::OpenCompanyListRecordset(
            QStringLiteral("SELECT t1, T16, T27, T28 FROM Printing"));
        QCOMPARE(slip.value(0).toString(), QStringLiteral("Hotel Sagar"));
        // Litres keep the two decimals that were typed, where a stored sale is shown with three,
        // as 12.500. The amount typed as 540 arrives as 540.00, and 43.20 is 540 / 12.5, not the
        // party's own rate of 40.
        QCOMPARE(slip.value(1).toString(), QStringLiteral("12.50"));
        QCOMPARE(slip.value(2).toString(), QStringLiteral("540.00"));
        QCOMPARE(slip.value(3).toString(), QStringLiteral("43.20"));
    }

    // Escape from any box closes the sale screen without a question.
    void escapeClosesTheScreen()
    {
        open();
        focus("txtQty");
        keys(QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The wait allows for a close or deletion that happens later in the event loop. The null
        // test comes first because the form may already be destroyed.
        QTRY_VERIFY(!m_screen || !m_screen->isVisible());
    }

    // A code that names no account: the message, the party chosen before is
    // forgotten and the focus stays in the code box; Save then refuses.
    void unknownCodeForgetsTheParty()
    {
        open();
        focus("txtPartyCode");
        keys(QStringLiteral("12"));
        enter();
        QCOMPARE(m_screen->accountId(), 40);
        focus("txtPartyCode");
        control("txtPartyCode")->clear();
        keys(QStringLiteral("99"));
        // Announced before Enter, since the box comes up while the key is still being handled.
        m_desktop->expectBox();
        enter();
        QCOMPARE(m_desktop->boxes().last().text, QStringLiteral("No Party Found of this Code"));
        QCOMPARE(focused(), QStringLiteral("txtPartyCode"));
        QCOMPARE(m_screen->accountId(), 0);
        QVERIFY(control<QLabel>("lblFarmerName")->text().isEmpty());
        m_desktop->expectBox();
        focus("cmdSave");
        enter();
        QCOMPARE(m_desktop->boxes().last().text, QStringLiteral("Please Enter a Valid Party Code"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    }

    // The lookup: default SNF of sales (OT23) and the warning of a sale of
    // the party in the same date and shift.
    void lookupFillsDefaultsAndWarns()
    {
        setOptions(QStringLiteral("OT23 = '8.5', OT22 = '9.9'"));
        open();
        // Index 0 is Morning, the shift of the sale stored next. Fixing it keeps the test
        // independent of the shift the form starts with.
        control<QComboBox>("cboShift")->setCurrentIndex(0);
        // Stored after the form is open, so the warning can only come from a query made when the
        // code is entered. Party 13 has no sale, and its lookup must clear the warning again.
        storeSale(5, 1, QStringLiteral("Morning"), 10, 6, 500);
        focus("txtPartyCode");
        keys(QStringLiteral("12"));
        enter();
        QCOMPARE(text("txtSNFPercentage"), QStringLiteral("8.5"));
        QVERIFY(!control<QLabel>("lblMsg")->text().isEmpty());
        focus("txtPartyCode");
        control("txtPartyCode")->clear();
        keys(QStringLiteral("13"));
        enter();
        QVERIFY(control<QLabel>("lblMsg")->text().isEmpty());
    }

    // A stored sale comes back with its stored figures and is updated under
    // its own id; a bill holding it refuses the update.
    void showsAndUpdatesAStoredSale_data()
    {
        QTest::addColumn<bool>("billed");
        QTest::newRow("free") << false;
        QTest::newRow("held by bill 7") << true;
    }
    void showsAndUpdatesAStoredSale()
    {
        QFETCH(bool, billed);
        storeSale(5, 3, QStringLiteral("Evening"), 12.5, 6.5, 540);
        // ON1 of the bill row holds the id of the sale, 5, and is what ties the two together.
        // VchNo 7 is the bill number quoted in the message; the bill's own id, 9, plays no part in
        // it. The table name is quoted because TRANSACTION is an SQL keyword.
        if (billed)
            db().execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, "
                                        "TransactionType, VchNo, ON1) VALUES (9, 'Bill', 7, 5)"));
        open();
        // Set to Morning first, so that index 1 after loading proves the shift came from the
        // stored Evening sale.
        control<QComboBox>("cboShift")->setCurrentIndex(0);
        m_screen->ShowStoredEntry(5);
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
        QCOMPARE(text("txtVchNo"), QStringLiteral("3"));
        QCOMPARE(text("txtQty"), QStringLiteral("12.500"));
        QCOMPARE(text("txtFatPercentage"), QStringLiteral("6.500"));
        QCOMPARE(text("txtSubtotal"), QStringLiteral("540.00"));
        QCOMPARE(control<QComboBox>("cboShift")->currentIndex(), 1);
        QCOMPARE(control<QComboBox>("cboMilkType")->currentIndex(), 1);
        // The name comes from the milk line, which keeps the one stored with the sale, while the
        // print name comes from the account.
        QCOMPARE(control<QLabel>("lblFarmerName")->text(), QStringLiteral("Hotel Sagar (old)"));
        QCOMPARE(control<QLabel>("lblPrintName")->text(), QStringLiteral("Sagar"));

        focus("txtSubtotal");
        control("txtSubtotal")->clear();
        keys(QStringLiteral("600"));
        if (billed)
            m_desktop->expectBox();
        focus("cmdSave");
        enter();
        const double amount = billed ? 540 : 600;
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT Amount FROM Tran WHERE VoucherID = 5")).toDouble(),
            amount);
        // Still one voucher and one posting, so the update replaced rows instead of adding them.
        // RawMaterial, where a delete leaves its log row, stays empty.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Tran")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial")), 0);
        if (billed)
            QCOMPARE(m_desktop->boxes().last().text,
                     QStringLiteral(
                         "This entry has been posted in Bill No. : 7 and can not be updated"));
        // Either way the screen is a new entry again.
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QVERIFY(!m_screen->isStored());
        QCOMPARE(m_screen->voucherId(), 0);
    }

    // Rights of the entry "Milk Sale": without View nothing is shown;
    // without Modify the stored sale shows without Save; without Add a new
    // entry has no Save.
    void rightsOfTheSaleEntry_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("saveOnStored");
        QTest::addColumn<bool>("saveOnNew");
        QTest::newRow("View refused") << "View" << false << true << true;
        QTest::newRow("Modify refused") << "Modify" << true << false << true;
        QTest::newRow("Add refused") << "Add" << true << true << false;
        // An empty name switches the test to refusing Add on "Milk Purchase", which must leave the
        // sale untouched.
        QTest::newRow("a purchase right refused") << "" << true << true << true;
    }
    void rightsOfTheSaleEntry()
    {
        QFETCH(QString, refused);
        QFETCH(bool, shown);
        QFETCH(bool, saveOnStored);
        QFETCH(bool, saveOnNew);
        const QString entry =
            refused.isEmpty() ? QStringLiteral("Milk Purchase") : QStringLiteral("Milk Sale");
        const QString column = refused.isEmpty() ? QStringLiteral("Add") : refused;
        // The position "Clerk" is what links this user to the UserProfile row below. Both are in
        // place before the form opens.
        m_folder->session().signIn({2, QStringLiteral("clerk"), QStringLiteral("Clerk")}, 1);
        // A column name cannot be bound as a parameter, so it is joined into the text, in quotes
        // because ADD is an SQL keyword. Only the one right is set to 'N'; the other columns are
        // left out, and the expected values show that they count as granted.
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"") + column +
                         QStringLiteral("\") VALUES ('Clerk', ?, 'N')"),
                     {entry});
        storeSale(5, 3, QStringLiteral("Morning"), 10, 6, 500);
        open();
        // isHidden() reports whether the button itself was hidden, whatever the state of its
        // window.
        QCOMPARE(!control<QPushButton>("cmdSave")->isHidden(), saveOnNew);
        m_screen->ShowStoredEntry(5);
        QCOMPARE(m_screen->isStored() && m_screen->voucherId() == 5, shown);
        // With View refused no stored sale is on screen, so saveOnStored in that row is not used.
        if (shown)
            QCOMPARE(!control<QPushButton>("cmdSave")->isHidden(), saveOnStored);
    }

    // The shift's list: newest number first, four totals with the plain
    // mean of the FAT; deleting the sale on screen logs it and leaves a new
    // entry.
    void listsTotalsAndDeletes()
    {
        storeSale(5, 1, QStringLiteral("Morning"), 100, 6.0, 4000);
        storeSale(6, 2, QStringLiteral("Morning"), 10, 4.0, 400);
        storeSale(7, 3, QStringLiteral("Evening"), 50, 5.0, 2000);
        open();
        // The index is set from code, then the focus passes through the shift box and out again,
        // so the form also gets the events of a user leaving it before the list is read.
        control<QComboBox>("cboShift")->setCurrentIndex(0);
        focus("cboShift");
        focus("txtPartyCode");
        QCOMPARE(rows(), 2);
        QCOMPARE(cell(0, 1), QStringLiteral("2"));
        QCOMPARE(cell(0, 2), QStringLiteral("CM"));
        // Only the two Morning sales count: 100 + 10 litres. The mean FAT is (6.0 + 4.0) / 2 =
        // 5.00, not weighted by litres, which would give about 5.82. Fat weight is 6.0 + 0.4 =
        // 6.40 and the amount 4000 + 400.
        QCOMPARE(text("txtTotalQty"), QStringLiteral("110.00"));
        QCOMPARE(text("txtAvgFat"), QStringLiteral("5.00"));
        QCOMPARE(text("txtTotalFatKG"), QStringLiteral("6.40"));
        QCOMPARE(text("txtTotalAmount"), QStringLiteral("4400.00"));
        QVERIFY(control("txtAvgSNF")->isHidden());

        // Sale 6 is both on screen and, as number 2, in the first row of the list, so the delete
        // has to clear the form as well as the row.
        m_screen->ShowStoredEntry(6);
        QCOMPARE(m_screen->voucherId(), 6);
        list()->setCurrentIndex(list()->model()->index(0, 1));
        list()->setFocus(Qt::OtherFocusReason);
        // Two boxes follow the Delete key: the question, answered Yes, and one more that is only
        // expected. Hence the question is read at index 0 and not as the last box.
        m_desktop->answer(MsgAnswer::Yes);
        m_desktop->expectBox();
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(m_desktop->boxes().at(0).text,
                 QStringLiteral("Are you sure to delete this entry\nEntry No. : 2\nCode : 12\n"
                                "Name : Hotel Sagar (old)"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = 6")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Tran WHERE VoucherID = 6")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial WHERE ProcessID = 6")), 1);
        QCOMPARE(rows(), 1);
        // Only the sale with FAT 6.0 is left in the shift, so the mean moves from 5.00 to 6.00
        // without the list being reopened by the test.
        QCOMPARE(text("txtAvgFat"), QStringLiteral("6.00"));
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QVERIFY(!m_screen->isStored());
        QCOMPARE(m_screen->voucherId(), 0);
    }

    // The ribbon's one window is only brought forward; a stored sale opened
    // from a register gets a new window each time, which shows it.
    void opensFromRibbonAndRegisters()
    {
        storeSale(5, 3, QStringLiteral("Morning"), 10, 6, 500);
        // The openers must be registered before a screen can be opened by its name.
        milk_sale::RegisterScreens(m_folder->session());
        QPointer<QWidget> ribbon = screens::open(QLatin1String(screens::frmMilkSale));
        QVERIFY(ribbon);
        QCOMPARE(screens::open(QLatin1String(screens::frmMilkSale)), ribbon.data());
        QList<QPointer<QWidget>> stored;
        for (int i = 0; i < 2; ++i) {
            // The new window is found by comparing the top-level widgets before and after the
            // call. The set also holds the ribbon's window and the first stored one, so each pass
            // adds only what it opened itself.
            const QWidgetList open = QApplication::topLevelWidgets();
            const QSet<QWidget *> before(open.cbegin(), open.cend());
            modVoucherModify::ModifyVoucher(m_folder->session(), 5);
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!before.contains(w) && qobject_cast<frmMilkSale *>(w))
                    stored << w;
            }
        }
        QCOMPARE(stored.size(), 2);
        for (const QPointer<QWidget> &w : stored) {
            QCOMPARE(qobject_cast<frmMilkSale *>(w)->voucherId(), 5);
            QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("cmdSave"))->text(),
                     QStringLiteral("&Update"));
        }
        QVERIFY(!qobject_cast<frmMilkSale *>(ribbon)->isStored());
        // These windows are not held in m_screen, so cleanup would not delete them. They have to
        // go here, while the session they use still exists.
        for (QPointer<QWidget> &w : stored)
            delete w.data();
        delete ribbon.data();
    }

    // The proposed number of a new sale: its own series, by date and shift
    // in "Daily", a stored fraction rounded half to even, Null numbers as 0.
    void numbersNewSales_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QVariantList>("morningNumbers");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("none yet") << "Automatic" << QVariantList{} << 0 << "1";
        QTest::newRow("automatic, any shift") << "Automatic" << QVariantList{4, 9} << 1 << "10";
        QTest::newRow("daily, other shift") << "Daily" << QVariantList{4, 9} << 1 << "1";
        QTest::newRow("daily, same shift") << "Daily" << QVariantList{4, 5} << 0 << "6";
        // One is added before the rounding: 5.5 + 1 = 6.5 goes to the even 6, and 6.5 + 1 = 7.5
        // goes to the even 8. Rounding first would give 7 for both. The Null row counts as 0 and
        // so proposes 1.
        QTest::newRow("5.5 gives 6") << "Automatic" << QVariantList{5.5} << 0 << "6";
        QTest::newRow("6.5 gives 8") << "Automatic" << QVariantList{6.5} << 0 << "8";
        QTest::newRow("only Null numbers") << "Automatic" << QVariantList{QVariant()} << 0 << "1";
        QTest::newRow("not required") << "Not Required" << QVariantList{4} << 0 << "";
    }
    void numbersNewSales()
    {
        QFETCH(QString, mode);
        QFETCH(QVariantList, morningNumbers);
        QFETCH(int, shift);
        QFETCH(QString, proposed);
        // The mode is written to MilkPurchase alone; Sale stays "Automatic" from init. The
        // purchase stored next has number 50 in the Evening, so counting it would propose 51 in
        // the rows that use that shift.
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET MilkPurchase = ?"), {mode});
        // A purchase's number never counts for a sale.
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                    "Date, Shift) VALUES (100, 'Milk Purchase', 50, ?, 'Evening')"),
                     {today()});
        qint64 id = 1;
        for (const QVariant &number : morningNumbers)
            db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                        "Date, Shift) VALUES (?, 'Milk Sale', ?, ?, 'Morning')"),
                         {id++, number, today()});
        open();
        // Index 1 is Evening, while the stored sales are all Morning. "Automatic" still sees their
        // highest number, 9, and proposes 10; "Daily" finds none in its shift and starts at 1.
        control<QComboBox>("cboShift")->setCurrentIndex(shift);
        focus("cboShift");
        focus("txtVchNo");
        QCOMPARE(text("txtVchNo"), proposed);
    }

    // A typed number already stored on a sale is refused only while
    // VoucherNumbering.Sale is "Manual"; a purchase's number is no duplicate.
    void checksATypedNumber_data()
    {
        QTest::addColumn<QString>("saleMode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("manual, a sale's number") << "Manual"
                                                 << "4" << true;
        QTest::newRow("manual, a purchase's number") << "Manual"
                                                     << "50" << false;
        QTest::newRow("automatic") << "Automatic"
                                   << "4" << false;
    }
    void checksATypedNumber()
    {
        QFETCH(QString, saleMode);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // MilkPurchase and Purchase are "Manual" in all three rows, so the last row proves that
        // neither of them turns the duplicate check on.
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET MilkPurchase = 'Manual', "
                                    "Sale = ?, Purchase = 'Manual'"),
                     {saleMode});
        storeSale(1, 4, QStringLiteral("Morning"), 10, 6, 500);
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo) "
                                    "VALUES (100, 'Milk Purchase', 50)"));
        open();
        focus("txtVchNo");
        keys(typed);
        // The check runs when the number box loses the focus, so the box is announced before the
        // move. A refusal sends the focus back to the number; otherwise it stays on the party
        // code.
        if (refused)
            m_desktop->expectBox();
        focus("txtPartyCode");
        QCOMPARE(focused(), refused ? QStringLiteral("txtVchNo") : QStringLiteral("txtPartyCode"));
        if (refused)
            QCOMPARE(m_desktop->boxes().last().text, QStringLiteral("Vch No. Already exists"));
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the code moc generates for it has to be
// included below, after the full class definition.
ORVANTA_TEST(TestMilkSale)
#include "tst_milksale.moc"
