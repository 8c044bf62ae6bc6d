/*
 * Tests the main window from start to exit: its states with and without a company, the ribbon, the
 * hidden menu bar, shortcuts, user rights and the closing rules. init() builds a ShellFixture and
 * shows the window, which opens the company list. A test that needs an open company calls login(),
 * usually clears the recorded calls, and then acts by button, key or handler. Results are read
 * from the recorded screen requests, the scripted desktop's boxes and the state of the menu.
 * Options and rights rows must be written before login().
 */
#include "companyfixture.h"
#include "recordingscreens.h"
#include "ui/childwindow.h"
#include "ui/screen.h"

#include "data/dbmodule.h"
#include "data/rights.h"
#include "platform/desktop/background.h"
#include "platform/widgets/ribbon.h"
#include "shell/classicmenu.h"
#include "shell/mdimain.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

class TestMdiMain : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test and data row, so menu states, recorded calls and boxes do not carry
    // over.
    std::unique_ptr<ShellFixture> m_f;

    // What the login does after a successful sign-in.
    void login(const QString &position)
    {
        // The position must be in the session before MakeMenuOn() runs, because the menu items are
        // checked against that position's rights as soon as login() returns.
        m_f->company.session().signIn({1, QStringLiteral("user"), position}, 1);
        mainwindow::SetCaption(QStringLiteral("caption after login"));
        dbModule::SetCompanyOpenState();
        mainwindow::MakeMenuOn();
    }

    // Where the keys go: the focused widget, or the window.
    QWidget *keyTarget() const
    {
        // While a menu is open the keys belong to its popup, although the focus widget behind it
        // stays the same. That is why the popup is asked for first. The window itself is the last
        // resort when nothing has the focus.
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget() ? QApplication::focusWidget() : &m_f->main;
    }

    // Types keys as written: "+Alt" and "-Alt" press and release a modifier
    // key (Alt, Ctrl, Shift), any other word is a key pressed and released
    // with the modifiers held.
    void type(const QString &keys)
    {
        static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifier>> modifierKeys{
            {QStringLiteral("Alt"), {Qt::Key_Alt, Qt::AltModifier}},
            {QStringLiteral("Ctrl"), {Qt::Key_Control, Qt::ControlModifier}},
            {QStringLiteral("Shift"), {Qt::Key_Shift, Qt::ShiftModifier}}};
        // A modifier joins this set after its own press and leaves it before its own release. With
        // "+Alt K -Alt", the press and release of Alt are sent without AltModifier, and K in
        // between carries it.
        Qt::KeyboardModifiers held;
        for (const QString &word : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QChar sign = word.front();
            if (sign == QLatin1Char('+') || sign == QLatin1Char('-')) {
                // A name other than Alt, Ctrl or Shift is not in the table and would give an empty
                // key, so new modifiers have to be added above first.
                const auto [key, modifier] = modifierKeys.value(word.mid(1));
                if (sign == QLatin1Char('+')) {
                    QTest::keyPress(keyTarget(), key, held);
                    held |= modifier;
                } else {
                    held &= ~modifier;
                    QTest::keyRelease(keyTarget(), key, held);
                }
            } else {
                // The target is looked up again for each word, so in "F10 Right" the second key
                // goes to the menu that F10 has opened. Only the key of the parsed word is used: a
                // word "Ctrl+A" would lose its Ctrl and has to be written "+Ctrl A -Ctrl".
                QTest::keyClick(keyTarget(), QKeySequence(word)[0].key(), held);
            }
        }
    }

    QMenuBar *menuBar() const { return m_f->main.menu().bar(); }
    // Gives the object name of the open popup, which for a menu is its item name such as
    // mnuCompany, or an empty string with no popup open.
    QString openMenu() const
    {
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup->objectName() : QString();
    }

    QStringList buttonCaptions(const QString &category) const
    {
        QStringList captions;
        for (const QString &key : m_f->main.ribbon()->buttonKeys(category))
            captions << m_f->main.ribbon()->button(key)->text();
        return captions;
    }

