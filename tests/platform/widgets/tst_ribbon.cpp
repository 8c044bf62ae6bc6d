/*
 * Exercises a ribbon widget through its public calls and through simulated mouse and keyboard
 * input. Two static helpers supply the content: a small ribbon whose keys clash on purpose, and a
 * single tab wide enough to run out of room. Each test builds its own ribbon, so no state passes
 * from one to the next. The tests of layout and focus show a window and wait for it before they
 * look at positions or send keys, and reach inner widgets by object name. A slot ending in _data
 * feeds rows to the slot it is named after, which runs once per row.
 */
#include "platform/widgets/ribbon.h"
#include "support/testmain.h"

#include <QApplication>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using platform::Ribbon;

class TestRibbon : public QObject
{
    Q_OBJECT

private:
    // Keys shared across kinds on purpose: "2" is a tab and a category.
    static void fill(Ribbon &ribbon)
    {
        // Parents go in before children, and redraw comes last. Each call takes its own key first
        // and, below tab level, the parent's key second. "3" is also both a tab and a button, and
        // "21" both a category and a button.
        ribbon.addTab("2", "Milk");
        ribbon.addTab("3", "Stock");
        // The closing true gives this category a dialog button; dialogButtonRaisesCatClick relies
        // on "5" having one and "2" not.
        ribbon.addCat("5", "2", "Farmers", true);
        // Added after "5" so that order of appending differs from sorted order; buttons "59" and
        // "3" below do the same.
        ribbon.addCat("2", "2", "Farmer Bill", false);
        ribbon.addCat("21", "3", "Items", false);
        ribbon.addButton("21", "5", "Farmer", 2, false, "Create New Farmer Account");
        ribbon.addButton("75", "2", "Bill", 1);
        ribbon.addButton("59", "21", "Items", 1, true, "");
        // Picture 99 lies far outside the list of two set below, which emptyToolTipIsTheCaption
        // relies on.
        ribbon.addButton("3", "21", "Settings", 99);
        ribbon.setImageList({QIcon(), QIcon()});
        ribbon.redraw();
    }

    // One tab of eight categories of two or three buttons each, wider than a
    // small display when every button is large.
    static QStringList fillWide(Ribbon &ribbon)
    {
        QStringList keys;
        ribbon.addTab("1", "Milk");
        for (int c = 0; c < 8; ++c) {
            const QString category = QString::number(10 + c);
            ribbon.addCat(category, "1", QStringLiteral("Category %1").arg(c), false);
            // Even categories get two buttons and odd ones three, 20 in all. Category 1 has key
            // "11", so its last button is "112"; two-digit category keys keep the joined keys
            // distinct. The list runs from left to right, and callers use it as the expected focus
            // order.
            for (int b = 0; b < 2 + c % 2; ++b) {
                keys << QStringLiteral("%1%2").arg(category).arg(b);
                ribbon.addButton(keys.last(), category, QStringLiteral("Button %1").arg(b), 1);
            }
        }
        ribbon.redraw();
        return keys;
    }

    static bool isCompact(const QToolButton *button)
    {
        return button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    }

    // Is the button wholly in sight within the ribbon's shown page?
    static bool inSight(const QToolButton *button, const Ribbon &ribbon)
    {
        // Climbs to the scroll area around the button; the cast below needs one to be there.
        auto *page = button->parentWidget();
        while (page && !qobject_cast<QScrollArea *>(page))
            page = page->parentWidget();
        const QWidget *view = static_cast<QScrollArea *>(page)->viewport();
        // The whole rectangle must fit: in a view 200 wide, a button 60 wide at x 150 is not in
        // sight. The second check catches a view that itself reaches beyond the ribbon.
        const QRect at(button->mapTo(view, QPoint(0, 0)), button->size());
        return view->rect().contains(at) &&
               ribbon.rect().contains(QRect(button->mapTo(&ribbon, QPoint(0, 0)), button->size()));
    }

private slots:
    void keepsTheOrderOfAppending()
    {
        Ribbon ribbon;
        fill(ribbon);
        QCOMPARE(ribbon.tabKeys(), (QStringList{"2", "3"}));
        QCOMPARE(ribbon.categoryKeys("2"), (QStringList{"5", "2"}));
        QCOMPARE(ribbon.buttonKeys("21"), (QStringList{"59", "3"}));
        QCOMPARE(ribbon.button("21")->text(), QStringLiteral("Farmer"));
        QCOMPARE(ribbon.currentTab(), 0);
    }

