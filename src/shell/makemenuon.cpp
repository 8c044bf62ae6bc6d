#include "mdimain.h"

#include "imagelist.h"

#include "platform/widgets/ribbon.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTabBar>

namespace {

struct TabDef
{
    const char *key;
    const char *caption;
};

struct CategoryDef
{
    const char *key;
    const char *tab;
    const char *caption;
    bool dialogButton;
};

struct ButtonDef
{
    const char *key;
    const char *category;
    const char *caption;
    int picture;
    bool more;
    const char *toolTip;
};

constexpr TabDef Tabs[] = {{"2", "Milk"}, {"3", "Stock"}};

// Order of appending is the order on screen: Commission stands before Stock
// Reports although its key is the higher one.
constexpr CategoryDef Categories[] = {
    {"5", "2", "Farmers", true},         {"8", "2", "Milk Purchase", false},
    {"12", "2", "Milk Sale", false},     {"2", "2", "Farmer Bill", false},
    {"9", "2", "Payments", false},       {"10", "2", "Receipts", false},
    {"11", "2", "Pass Book", false},     {"16", "2", "Balance Report", false},
    {"21", "3", "Items", false},         {"22", "3", "Item Purchase", false},
    {"23", "3", "Item Sale", false},     {"25", "3", "Commission", false},
    {"24", "3", "Stock Reports", false}, {"6", "3", "Settings", false},
    {"7", "3", "Configuration", false},
};

constexpr ButtonDef Buttons[] = {
    {"21", "5", "Farmer", 16, false, "Create New Farmer Account"},
    {"51", "5", "Address Book", 17, false, "List of all Farmers"},
    {"31", "8", "Purchase", 6, false, "Milk Purchase Entry"},
    {"42", "8", "Register", 8, false, "List of Milk Purchase Entries"},
    {"77", "12", "Milk Sale", 45, false, "Milk Sale Entry"},
    {"78", "12", "Register", 47, false, "List of Milk Sale Entries"},
    {"75", "2", "Bill", 33, false, "Bill"},
    {"76", "2", "Bill Book", 15, false, "Bill Book"},
    {"32", "9", "Payment", 14, false, "Payment to Farmers Entry"},
    {"44", "9", "Register", 15, false, "List of all Payments"},
    {"66", "10", "Receipt", 52, false, "Receipts from Farmers Entry"},
    {"67", "10", "Register", 53, false, "List of all Receipts"},
    {"55", "11", "Pass Book", 7, false, "Farmer Pass Book"},
    {"58", "11", "Ledger", 40, false, "Farmer Ledger"},
    {"56", "16", "Summary", 31, false, "Summary"},
    {"54", "16", "Balances", 32, false, "Balance Report of all Farmers"},
    {"79", "16", "Profit", 18, false, "Profitability Report"},
    {"59", "21", "Items", 42, true, "Create New Items"},
    {"60", "21", "Items List", 43, false, "List of all items"},
    {"71", "22", "Purchase", 39, false, "Item Purchase Entry"},
    {"72", "22", "Register", 43, false, "List of Item Purchase Entries"},
    {"61", "23", "Sale", 45, false, "Sale"},
    {"62", "23", "Register", 47, false, "List of Sale Entries"},
    {"81", "25", "Commission", 36, false, "Commission"},
    {"82", "25", "Register", 47, false, "List of Commission Entries"},
    {"73", "24", "Stock", 14, false, "Complete Stock Register"},
    {"74", "24", "Item Ledger", 33, false, "Item Wise Stock"},
    {"25", "6", "Rate List", 11, false, "Milk Rate List"},
    {"3", "6", "Settings", 30, false, "General Settings / Options"},
    {"101", "7", "SMS", 39, false, "Design SMS Templates"},
    {"57", "7", "Dairy", 41, false, "Basic Information of Your Dairy"},
    {"6", "7", "Users", 22, false, "Create Users"},
};

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace

void MdiMain::MakeMenuOn()
{
    ACPRibbon2->setVisible(true);
    ACPRibbon2->setTheme(platform::Ribbon::Blue);
    // The window behind the ribbon takes the theme's picture and colour.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int height = screen ? screen->size().height() : 1080;
    QBrush background(ACPRibbon2->backColor());
    background.setTexture(ACPRibbon2->loadBackground(QSize(64, height)));
    m_mdiArea->setBackground(background);
    ACPRibbon2->setImageList(shell::ImageList1());
    ACPRibbon2->setButtonCenter(false);

    // A second login in one run builds the ribbon afresh, not twice over.
    ACPRibbon2->clear();
    for (const TabDef &tab : Tabs)
        ACPRibbon2->addTab(text(tab.key), text(tab.caption));
    for (const CategoryDef &category : Categories)
        ACPRibbon2->addCat(text(category.key), text(category.tab), text(category.caption),
                           category.dialogButton);
    for (const ButtonDef &button : Buttons)
        ACPRibbon2->addButton(text(button.key), text(button.category), text(button.caption),
                              button.picture, button.more, text(button.toolTip));
    ACPRibbon2->redraw();
    // The keys start on the tabs after every login. Left in the login
    // screen, they would move when its window closes: to the widget after
    // it in the window's order, or, when the password check showed the busy
    // bar and the window is given back afterwards, to the window's first
    // button.
    if (auto *tabs = ACPRibbon2->findChild<QTabBar *>())
        tabs->setFocus(Qt::OtherFocusReason);
}