private slots:
    void init()
    {
        m_f = std::make_unique<ShellFixture>();
        // Shown after the fixture is complete, because showing the window opens the company list
        // and the recording openers must be registered by then.
        m_f->main.Show();
    }

    void cleanup()
    {
        QVERIFY2(m_f->desktop.unexpected().isEmpty(),
                 qPrintable(m_f->desktop.unexpected().join('\n')));
        m_f.reset();
    }

    void startsClosedWithTheCompanyList()
    {
        QVERIFY(m_f->main.windowState() & Qt::WindowMaximized);
        QVERIFY(m_f->main.ribbon()->isHidden());
        QCOMPARE(m_f->main.windowTitle(), mainwindow::ExecutableName());
        QCOMPARE(m_f->screens.names(), QStringList{QStringLiteral("frmCompanyMaster")});
        QCOMPARE(m_f->main.mdiArea()->subWindowList().size(), 1);
        // With no company open, Close and Administration are off and Exit is on. After a login,
        // Exit is off and Close is on, as rightsAndPositionSwitchItems() checks.
        QVERIFY(!m_f->main.menu().isEnabled(QStringLiteral("mnuClose")));
        QVERIFY(m_f->main.menu().isEnabled(QStringLiteral("mnuExit")));
        QVERIFY(!m_f->main.menu().isEnabled(QStringLiteral("mnuAdministration")));
        QCOMPARE(modVoucherModify::FieldBackColor(), QColor(237, 243, 243));
        QCOMPARE(m_f->main.statusPanel(1)->text(), QStringLiteral("Orvanta"));
        QVERIFY(m_f->main.findChild<QMenuBar *>()->isHidden());
    }

    // With no company open, closing the last window (the company list, the
    // login, the company form) brings the company list back; with a company
    // open, or while the program ends, it does not.
    void noDeadEndWithoutACompany()
    {
        // Drops the call recorded when init() showed the window, so the name found below can only
        // come from closing the list.
        m_f->screens.clear();
        m_f->main.mdiArea()->closeAllSubWindows();
        // Keeps the event loop running until the list is back, so the test does not depend on
        // whether it is reopened during the closing or on a later turn of the loop.
        QTRY_COMPARE(m_f->screens.names(), QStringList{QStringLiteral("frmCompanyMaster")});
        QTRY_COMPARE(m_f->main.mdiArea()->subWindowList().size(), 1);

        login(QStringLiteral("SUPER USER"));
        m_f->screens.clear();
        m_f->main.mdiArea()->closeAllSubWindows();
        // Nothing is expected to happen, so there is no condition to wait for. The 20 ms give a
        // queued reopening time to show itself before the checks.
        QTest::qWait(20);
        QVERIFY(m_f->screens.calls().isEmpty());
        QVERIFY(m_f->main.mdiArea()->subWindowList().isEmpty());
    }

    // The main window covers the screen's available area even where nothing
    // maximises it.
    void mainWindowCoversTheAvailableArea()
    {
        // Compares the size only, against the available area, which leaves out space taken by task
        // bars and the like.
        QCOMPARE(m_f->main.geometry().size(), m_f->main.screen()->availableGeometry().size());
    }

    // A screen that closes itself leaves no empty frame behind.
    void screenClosingItselfTakesItsFrame()
    {
        auto *screen = new QWidget;
        // Closing deletes the screen itself, so what the test watches is the frame around it. The
        // count is taken after ShowChild() and includes that frame.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        m_f->main.ShowChild(screen);
        const qsizetype before = m_f->main.mdiArea()->subWindowList().size();
        screen->close();
        QTRY_COMPARE(m_f->main.mdiArea()->subWindowList().size(), before - 1);
    }

    void enterPressesTheFocusedButton()
    {
        auto *screen = new ui::Screen("frmTest", QStringLiteral("Test"));
        auto *button = new QPushButton(QStringLiteral("&Save"), screen);
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
        m_f->main.ShowChild(screen);
        // A push button outside a dialog is not auto-default, which is the property that lets
        // Return click it in a dialog. Exactly one click is expected, so Return must not be
        // handled twice either.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks, 1);
    }

    void companyOpenCaptionSpacing()
    {
        // Fixes the number that appears after the # in the caption, so the expected text does not
        // depend on the build.
        SubMain::ReleaseId() = QStringLiteral("191128");
        const QString caption = mainwindow::CompanyOpenCaption(
            {QStringLiteral("Shree Dairy"), QStringLiteral("Anand"), QDate(2019, 4, 1),
             QDate(2020, 3, 31), QStringLiteral("ram"), QStringLiteral("SUPER USER"),
             QStringLiteral("/data/Shree")});
        // Dates are written as day, month and two-digit year, so 1 April 2019 becomes 01-04-19.
        // The spacing counts too: four spaces stand before the company and two before the folder.
        QCOMPARE(caption, mainwindow::ExecutableName() +
                              QStringLiteral(" #191128    [Shree Dairy, Anand] [FY = 01-04-19 to "
                                             "31-03-20] User=ram [SUPER USER]  @/data/Shree"));
    }

    void loginShowsTheRibbonInOrder()
    {
        login(QStringLiteral("SUPER USER"));
        platform::Ribbon *ribbon = m_f->main.ribbon();
        QVERIFY(!ribbon->isHidden());
        QCOMPARE(ribbon->theme(), int(platform::Ribbon::Blue));
        QCOMPARE(ribbon->tabCaptions(), (QStringList{"Milk", "Stock"}));
        // Keys are names and not positions. The lists give the order on the ribbon, which is why
        // they are not sorted by number.
        QCOMPARE(ribbon->categoryKeys("2"),
                 (QStringList{"5", "8", "12", "2", "9", "10", "11", "16"}));
        QCOMPARE(ribbon->categoryKeys("3"), (QStringList{"21", "22", "23", "25", "24", "6", "7"}));
        QCOMPARE(ribbon->categoryCaption("25"), QStringLiteral("Commission"));
        QCOMPARE(buttonCaptions("16"), (QStringList{"Summary", "Balances", "Profit"}));
        QCOMPARE(buttonCaptions("7"), (QStringList{"SMS", "Dairy", "Users"}));
        QCOMPARE(buttonCaptions("8"), (QStringList{"Purchase", "Register"}));
        // Collects the button keys tab by tab and category by category, so a button moved to
        // another place changes the list even though the set of keys stays the same. There are 32
        // of them, the number secondLoginBuildsTheRibbonAfresh() expects as well.
        QStringList keys;
        for (const QString &tab : ribbon->tabKeys())
            for (const QString &category : ribbon->categoryKeys(tab))
                keys << ribbon->buttonKeys(category);
        QCOMPARE(keys,
                 (QStringList{"21", "51", "31", "42", "77", "78", "75", "76",  "32", "44", "66",
                              "67", "55", "58", "56", "54", "79", "59", "60",  "71", "72", "61",
                              "62", "81", "82", "73", "74", "25", "3",  "101", "57", "6"}));
        QCOMPARE(ribbon->currentTab(), 0);
        QCOMPARE(ribbon->button("21")->toolTip(), QStringLiteral("Create New Farmer Account"));
        QCOMPARE(ribbon->button("75")->toolTip(), QStringLiteral("Bill"));
        QVERIFY(ribbon->button("59")->property("more").toBool());
        QVERIFY(ribbon->dialogButton("5"));
        QCOMPARE(m_f->main.mdiArea()->background().color(), ribbon->backColor());
        // The caption set during login() must survive the building of the ribbon.
        QCOMPARE(m_f->main.windowTitle(), QStringLiteral("caption after login"));
    }

    // After a login the keys are on the ribbon's tabs, whether the password
    // check was quick or long enough to show the busy bar, the first login
    // of the run or a later one.
    void loginLeavesTheKeysOnTheRibbonTabs_data()
    {
        // checkMs is how long the password check takes, with 600 for the rows that want the busy
        // bar. logins is how many times the login is gone through in one run.
        QTest::addColumn<int>("checkMs");
        QTest::addColumn<int>("logins");
        QTest::newRow("quick check") << 0 << 1;
        QTest::newRow("check behind the busy bar") << 600 << 1;
        QTest::newRow("second login, quick") << 0 << 2;
        QTest::newRow("second login behind the bar") << 600 << 2;
    }

    void loginLeavesTheKeysOnTheRibbonTabs()
    {
        QFETCH(int, checkMs);
        QFETCH(int, logins);
        m_f->main.activateWindow();
        // The application has no focus widget while none of its windows is active, so the focus
        // comparisons below would fail without this wait. Other tests that send keys start the
        // same way.
        QVERIFY(QTest::qWaitForWindowActive(&m_f->main));
        for (int round = 0; round < logins; ++round) {
            // The login screen, its password box holding the keys.
            auto *screen = new ui::Screen("frmLogin", QStringLiteral("Login"));
            auto *password = new QLineEdit(screen);
            new QPushButton(QStringLiteral("&Login"), screen);
            screen->setLayout(new QVBoxLayout);
            screen->layout()->addWidget(password);
            m_f->main.ShowChild(screen);
            // The company list closes once the login shows.
            for (QMdiSubWindow *frame : m_f->main.mdiArea()->subWindowList())
                if (ui::screenIn(frame) != screen)
                    frame->close();
            password->setFocus();
            // The password box must really hold the keys first, otherwise the final check could
            // pass without the focus having moved.
            QTRY_COMPARE(QApplication::focusWidget(), password);
            platform::desktop::RunInBackground(
                QStringLiteral("Checking the password ..."),
                [checkMs](const auto &) { QThread::msleep(checkMs); });
            login(QStringLiteral("SUPER USER"));
            screen->close();
            // Closing the login screen can set off further focus changes. The wait lets them run,
            // so the check sees where the keys end up and not a place they merely passed through.
            QTest::qWait(50);
            QTRY_COMPARE(QApplication::focusWidget(), m_f->main.ribbon()->findChild<QTabBar *>());
            // The company is closed between two rounds but not after the last, so the second login
            // starts from the closed state as it would in use.
            if (round + 1 < logins)
                dbModule::SetCompanyClosedState();
        }
    }

    // Closing the company hides the ribbon and puts the bare program name back into the title. The
    // next login must fill the ribbon again without adding to what was there.
    void secondLoginBuildsTheRibbonAfresh()
    {
        login(QStringLiteral("SUPER USER"));
        dbModule::SetCompanyClosedState();
        QVERIFY(m_f->main.ribbon()->isHidden());
        QCOMPARE(m_f->main.windowTitle(), mainwindow::ExecutableName());
        login(QStringLiteral("CLERK"));
        QCOMPARE(m_f->main.ribbon()->tabKeys().size(), 2);
        QCOMPARE(m_f->main.ribbon()->buttonKeys("5").size(), 2);
        // Counts the button widgets themselves and not the keys. Buttons left over from the first
        // login would show here as 64 instead of 32, while the key lists could still look right.
        QCOMPARE(m_f->main.ribbon()
                     ->findChildren<QToolButton *>(QRegularExpression("^ribbonButton_"))
                     .size(),
                 32);
    }

    void rightsAndPositionSwitchItems_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("deniedEntry");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("profileVisible");
        // An empty deniedEntry means that no rights row is written, and the item is then enabled.
        QTest::newRow("super user, no rows") << "SUPER USER"
                                             << ""
                                             << "mnuLedger" << true << true;
        // The position is compared with its case, so "super user" does not get the user profile
        // item. mnuUser stays enabled because no row refuses it.
        QTest::newRow("small letters are not the super user") << "super user"
                                                              << ""
                                                              << "mnuUser" << true << false;
        // A row with View set to N switches off the items that belong to its entry, here
        // mnuMonthlySummary for Account Reports. The clerk does not see the user profile item in
        // any of these rows.
        QTest::newRow("account reports refused") << "CLERK"
                                                 << "Account Reports"
                                                 << "mnuMonthlySummary" << false << false;
        QTest::newRow("inventory reports refused") << "CLERK"
                                                   << "Inventory Reports"
                                                   << "mnuDeliveryReportOrdeWise" << false << false;
        QTest::newRow("user view refused") << "CLERK"
                                           << "User"
                                           << "mnuUser" << false << false;
        QTest::newRow("bill register refused") << "CLERK"
                                               << "Bill Register"
                                               << "mnuQuickBillRegister" << false << false;
    }

    void rightsAndPositionSwitchItems()
    {
        QFETCH(QString, position);
        QFETCH(QString, deniedEntry);
        QFETCH(QString, item);
        QFETCH(bool, enabled);
        QFETCH(bool, profileVisible);
        // Written before login(), since that is when the menu items are set from the rights rows.
        if (!deniedEntry.isEmpty())
            m_f->company.denyView(position, deniedEntry);
        login(position);
        QCOMPARE(m_f->main.menu().isEnabled(item), enabled);
        QCOMPARE(m_f->main.menu().item(QStringLiteral("mnuUserProfile"))->isVisible(),
                 profileVisible);
        QVERIFY(!m_f->main.menu().isEnabled(QStringLiteral("mnuExit")));
        QVERIFY(m_f->main.menu().isEnabled(QStringLiteral("mnuClose")));
    }

    void ribbonOpensItsScreen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("ot17");
        QTest::addColumn<QVariant>("ot18");
        QTest::addColumn<QString>("screen");
        // An invalid variant is stored as NULL, the value of an option that was never set.
        const QVariant none;
        const QVariant yes(QStringLiteral("Y"));
        QTest::newRow("farmer, new entry") << "21" << none << none << "frmAccounts";
        QTest::newRow("address book") << "51" << none << none << "frmAddressBook";
        QTest::newRow("purchase with devices") << "31" << none << none << "frmMilkPurchase";
        // Only a capital Y switches the option on. A small y in OT18 still opens frmMilkPurchase,
        // and Y opens frmMilkPurchase2.
        QTest::newRow("purchase, OT18 small y")
            << "31" << none << QVariant(QStringLiteral("y")) << "frmMilkPurchase";
        QTest::newRow("purchase without devices") << "31" << none << yes << "frmMilkPurchase2";
        QTest::newRow("purchase register") << "42" << none << yes << "frmMilkPurchaseRegister";
        // Y in OT17 chooses the detailed form of both the purchase register (key 42) and the sale
        // register (key 78). NULL and N give the plain one.
        QTest::newRow("detailed purchase register")
            << "42" << yes << none << "frmMilkPurchaseRegisterDetailed";
        QTest::newRow("detailed sale register")
            << "78" << yes << none << "frmMilkSaleRegisterDetailed";
        QTest::newRow("sale register, OT17 N")
            << "78" << QVariant(QStringLiteral("N")) << none << "frmMilkSaleRegister";
        QTest::newRow("milk sale") << "77" << none << none << "frmMilkSale";
        QTest::newRow("payment") << "32" << none << none << "frmPayment";
        QTest::newRow("receipt") << "66" << none << none << "frmReceipt";
        QTest::newRow("items, the more button") << "59" << none << none << "frmItems";
        QTest::newRow("item purchase") << "71" << none << none << "frmPurchase";
        QTest::newRow("item sale") << "61" << none << none << "frmSale1";
        QTest::newRow("commission") << "81" << none << none << "frmCommissionEntry";
        QTest::newRow("balances") << "54" << none << none << "frmOutstandingRecievable";
        QTest::newRow("rate list") << "25" << none << none << "frmMilkRates";
        QTest::newRow("settings through the menu") << "3" << none << none << "frmOptions";
        QTest::newRow("users through the menu") << "6" << none << none << "frmUsers";
        QTest::newRow("sms templates") << "101" << none << none << "frmSMSTemplate";
        QTest::newRow("dairy") << "57" << none << none << "frmCreateCompany";
    }

    void ribbonOpensItsScreen()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, ot17);
        QFETCH(QVariant, ot18);
        QFETCH(QString, screen);
        m_f->company.setOptions(ot17, ot18);
        login(QStringLiteral("SUPER USER"));
        // Clearing after the login leaves the button's own call as the only one to compare.
        m_f->screens.clear();
        m_f->main.ribbon()->button(key)->click();
        QCOMPARE(m_f->screens.names(), QStringList{screen});
        // A command never hands a stored entry over: entry screens start new.
        QVERIFY(!m_f->screens.calls().first().request.as<screens::EntryRequest>());
        // The recorded name shows what was asked for. This shows that the new screen is also the
        // active one in the window.
        QCOMPARE(ui::screenIn(m_f->main.mdiArea()->activeSubWindow())->objectName(), screen);
    }

    void newInstanceScreensAreAskedForOne()
    {
        login(QStringLiteral("SUPER USER"));
        m_f->screens.clear();
        m_f->main.ribbon()->button("57")->click();
        const screens::Request request = m_f->screens.calls().first().request;
        // The request must ask for a new window and carry the company details type. as() is tested
        // like a pointer and counts as false when the request holds something else.
        QVERIFY(request.window == screens::Window::New);
        QVERIFY(request.as<screens::CompanyDetailsRequest>());
    }

    void settingsWithoutOptionsRowShowTheErrorBox_data()
    {
        // The three buttons whose screen depends on an option: key 31 reads OT18, and keys 42 and
        // 78 read OT17.
        QTest::addColumn<QString>("key");
        QTest::newRow("purchase") << "31";
        QTest::newRow("purchase register") << "42";
        QTest::newRow("sale register") << "78";
    }

    void settingsWithoutOptionsRowShowTheErrorBox()
    {
        QFETCH(QString, key);
        // Removes the Options row altogether, which is not the same as a row of NULLs. With NULLs
        // the plain screen opens, while with no row the command must stop at one error box and
        // open nothing.
        m_f->company.setOptions({}, {}, true);
        login(QStringLiteral("SUPER USER"));
        m_f->screens.clear();
        m_f->desktop.expectBox();
        m_f->main.ribbon()->button(key)->click();
        QVERIFY(m_f->screens.calls().isEmpty());
        QCOMPARE(m_f->desktop.boxes().size(), 1);
        QVERIFY(m_f->desktop.boxes().first().text.startsWith("Information Message No. : 3021\n"));
    }

    void absentScreenOrUnknownKeyDoesNothing()
    {
        login(QStringLiteral("SUPER USER"));
        // From here on no screen name has an opener. Key 51 is on the ribbon but its screen is
        // absent, and key 999 is not on the ribbon at all. Both must pass without a box.
        m_f->screens.unregisterAll();
        m_f->main.ACPRibbon2_ButtonClick(QStringLiteral("999"), {});
        m_f->main.ribbon()->button("51")->click();
        QCOMPARE(m_f->main.mdiArea()->subWindowList().size(), 1); // the company list only
        QVERIFY(m_f->desktop.boxes().isEmpty());
    }

    void shortcutReachesItsCommand_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("companyOpen");
        // An empty screen means that the command runs but opens nothing. The item column still
        // proves that the key reached its command.
        QTest::addColumn<QString>("screen");
        // The one row run with no company open, as mnuOpen is used from that state. The other rows
        // sign in first.
        QTest::newRow("Ctrl+F1 open") << "Ctrl+F1"
                                      << "mnuOpen" << false << "frmCompanyMaster";
        QTest::newRow("Ctrl+Q home screen") << "Ctrl+Q"
                                            << "mnuShowHomeScreen" << true << "";
        QTest::newRow("Ctrl+A account") << "Ctrl+A"
                                        << "mnuAccount" << true << "frmAccounts";
        QTest::newRow("Ctrl+I item") << "Ctrl+I"
                                     << "mnuItem" << true << "frmItems";
        QTest::newRow("Ctrl+O order form") << "Ctrl+O"
                                           << "mnuOrderForm" << true << "";
        QTest::newRow("Ctrl+B bill") << "Ctrl+B"
                                     << "mnuBill" << true << "frmBill";
        QTest::newRow("F5 payment") << "F5"
                                    << "mnuPayment" << true << "frmPayment";
        QTest::newRow("F6 receipt") << "F6"
                                    << "mnuReceipt" << true << "frmReceipt";
        QTest::newRow("F7 journal opens nothing") << "F7"
                                                  << "mnuJournal" << true << "";
        QTest::newRow("F8 contra opens nothing") << "F8"
                                                 << "mnuContra" << true << "";
        QTest::newRow("Ctrl+D day book") << "Ctrl+D"
                                         << "mnuDayBookViewer" << true << "";
        QTest::newRow("Ctrl+L ledger") << "Ctrl+L"
                                       << "mnuLedger" << true << "";
        QTest::newRow("Ctrl+T statement") << "Ctrl+T"
                                          << "mnuAccountStatement" << true << "";
        QTest::newRow("Ctrl+J interest") << "Ctrl+J"
                                         << "mnuInterestCalculation" << true << "";
    }

    void shortcutReachesItsCommand()
    {
        QFETCH(QString, keys);
        QFETCH(QString, item);
        QFETCH(bool, companyOpen);
        QFETCH(QString, screen);
        if (companyOpen)
            login(QStringLiteral("SUPER USER"));
        m_f->main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->main));
        m_f->screens.clear();
        QSignalSpy run(&m_f->main.menu(), &shell::ClassicMenu::commandRun);
        // Checks the assigned shortcut before using it, so a wrong assignment fails here with both
        // keys named and not later as a missing signal.
        QCOMPARE(m_f->main.menu().shortcut(item), QKeySequence(keys));
        QTest::keySequence(&m_f->main, QKeySequence(keys));
        // Exactly one run is expected. A shortcut handled by both the menu and the window would
        // give two.
        QCOMPARE(run.size(), 1);
        QCOMPARE(run.first().first().toString(), item);
        QCOMPARE(m_f->screens.names(), screen.isEmpty() ? QStringList() : QStringList{screen});
        // The test for an empty screen protects first(), which must not be called on an empty list
        // of calls. A request that is not an entry request gives a null entry and passes.
        if (item != QLatin1String("mnuOpen") && item != QLatin1String("mnuShowHomeScreen") &&
            !item.startsWith(QLatin1String("mnuJ")) && item != QLatin1String("mnuContra") &&
            !screen.isEmpty()) {
            // A command for a new entry asks for no stored one.
            const auto *entry = m_f->screens.calls().first().request.as<screens::EntryRequest>();
            QVERIFY(!entry || entry->voucherId == 0);
        }
    }

    // F10, or Alt pressed and released with nothing between, shows the bar
    // with its first menu open; Alt held for a combination does not.
    void keysShowTheMenuBar_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("shown");
        QTest::newRow("F10") << "F10" << true;
        QTest::newRow("Alt alone") << "+Alt -Alt" << true;
        // The letter between press and release makes this a combination, so releasing Alt must not
        // show the bar.
        QTest::newRow("Alt with a letter") << "+Alt K -Alt" << false;
        QTest::newRow("Alt with a function key") << "+Alt F4 -Alt" << false;
        // Alt does not count as pressed alone when another modifier is already down, and in the
        // next row a modifier that joins later spoils it as well.
        QTest::newRow("Ctrl and Alt") << "+Ctrl +Alt -Alt -Ctrl" << false;
        QTest::newRow("Alt and Shift") << "+Alt +Shift -Shift -Alt" << false;
        QTest::newRow("a letter, then Alt alone") << "K +Alt -Alt" << true;
        // A combination must not spoil the next press: the first Alt is used up by K, and the
        // second one still shows the bar.
        QTest::newRow("Alt with a letter, then Alt alone") << "+Alt K -Alt +Alt -Alt" << true;
    }

    void keysShowTheMenuBar()
    {
        QFETCH(QString, keys);
        QFETCH(bool, shown);
        m_f->main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->main));
        // Makes sure the bar starts hidden, so that its being visible afterwards is the work of
        // the keys.
        QVERIFY(menuBar()->isHidden());
        type(keys);
        QCOMPARE(menuBar()->isVisible(), shown);
        QCOMPARE(openMenu(), shown ? QStringLiteral("mnuCompany") : QString());
        // The one name is the company list opened by init(). The keys may show the bar but must
        // not run a command.
        QCOMPARE(m_f->screens.names(), QStringList{QStringLiteral("frmCompanyMaster")});
    }

    // Escape closes the menu, hides the bar and gives the keys back.
    void escapeHidesTheMenuBar()
    {
        login(QStringLiteral("SUPER USER"));
        m_f->main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->main));
        QWidget *balances = m_f->main.ribbon()->button("54");
        // Gives the keys a known place that is neither the bar nor the default, so the check after
        // Escape can tell whether they came back to it.
        balances->setFocus();
        // F10 opens mnuCompany, and Right moves on to mnuAdministration, which is enabled after
        // the login. Escape is thus tried from a menu other than the first.
        type(QStringLiteral("F10 Right"));
        QCOMPARE(openMenu(), QStringLiteral("mnuAdministration"));
        type(QStringLiteral("Escape"));
        QTRY_VERIFY(menuBar()->isHidden());
        // Asks the window for its own focus child, which stays set even if the window is not the
        // active one at that moment.
        QCOMPARE(m_f->main.focusWidget(), balances);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // The bar shows the items as the states set them, and a command chosen
    // on it runs and hides the bar.
    void commandChosenOnTheBar_data()
    {
        QTest::addColumn<bool>("companyOpen");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("screen");
        // The keys are typed after F10, so a single letter picks an item of the company menu that
        // F10 has opened.
        QTest::newRow("restore") << false << "R"
                                 << "frmRestore";
        QTest::newRow("backup") << false << "B"
                                << "frmBackup";
        QTest::newRow("open shows the company list") << false << "Down Down Return"
                                                     << "frmCompanyMaster";
        QTest::newRow("company information") << true << "I"
                                             << "frmCompany";
        QTest::newRow("entry numbering") << true << "V"
                                         << "frmVoucherNumbering";
        QTest::newRow("calendar") << true << "Right Right Right Right L"
                                  << "frmCalendar";
        // Left from the first menu goes round to the last one, where Return runs the current item.
        QTest::newRow("remove null") << true << "Left Return"
                                     << "frmRemoveNull";
        QTest::newRow("payment, shown with its key")
            << true << "Right Right Down Down Down Down Down Return"
            << "frmPayment";
        // Disabled items are there but do nothing; the bar stays.
        QTest::newRow("restore with a company open") << true << "R"
                                                     << "";
        QTest::newRow("company information with none open") << false << "I"
                                                            << "";
    }

    void commandChosenOnTheBar()
    {
        QFETCH(bool, companyOpen);
        QFETCH(QString, keys);
        QFETCH(QString, screen);
        if (companyOpen)
            login(QStringLiteral("SUPER USER"));
        m_f->main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->main));
        m_f->screens.clear();
        type(QStringLiteral("F10 ") + keys);
        // A disabled item leaves the bar open, so Escape is needed here to hide it. After that
        // both branches meet the same closing checks.
        if (screen.isEmpty()) {
            QTest::qWait(20);
            QVERIFY(m_f->screens.calls().isEmpty());
            QVERIFY(menuBar()->isVisible());
            type(QStringLiteral("Escape"));
        } else {
            QCOMPARE(m_f->screens.names(), QStringList{screen});
        }
        QTRY_VERIFY(menuBar()->isHidden());
        QVERIFY(!QApplication::activePopupWidget());
        if (!screen.isEmpty())
            QCOMPARE(ui::screenIn(m_f->main.mdiArea()->activeSubWindow())->objectName(), screen);
    }

    // What the bar shows: captions without their picture tags, no side bar
    // items, section headings, and each shortcut beside its item.
    void menuShowsPlainCaptions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("separator");
        QTest::newRow("picture tag") << "mnuCompanyInfo"
                                     << "Company &Info" << true << false;
        QTest::newRow("side bar") << "mnuSbar1"
                                  << "" << false << false;
        // A section is a separator that carries a text. The plain separator below has none.
        QTest::newRow("section") << "mnuSep10"
                                 << "Outstanding Analysis" << true << true;
        QTest::newRow("separator") << "mnuSep11"
                                   << "" << true << true;
        QTest::newRow("shortcut") << "mnuPayment"
                                  << "&Payment\tF5" << true << false;
        QTest::newRow("hidden item") << "mnuAccountStatement"
                                     << "Account &Statement\tCtrl+T" << false << false;
    }

    void menuShowsPlainCaptions()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        QFETCH(bool, separator);
        const QAction *action = m_f->main.menu().item(item);
        QCOMPARE(action->isVisible(), visible);
        QCOMPARE(action->isSeparator(), separator);
        // The text is compared for visible items only, so the text given for a hidden item is not
        // checked.
        if (visible)
            QCOMPARE(action->text(), text);
    }

    void shortcutOfADisabledMenuDoesNothing()
    {
        m_f->main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->main));
        m_f->screens.clear();
        // Ctrl+A belongs to mnuAccount and opens frmAccounts after a login. Here nobody has signed
        // in, so the key must do nothing.
        QTest::keySequence(&m_f->main, QKeySequence(QStringLiteral("Ctrl+A")));
        QVERIFY(m_f->screens.calls().isEmpty());
    }

    void calculatorKeyStartsTheCalculator()
    {
        login(QStringLiteral("SUPER USER"));
        m_f->main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->main));
        QTest::keyClick(&m_f->main, Qt::Key_F11);
        QCOMPARE(m_f->desktop.startedPrograms().size(), 1);
        // Only the end of the path is compared, because the folder before it differs from one
        // system to another.
        QVERIFY(m_f->desktop.startedPrograms().first().program.endsWith("/calc.exe"));
    }

    void paymentCommandSetsItsHeading()
    {
        login(QStringLiteral("SUPER USER"));
        m_f->screens.clear();
        // Calls the command's handler directly, so what is tested is the request and not the menu
        // or a shortcut.
        m_f->main.mnuPayment_Click();
        QCOMPARE(m_f->screens.names(), QStringList{QLatin1String(screens::frmPayment)});
        // The heading travels in the request, for the screen to set itself.
        const auto *entry = m_f->screens.calls().first().request.as<screens::EntryRequest>();
        // A request of another type gives null, and the check ends the test before the members are
        // read.
        QVERIFY(entry);
        QCOMPARE(entry->heading, QStringLiteral("PAYMENT"));
        QCOMPARE(entry->voucherId, 0);
    }

    // The command shows one critical box and leaves the window open. The company has to be closed
    // first, which is what mnuClose_Click() does.
    void exitIsRefusedWhileACompanyIsOpen()
    {
        login(QStringLiteral("SUPER USER"));
        m_f->desktop.expectBox();
        m_f->main.mnuExit_Click();
        QCOMPARE(m_f->desktop.boxTexts(), QStringList{QStringLiteral("First Close the Company")});
        QCOMPARE(m_f->desktop.boxes().first().icon, platform::MsgIcon::Critical);
        QVERIFY(m_f->main.isVisible());
    }

    void exitClosesTheWindowWithNoCompanyOpen()
    {
        // No login comes before this, so the same command closes the window and the company list
        // in it, without a box.
        m_f->main.mnuExit_Click();
        QVERIFY(!m_f->main.isVisible());
        QVERIFY(m_f->main.mdiArea()->subWindowList().isEmpty());
    }

    void closeBoxEndsEvenWithAScreenThatRefuses()
    {
        // An entry being typed is dropped without a question.
        class Refusing : public QWidget
        {
        protected:
            // Ignoring the event is how a widget refuses to close, so an ordinary request to close
            // its frame would leave it standing.
            void closeEvent(QCloseEvent *event) override { event->ignore(); }
        };
        m_f->main.ShowChild(new Refusing);
        // The company list from init() and the refusing screen. Both must be gone after close(),
        // which returns true only when the window accepted the closing.
        QCOMPARE(m_f->main.mdiArea()->subWindowList().size(), 2);
        QVERIFY(m_f->main.close());
        QVERIFY(m_f->main.mdiArea()->subWindowList().isEmpty());
    }

    void closeCommandClosesTheCompany()
    {
        login(QStringLiteral("SUPER USER"));
        // Opens a screen first, so the check for an empty window below also covers a screen that
        // was in use when the company closed.
        m_f->main.ribbon()->button("51")->click();
        m_f->main.mnuClose_Click();
        QVERIFY(m_f->main.ribbon()->isHidden());
        // The state after closing is not the one at the start: before a login Restore can be
        // chosen, as commandChosenOnTheBar() shows, but here it must be off.
        QVERIFY(!m_f->main.menu().isEnabled(QStringLiteral("mnuRestore")));
        QVERIFY(!m_f->main.menu().isEnabled(QStringLiteral("mnuDeleteCompany")));
        QVERIFY(m_f->main.menu().isEnabled(QStringLiteral("mnuExit")));
        QVERIFY(m_f->main.mdiArea()->subWindowList().isEmpty());
        QVERIFY(!m_f->company.session().isCompanyOpen());
    }

    void statusBarFollowsTheLockKeys()
    {
        m_f->main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->main));
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &m_f->main;
        // The steps below rely on Caps Lock starting as off. The first click then enables panel 2
        // and the second disables it again.
        QVERIFY(!m_f->main.statusPanel(2)->isEnabled());
        QTest::keyClick(focus, Qt::Key_CapsLock);
        QVERIFY(m_f->main.statusPanel(2)->isEnabled());
        // Insert has its own panel, 4, and is pressed while Caps Lock is on, so the two states
        // must be kept apart.
        QTest::keyClick(focus, Qt::Key_Insert);
        QVERIFY(m_f->main.statusPanel(4)->isEnabled());
        QTest::keyClick(focus, Qt::Key_CapsLock);
        QVERIFY(!m_f->main.statusPanel(2)->isEnabled());
        QVERIFY(!m_f->main.statusPanel(6)->text().isEmpty());
    }
};

ORVANTA_TEST(TestMdiMain)
#include "tst_mdimain.moc"
