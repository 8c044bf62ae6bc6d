/*
 * Tests the paged list from three sides: the page-bar arithmetic as plain functions, a list fed by
 * a counting data source, and key presses on a shown screen. Source makes up rows whose id is
 * their position, so the ids on show tell which page was read, and its log tells what the list
 * asked for. A test hands source.query() to the list before the first ShowPage(), then reads the
 * list's state or finds the bar's labels and links by object name. Pages count from 0 in calls and
 * from 1 in captions.
 */
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/pagedlist.h"
#include "ui/screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <thread>

using ui::PagedList;

namespace {

// A screen that hosts a list and hands it its keys, as every list screen does.
class ListScreen : public ui::Screen
{
public:
    ListScreen() : ui::Screen("tstListScreen", QStringLiteral("List"))
    {
        list = new PagedList({{QStringLiteral("ID"), Qt::AlignLeft, 60},
                              {QStringLiteral("Name"), Qt::AlignLeft, 200}},
                             this);
        (new QVBoxLayout(this))->addWidget(list);
        // Enter belongs to the view: in keyboard() it opens the current row, and only on a list
        // without rows does it move the focus to the next box.
        setActsOnEnter(list->view());
    }
    bool previewKey(QWidget *target, QKeyEvent *event) override
    {
        // The list's answer goes back unchanged, so the list alone decides which keys count as
        // taken.
        return list->previewKey(target, event);
    }
    PagedList *list = nullptr;
};

// Rows 1..n as the query's data; records what the list asked for.
struct Source
{
    explicit Source(qint64 n) : rows(n) {}

    qint64 rows = 0;
    int counts = 0;
    QList<QPair<qint64, qint64>> asked;

    // Both functions capture this, so the Source must stay alive and in place for as long as the
    // list may still query it.
    ui::PagedQuery query()
    {
        return {[this] {
                    ++counts;
                    return rows;
                },
                [this](qint64 offset, qint64 limit) {
                    asked.append({offset, limit});
                    QList<ui::ListRow> result;
                    // Ids start one past the offset and stop at the last row: with 27 rows, offset
                    // 26 and limit 26 give id 27 alone. An offset past the end gives an empty
                    // list.
                    for (qint64 id = offset + 1; id <= std::min(rows, offset + limit); ++id)
                        result.append({id, {QString::number(id), QStringLiteral("n%1").arg(id)}});
                    return result;
                }};
    }
};

// "1* 2 ->>" style: captions in order, the current page starred.
QString captions(const QList<ui::PageLink> &links)
{
    QStringList parts;
    for (const ui::PageLink &link : links)
        parts << link.caption + (link.current ? QStringLiteral("*") : QString());
    return parts.join(QLatin1Char(' '));
}

QList<qint64> ids(const QList<ui::ListRow> &rows)
{
    QList<qint64> result;
    for (const ui::ListRow &row : rows)
        result << row.id;
    return result;
}

} // namespace

class TestPagedList : public QObject
{
    Q_OBJECT

private slots:
    // The page column is the index from 0, the bar shows numbers from 1. Pages hold 26 rows and
    // the bar shows them in blocks of five, with an arrow on each side where more pages follow or
    // precede. The range starts at page * 26 + 1 and is cut at the row count: 27 rows on page
    // index 1 give "27 - 27".
    void pageBar_data()
    {
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("range");
        QTest::newRow("no rows") << qint64(0) << 0 << QString() << "0";
        QTest::newRow("one full page") << qint64(26) << 0 << "1*"
                                       << "1 - 26";
        QTest::newRow("27 rows, second page") << qint64(27) << 1 << "1 2*"
                                              << "27 - 27";
        QTest::newRow("130 rows: five pages, no more") << qint64(130) << 0 << "1* 2 3 4 5"
                                                       << "1 - 26";
        // One row more than 5 * 26 = 130 is enough to bring the forward arrow.
        QTest::newRow("131 rows: a sixth page") << qint64(131) << 0 << "1* 2 3 4 5 ->>"
                                                << "1 - 26";
        QTest::newRow("200 rows, page 6") << qint64(200) << 5 << "<<- 6* 7 8"
                                          << "131 - 156";
        QTest::newRow("200 rows, page 5") << qint64(200) << 4 << "1 2 3 4 5* ->>"
                                          << "105 - 130";
        // Index 11 is page 12, in the block 11 to 15. 400 rows need 16 pages, so both arrows show,
        // and the range starts at 11 * 26 + 1 = 287.
        QTest::newRow("400 rows, page 12") << qint64(400) << 11 << "<<- 11 12* 13 14 15 ->>"
                                           << "287 - 312";
    }
    void pageBar()
    {
        QFETCH(qint64, rows);
        QFETCH(int, page);
        QFETCH(QString, bar);
        QFETCH(QString, range);
        QCOMPARE(captions(ui::PageLinks(page, rows, ui::StandardPageSize)), bar);
        QCOMPARE(ui::ShowingRange(page, rows, ui::StandardPageSize), range);
    }

