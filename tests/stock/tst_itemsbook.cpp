/*
 * Checks the list of stock items: the search and count routines directly on the database, then the
 * window with its pages, its search box, the opening of an item and the print. A window test
 * stores its items, calls open() to build and show the window, and then works it through the book
 * driver or through child widgets found by name. Openers registered in init record the requests
 * for an item or a report, so that nothing else opens. The driver points at the current window,
 * which has to exist before the driver is used.
 */
#include "stockfixture.h"

#include "data/screennames.h"
#include "platform/report/report.h"
#include "stock/itemsbook.h"
#include "stock/itemsbookform.h"
#include "support/bookdriver.h"
#include "support/companydesk.h"
#include "support/golden.h"
#include "support/testmain.h"
#include "ui/pagedlist.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using stockfixture::addItem;

class TestItemsBook : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(desk.start());
        requests.clear();
        for (const char *name : {screens::frmItems, ui::ReportViewerScreen}) {
            screens::registerOpener(QLatin1String(name), [this](const screens::Request &r) {
                requests << r;
                return static_cast<QWidget *>(nullptr);
            });
        }
    }
    // The window was built on the desk's session, so it goes before the desk is finished.
    void cleanup()
    {
        screen.reset();
        desk.finish();
        screens::clearForTests();
    }

    // The text is matched from the start of the name: x finds nothing although Ram's Mix holds
    // one, while *cake reaches the Cake in Mineral Cake because the typed star stands for whatever
    // comes before it.
    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("every named item, by name")
            << "" << QStringList{"CALCIUM", "Cattle Feed", "Mineral Cake", "Ram's Mix"};
        QTest::newRow("from the start, any case") << "ca" << QStringList{"CALCIUM", "Cattle Feed"};
        QTest::newRow("a quote is a plain character") << "ram'" << QStringList{"Ram's Mix"};
        QTest::newRow("a typed wildcard") << "*cake" << QStringList{"Mineral Cake"};
        QTest::newRow("nothing") << "x" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        // Ids and names run in different orders, so a list sorted by id would start with Mineral
        // Cake and fail. Item 5 has no name and stays out even of the empty search, which leaves
        // four.
        addItem(desk.db(), 1, QStringLiteral("Mineral Cake"));
        addItem(desk.db(), 2, QStringLiteral("Cattle Feed"), 0, 850.125);
        addItem(desk.db(), 3, QStringLiteral("CALCIUM"));
        addItem(desk.db(), 4, QStringLiteral("Ram's Mix"));
        desk.db().execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName) VALUES (5, NULL)"));
        QStringList names;
        for (const stock::ItemsBookRow &row : stock::ItemsPage(desk.db(), search, 0, 26))
            names << row.name;
        QCOMPARE(names, listed);
        // The count has to follow the same conditions as the page, since the window's number of
        // results and its pages must agree.
        QCOMPARE(stock::CountItems(desk.db(), search), qint64(listed.size()));
        // One row from position 1, counted from 0, is Cattle Feed, the second by name. Its rate
        // 850.125 is an exact tie in binary and goes to the even digit, 850.12.
        if (search.isEmpty())
            QCOMPARE(stock::ItemsPage(desk.db(), search, 1, 1).first().rate,
                     QStringLiteral("850.12"));
    }

    // 27 items: two pages of 26; paging off lists them all and leaves the
    // counters of the last page.
    void pages()
    {
        // The number is padded to two digits so that the order by name is also the order by
        // number; unpadded, Item 10 would come before Item 2.
        for (int i = 1; i <= 27; ++i)
            addItem(desk.db(), i, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')));
        open();
        QCOMPARE(book.list()->topLevelItemCount(), 26);
        QCOMPARE(book.shown("T_Results"), QStringLiteral("27"));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("1 - 26"));
        // The page argument counts from 0, so 1 is the second page, which holds the 27th item
        // alone.
        screen->findChild<ui::PagedList *>()->T_Page_Click(1);
        QCOMPARE(book.list()->topLevelItemCount(), 1);
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("27 - 27"));
        QTest::mouseClick(screen->findChild<QCheckBox *>(QStringLiteral("chkEnableFastSearch")),
                          Qt::LeftButton);
        QCOMPARE(book.list()->topLevelItemCount(), 27);
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("27 - 27"));
        // Each keystroke searches again.
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("txtSearch")),
                         QStringLiteral("item 2"));
        QCOMPARE(book.list()->topLevelItemCount(), 8);
    }

    void openingAnItem()
    {
        addItem(desk.db(), 4, QStringLiteral("Cattle Feed"));
        addItem(desk.db(), 9, QStringLiteral("Mineral Cake"));
        open();
        book.list()->setFocus();
        // Row 1 is Mineral Cake, the second by name, so the request has to carry id 9.
        book.list()->setCurrentItem(book.list()->topLevelItem(1));
        QTest::keyClick(book.list(), Qt::Key_Return);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().as<screens::ItemRequest>()->itemId, qint64(9));
    }

    // The page shown prints through design 616, numbered from 1.
    void printingThePageShown()
    {
        // With 26 items to a page, 28 leave two for the second: Item 27 at 283.5 and Item 28 at
        // 294. A print of the whole list or of the first page would not fit the golden text.
        for (int i = 1; i <= 28; ++i)
            addItem(desk.db(), i, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')), 0,
                    10.5 * i);
        desk.db().execute(QStringLiteral("DELETE FROM Company"));
        desk.db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, City) "
                                         "VALUES ('Shree Dairy Alpur', 'Main Road', 'Alpur')"));
        open();
        screen->findChild<ui::PagedList *>()->T_Page_Click(1);
        screen->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QCOMPARE(requests.size(), 1);
        const auto *report = requests.first().as<data::ReportSnapshot>();
        QVERIFY(report);
        QCOMPARE(report->reportNo, 616);
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(616), {report->fields, report->rows});
        testsupport::compareWithGolden(QStringLiteral(STOCK_GOLDEN_DIR), QStringLiteral("616.txt"),
                                       doc.dump());

        // Nothing listed: nothing printed.
        screen->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("x"));
        screen->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        // Still the one request of the first print; the list was emptied by the search for x.
        QCOMPARE(requests.size(), 1);
    }

private:
    // Tests store their items before calling this, as they read the list and its counters straight
    // afterwards. The driver is given the new window before it is shown, so it never works on an
    // earlier one.
    void open()
    {
        screen = std::make_unique<frmItemsBook>(desk.session());
        book.drive(screen.get());
        screen->show();
    }

    testsupport::CompanyDesk desk;
    testsupport::BookDriver book;
    std::unique_ptr<frmItemsBook> screen;
    QList<screens::Request> requests;
};

ORVANTA_TEST(TestItemsBook)
#include "tst_itemsbook.moc"
