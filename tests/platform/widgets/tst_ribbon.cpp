#include "platform/widgets/ribbon.h"
#include "support/testmain.h"

#include <QApplication>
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
        ribbon.addTab("2", "Milk");
        ribbon.addTab("3", "Stock");
        ribbon.addCat("5", "2", "Farmers", true);
        ribbon.addCat("2", "2", "Farmer Bill", false);
        ribbon.addCat("21", "3", "Items", false);
        ribbon.addButton("21", "5", "Farmer", 2, false, "Create New Farmer Account");
        ribbon.addButton("75", "2", "Bill", 1);
        ribbon.addButton("59", "21", "Items", 1, true, "");
        ribbon.addButton("3", "21", "Settings", 99);
        ribbon.setImageList({QIcon(), QIcon()});
        ribbon.redraw();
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
        QVERIFY(QTest::qWaitForWindowActive(&ribbon));
        auto *tabs = ribbon.findChild<QTabBar *>(QStringLiteral("ribbonTabs"));
        QCOMPARE(tabs->focusPolicy(), Qt::StrongFocus);
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(ribbon.currentTab(), 1);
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
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().at(0).toString(), QStringLiteral("59"));
    }

    void dialogButtonRaisesCatClick()
    {
        Ribbon ribbon;
        fill(ribbon);
        QSignalSpy cats(&ribbon, &Ribbon::CatClick);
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

    void clearEmptiesTheRibbon()
    {
        Ribbon ribbon;
        fill(ribbon);
        ribbon.clear();
        QVERIFY(ribbon.tabKeys().isEmpty());
        QVERIFY(!ribbon.button("21"));
    }
};

ORVANTA_TEST(TestRibbon)
#include "tst_ribbon.moc"