    // A page costs one count and one query of one page, and the links lead
    // where their captions say.
    void pageLinksThroughTheBar()
    {
        ListScreen screen;
        Source source(200);
        screen.list->setQuery(source.query());
        screen.list->ShowPage(0);
        QCOMPARE(source.counts, 1);
        QCOMPARE(source.asked, (QList<QPair<qint64, qint64>>{{0, 26}}));
        QCOMPARE(label(screen, "T_Results"), QStringLiteral("200"));

        // The forward arrow opens the first page of the next block, index 5. 200 rows make 8
        // pages, so that block ends at 8 and has no forward arrow.
        click(screen, QStringLiteral("->>"));
        QCOMPARE(screen.list->currentPage(), 5);
        QCOMPARE(label(screen, "T_Showing_Records"), QStringLiteral("131 - 156"));
        QCOMPARE(shownCaptions(screen), QStringLiteral("<<- 6 7 8"));
        QCOMPARE(ids(screen.list->shownRows()).first(), 131);

        // Going back lands on the nearest page of the block before, index 4, not on that block's
        // first page.
        click(screen, QStringLiteral("<<-"));
        QCOMPARE(screen.list->currentPage(), 4);
        QCOMPARE(shownCaptions(screen), QStringLiteral("1 2 3 4 5 ->>"));

        click(screen, QStringLiteral("2"));
        QCOMPARE(ids(screen.list->shownRows()).first(), 27);
        // Caption 2 is index 1, so the query must skip 1 * 26 rows and ask for 26.
        QCOMPARE(source.asked.last(), (QPair<qint64, qint64>(26, 26)));
    }

    void allRowsKeepTheBarAndCheckAllHoldsForEveryFill()
    {
        ListScreen screen;
        Source source(1200);
        screen.list->setQuery(source.query());
        screen.list->ShowPage(1);
        // Only the 26 rows of the page exist to be ticked now; the list must also remember the
        // choice, because ShowAll() below fills it with rows that were not there yet.
        screen.list->setAllChecked(true);
        QCOMPARE(screen.list->checkedRows().size(), 26);

        screen.list->ShowAll();
        QCOMPARE(screen.list->shownRows().size(), 1200);
        QCOMPARE(screen.list->checkedRows().size(), 1200);
        QVERIFY(!screen.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->isVisible());
        // Showing all rows leaves the page position alone: the range and currentPage() still speak
        // of index 1, rows 27 to 52.
        QCOMPARE(label(screen, "T_Showing_Records"), QStringLiteral("27 - 52"));
        QCOMPARE(screen.list->currentPage(), 1);

        screen.list->setAllChecked(false);
        QVERIFY(screen.list->checkedRows().isEmpty());
        // Clearing is remembered like ticking, so a newly filled page must come up without ticks.
        screen.list->ShowPage(2);
        QVERIFY(screen.list->checkedRows().isEmpty());
    }