    void buttonClickCarriesKeyAndCaption()
    {
        Ribbon ribbon;
        fill(ribbon);
        QSignalSpy clicks(&ribbon, &Ribbon::ButtonClick);
        // Takes an index, not a key: 1 is the tab with key "3", whose page holds button "59".
        ribbon.setCurrentTab(1);
        ribbon.show();
        QTest::mouseClick(ribbon.button("59"), Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().at(0).toString(), QStringLiteral("59"));
        QCOMPARE(clicks.first().at(1).toString(), QStringLiteral("Items"));
    }

    // The tabs are reached by Tab, and the arrow keys change the page.
    void tabsChangeByKeyboard()
    {
        Ribbon ribbon;
        fill(ribbon);
        ribbon.show();
        // Keyboard focus is only given within an active window, so the check of focusWidget below
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&ribbon));
        auto *tabs = ribbon.findChild<QTabBar *>(QStringLiteral("ribbonTabs"));
        QCOMPARE(tabs->focusPolicy(), Qt::StrongFocus);
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(ribbon.currentTab(), 1);
        // One Tab must lead from the tabs straight to the first button of the newly chosen page.
        QTest::keyClick(tabs, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ribbon.button("59"));
    }

    // A button reached by the keyboard is pressed by Enter as by Space.
    void focusedButtonTakesEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void focusedButtonTakesEnter()
    {
        QFETCH(int, key);
        Ribbon ribbon;
        fill(ribbon);
        QSignalSpy clicks(&ribbon, &Ribbon::ButtonClick);
        ribbon.setCurrentTab(1);
        ribbon.show();
        ribbon.button("59")->setFocus();
        QTest::keyClick(ribbon.button("59"), Qt::Key(key));
        // Exactly one, so a key handled twice fails as well as one ignored.
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().at(0).toString(), QStringLiteral("59"));
    }

    void dialogButtonRaisesCatClick()
    {
        Ribbon ribbon;
        fill(ribbon);
        QSignalSpy cats(&ribbon, &Ribbon::CatClick);
        // A category without a dialog button yields null.
        QVERIFY(!ribbon.dialogButton("2"));
        ribbon.dialogButton("5")->click();
        QCOMPARE(cats.size(), 1);
        QCOMPARE(cats.first().at(0).toString(), QStringLiteral("5"));
    }

    void emptyToolTipIsTheCaption()
    {
        Ribbon ribbon;
        fill(ribbon);
        QCOMPARE(ribbon.button("21")->toolTip(), QStringLiteral("Create New Farmer Account"));
        QCOMPARE(ribbon.button("59")->toolTip(), QStringLiteral("Items"));
        QVERIFY(ribbon.button("59")->property("more").toBool());
        QVERIFY(!ribbon.button("3")->icon().isNull()); // out of the list: a stand-in picture
    }

    void themes_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("taken");
        QTest::newRow("blue") << 1 << 1;
        QTest::newRow("silver") << 2 << 2;
        // The first number is passed to setTheme, the second is what theme() must then report.
        QTest::newRow("unknown counts as black") << 7 << 0;
    }

    void themes()
    {
        QFETCH(int, theme);
        QFETCH(int, taken);
        Ribbon ribbon;
        ribbon.setTheme(theme);
        QCOMPARE(ribbon.theme(), taken);
        const QPixmap background = ribbon.loadBackground(QSize(10, 100));
        QCOMPARE(background.size(), QSize(10, 100));
        QCOMPARE(background.toImage().pixelColor(0, 0), ribbon.backColor());
    }

    // The ribbon takes the width it is given: with room, every button is
    // large; short of room, the categories from the right stand compact;
    // shorter still, the page scrolls. Every button stays in sight or is
    // brought into sight when the keys reach it, and the ribbon keeps its
    // height.
    void fitsTheWidthItIsGiven_data()
    {
        QTest::addColumn<int>("percent"); // of the width it asks
        QTest::addColumn<bool>("firstCompact");
        QTest::addColumn<bool>("lastCompact");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("room for all") << 100 << false << false << false;
        QTest::newRow("short of room") << 85 << false << true << false;
        QTest::newRow("narrow") << 20 << true << true << true;
    }

    void fitsTheWidthItIsGiven()
    {
        QFETCH(int, percent);
        QFETCH(bool, firstCompact);
        QFETCH(bool, lastCompact);
        QFETCH(bool, scrolls);
        QWidget window;
        auto *ribbon = new Ribbon(&window);
        const QStringList keys = fillWide(*ribbon);
        // Starts wide, so that the ribbon is first laid out with room and then shrunk. No layout
        // manages it, hence the geometry set by hand.
        window.resize(2400, 200);
        ribbon->setGeometry(0, 0, 2400, ribbon->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const int height = ribbon->height();
        // Worked out before the resize, rounding down: a hint of 2001 at 85 percent gives 1700.
        const int width = ribbon->sizeHint().width() * percent / 100;
        QVERIFY(ribbon->minimumSizeHint().width() <= width);

        ribbon->resize(width, ribbon->sizeHint().height());
        // Lets the event loop deliver pending layout events before the result is inspected.
        QTest::qWait(20);
        QVERIFY(ribbon->sizeHint().height() <= height);
        QCOMPARE(isCompact(ribbon->button(keys.first())), firstCompact);
        QCOMPARE(isCompact(ribbon->button(keys.last())), lastCompact);
        auto *onward = ribbon->findChild<QToolButton *>(QStringLiteral("ribbonScrollRight"));
        QVERIFY(onward);
        QCOMPARE(onward->isVisible(), scrolls);

        auto *tabs = ribbon->findChild<QTabBar *>(QStringLiteral("ribbonTabs"));
        tabs->setFocus();
        for (const QString &key : keys) {
            // The key goes to whichever widget has focus, so each step continues from the last,
            // starting at the tabs. The buttons must follow in the order of keys, with no other
            // stop between them.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), ribbon->button(key));
            QVERIFY2(inSight(ribbon->button(key), *ribbon), qPrintable(key));
        }
    }

    // The arrows of a page too wide for the ribbon move it along, each
    // offered while there is more to see on its side.
    void arrowsScrollThePage()
    {
        QWidget window;
        auto *ribbon = new Ribbon(&window);
        const QStringList keys = fillWide(*ribbon);
        window.resize(250, 200);
        ribbon->setGeometry(0, 0, 250, ribbon->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *back = ribbon->findChild<QToolButton *>(QStringLiteral("ribbonScrollLeft"));
        auto *onward = ribbon->findChild<QToolButton *>(QStringLiteral("ribbonScrollRight"));
        QVERIFY(!back->isEnabled());
        QVERIFY(onward->isEnabled());
        QVERIFY(!inSight(ribbon->button(keys.last()), *ribbon));
        // The limit of 100 clicks ends the loop even if the arrow never becomes disabled; the
        // check after it then fails.
        for (int i = 0; i < 100 && onward->isEnabled(); ++i)
            onward->click();
        QVERIFY(!onward->isEnabled());
        QVERIFY(back->isEnabled());
        QVERIFY(inSight(ribbon->button(keys.last()), *ribbon));
        QVERIFY(!inSight(ribbon->button(keys.first()), *ribbon));
    }

    void clearEmptiesTheRibbon()
    {
        Ribbon ribbon;
        fill(ribbon);
        ribbon.clear();
        QVERIFY(ribbon.tabKeys().isEmpty());
        // Looking up a key that is gone gives null.
        QVERIFY(!ribbon.button("21"));
    }
};

// The include below must follow the class: Q_OBJECT in a source file needs its generated
// meta-object code compiled into that same file.
ORVANTA_TEST(TestRibbon)
#include "tst_ribbon.moc"