    // Items made on another thread show whole in one go in place of the rows
    // before: the ids, texts and figures, the ticks in the first shown
    // column, a right column's alignment; their ticks hold for later fills.
    void itemsMadeElsewhereShowAtOnce_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("ticked") << true;
        QTest::newRow("clear") << false;
    }
    void itemsMadeElsewhereShowAtOnce()
    {
        QFETCH(bool, ticked);
        const QList<ui::ListColumn> columns{{QStringLiteral("VoucherID"), Qt::AlignLeft, 0},
                                            {QStringLiteral("Code"), Qt::AlignLeft, 60},
                                            {QStringLiteral("Amount"), Qt::AlignRight, 80}};
        PagedList list(columns);
        Source source(30);
        list.setQuery(source.query());
        list.ShowPage(0);
        const QList<ui::ListRow> rows{
            {7, {QStringLiteral("7"), QStringLiteral("101"), QStringLiteral("12.50")}, 12.5},
            {9, {QStringLiteral("9"), QStringLiteral("102"), QStringLiteral("3.00")}, 3}};
        ui::ListItems items;
        // The items are built off the GUI thread. join() comes before they are used, so the locals
        // captured by reference outlive the thread and items is complete when it is moved into the
        // list.
        std::thread([&] { items = ui::ListItems(columns, rows, ticked); }).join();
        // Watching starts after ShowPage(0), so the count of 1 below belongs to ShowItems() alone.
        QSignalSpy filled(&list, &PagedList::filled);

        list.ShowItems(std::move(items));
        QCOMPARE(filled.size(), 1);
        const QList<ui::ListRow> shown = list.shownRows();
        QCOMPARE(ids(shown), QList<qint64>({7, 9}));
        QCOMPARE(shown.first().texts, rows.first().texts);
        QCOMPARE(shown.first().figure, 12.5);
        QCOMPARE(ids(list.checkedRows()), ticked ? QList<qint64>({7, 9}) : QList<qint64>{});
        const QTreeWidgetItem *first = list.view()->topLevelItem(0);
        // Column 0 has width 0 and is hidden, so the tick box must sit in column 1; a tick in
        // column 0 could not be seen.
        QCOMPARE(first->checkState(1), ticked ? Qt::Checked : Qt::Unchecked);
        QVERIFY(!first->data(0, Qt::CheckStateRole).isValid());
        QVERIFY(list.view()->isColumnHidden(0));
        QCOMPARE(Qt::Alignment(first->textAlignment(2)), Qt::AlignRight | Qt::AlignVCenter);

        // This fill comes from the Source again, 30 new rows in place of the two, and they take
        // over the tick state that came with the items.
        list.ShowAll();
        QCOMPARE(list.shownRows().size(), 30);
        QCOMPARE(list.checkedRows().size(), ticked ? 30 : 0);
    }

    void keyboard()
    {
        ListScreen screen;
        Source source(60);
        screen.list->setQuery(source.query());
        screen.list->ShowPage(0);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTreeWidget *view = screen.list->view();
        view->setFocus();
        // Set up before any key is sent, so the single activation counted at the end also proves
        // that Space and the paging keys open nothing.
        QSignalSpy opened(screen.list, &PagedList::rowActivated);

        // Down leaves the first row for the second, which is why Space ticks id 2.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(ids(screen.list->checkedRows()), QList<qint64>{2});
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(screen.list->checkedRows().isEmpty());

        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(screen.list->currentPage(), 1);
        // 60 rows make three pages of 26, 26 and 8, so the last index is 2 and a further Page Down
        // must stay there.
        QTest::keyClick(view, Qt::Key_PageDown);
        QTest::keyClick(view, Qt::Key_PageDown); // no fourth page
        QCOMPARE(screen.list->currentPage(), 2);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(screen.list->currentPage(), 1);

        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        // The signal carries the row's id, not its place in the view: on page index 1 the ids run
        // from 27 to 52.
        QCOMPARE(opened.first().first().toLongLong(), screen.list->currentRow()->id);
        QVERIFY(screen.list->currentRow()->id > 26);
    }

    void enterOnAnEmptyListMovesOn()
    {
        ListScreen screen;
        Source source(0);
        screen.list->setQuery(source.query());
        screen.list->ShowPage(0);
        // Placed after the list in the layout, so it is the box that Enter should reach next.
        auto *box = new QLineEdit(&screen);
        screen.layout()->addWidget(box);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QSignalSpy opened(screen.list, &PagedList::rowActivated);
        screen.list->view()->setFocus();
        QTest::keyClick(screen.list->view(), Qt::Key_Return);
        QVERIFY(opened.isEmpty());
        QCOMPARE(QApplication::focusWidget(), box);
    }

private:
    static QString label(const ListScreen &screen, const char *name)
    {
        return screen.findChild<QLabel *>(QLatin1String(name))->text();
    }
    static QList<QToolButton *> links(const ListScreen &screen)
    {
        // Hidden children are found too, so shownCaptions() matches only if links that left the
        // bar are no longer children under this name.
        return screen.findChildren<QToolButton *>(QStringLiteral("T_Page"));
    }
    static QString shownCaptions(const ListScreen &screen)
    {
        QStringList parts;
        for (QToolButton *link : links(screen))
            parts << link->text();
        return parts.join(QLatin1Char(' '));
    }
    static void click(const ListScreen &screen, const QString &caption)
    {
        for (QToolButton *link : links(screen)) {
            if (link->text() == caption) {
                // The click can change the bar, so the loop ends here and does not touch the
                // pointers gathered before it.
                link->click();
                return;
            }
        }
        // This leaves only the helper: the test is marked as failed but carries on with its next
        // line.
        QFAIL(qPrintable(QStringLiteral("no page link ") + caption));
    }
};

ORVANTA_TEST(TestPagedList)
#include "tst_pagedlist.moc"
