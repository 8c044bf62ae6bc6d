/*
 * Tries out the shared book screen through TinyBook, a small subclass whose entries are just ids
 * in memory. TinyBook hands the screen functions to count, page, delete, print and open entries,
 * and these leave their traces in public members that the tests read. A test usually calls open(),
 * which builds the book, shows it and lists it once, and then works it by keys and clicks. A
 * change to the stored ids reaches the list only when the book lists again. Questions and message
 * boxes are scripted on the desk before the click that raises them.
 */
#include "support/companydesk.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/bookscreen.h"
#include "ui/boxes.h"
#include "ui/buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A small book over a list of stored ids: its id column hidden, as the
// entry books keep theirs.
class TinyBook : public ui::BookScreen
{
public:
    explicit TinyBook(bool mayDelete = true)
        : ui::BookScreen("tstBook", QStringLiteral("Book")), allowed(mayDelete)
    {
        // Comes first because the row below places the pickers and the O.K. button made here.
        const ui::PeriodPickers &period = makePeriod(QStringLiteral("Click"));
        QGridLayout *search =
            ui::CaptionedRow(this,
                             {{QStringLiteral("From"), period.from},
                              {QStringLiteral("To"), period.to},
                              {QStringLiteral("Code"), ui::SearchBox(this, "txtSearch")},
                              {QStringLiteral("Name"), ui::SearchBox(this, "txtSearch1")},
                              {QString(), period.ok},
                              {QString(), makeSelectAll()}},
                             3);
        // The id column has width 0 and stays hidden, which is why the ticks are expected in
        // column 1.
        ui::PagedList *rows = makeList({{QStringLiteral("VoucherID"), Qt::AlignLeft, 0},
                                        {QStringLiteral("Date"), Qt::AlignLeft, 90},
                                        {QStringLiteral("Name"), Qt::AlignLeft, 200}});
        // Captures the book and not the value, so the right is read from allowed whenever it is
        // asked.
        QPushButton *remove = makeBulkDelete([this] { return allowed; });
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(search);
        layout->addWidget(rows, 1);
        layout->addWidget(remove);
        layout->addWidget(ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print")));
        connectForm();
        // The order of the functions matters: count, page, delete, print, open. The count comes
        // with each new listing and raises searches, which lets a test see that the book listed
        // again.
        setSource({{[this] {
                        ++searches;
                        return qint64(stored.size());
                    },
                    [this](qint64 offset, qint64 limit) {
                        QList<ui::ListRow> page;
                        // mid() stops at the end of the list: offset 2 with three ids gives one
                        // row however large the limit is. The id is passed beside the cell texts,
                        // so a ticked row can be traced back to its entry.
                        for (qint64 id : stored.mid(offset, limit))
                            page.append({id,
                                         {QString::number(id), QStringLiteral("01-03-2025"),
                                          QStringLiteral("n%1").arg(id)}});
                        return page;
                    }},
                   [this](const QList<qint64> &ids) -> QString {
                       // Removes the entries from memory and returns the text for the box, with
                       // its trailing space, as bulkDelete compares it.
                       for (qint64 id : ids)
                           stored.removeAll(id);
                       return QString::number(ids.size()) + QStringLiteral(" Entries Deleted ");
                   },
                   true,
                   [this] { ++prints; },
                   [this](qint64 id) { opened << id; }});
        // Called last, when the delete button and the question about the right are both in place.
        showDeleteByRight();
    }

    bool allowed = true;
    QList<qint64> stored{4, 9, 12};
    int searches = 0;
    int prints = 0;
    QList<qint64> opened;
};

} // namespace

class TestBookScreen : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test; if the desk does not start, Qt Test fails the test without running
    // its body.
    void init() { QVERIFY(desk.start()); }
    void cleanup()
    {
        // The book goes before the desk is finished, so no window outlives the desk it was shown
        // on.
        book.reset();
        desk.finish();
    }

    // The id column stays out of sight; the ticks stand in the first column
    // shown. Space ticks the row in hand and Enter opens it.
    void listKeys()
    {
        open();
        QTreeWidget *view = book->list()->view();
        QVERIFY(view->isColumnHidden(0));
        QCOMPARE(book->list()->tickColumn(), 1);
        view->setFocus();
        // Row 1 holds the id 9, the middle one of 4, 9 and 12, so the checks can tell it from the
        // first and the last row.
        view->setCurrentItem(view->topLevelItem(1));
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(book->list()->checkedIds(), QList<qint64>{9});
        QCOMPARE(view->topLevelItem(1)->checkState(1), Qt::Checked);
        QVERIFY(book->opened.isEmpty());
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(book->opened, QList<qint64>{9});
    }

    // Enter in the To date goes on to O.K. past the search boxes, and O.K.
    // answers its Alt key.
    void periodReachesOk()
    {
        open();
        auto *to = book->findChild<QDateEdit *>(QStringLiteral("dtpToDate"));
        auto *ok = book->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        to->setFocus();
        QTest::keyClick(to, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ok);
        // Compared with a starting value because open() has already listed the book once.
        const int before = book->searches;
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(book->searches, before + 1);
        QTest::keyClick(to, Qt::Key_O, Qt::AltModifier);
        // The click from an Alt key can arrive a little later through the event loop, so this
        // waits for the count instead of reading it at once.
        QTRY_COMPARE(book->searches, before + 2);
    }

    // The ticked entries go, the box says how many under the program's
    // title, and the book lists again; No deletes nothing.
    void bulkDelete()
    {
        open();
        // Rows 0 and 2 hold the ids 4 and 12, which leaves 9 as the one entry.
        book->list()->setChecked(0, true);
        book->list()->setChecked(2, true);
        // The answer and the box are set up first, since click() returns only after the whole
        // exchange is over.
        desk.desktop().answer(platform::MsgAnswer::Yes);
        desk.desktop().expectBox();
        book->findChild<QPushButton *>(QStringLiteral("cmdBulkDelete"))->click();
        const testsupport::ScriptedDesktop::Box &told = desk.desktop().boxes().last();
        QCOMPARE(told.text, QStringLiteral("2 Entries Deleted "));
        QCOMPARE(told.title, platform::desktop::programTitle());
        // The test does not press O.K. here, so a single row shows that the book listed again by
        // itself.
        QCOMPARE(book->list()->shownRows().size(), 1);

        // Row 0 is now the entry 9. No second box is expected, because No ends the matter without
        // a message.
        book->list()->setChecked(0, true);
        desk.desktop().answer(platform::MsgAnswer::No);
        book->findChild<QPushButton *>(QStringLiteral("cmdBulkDelete"))->click();
        QCOMPARE(book->stored, QList<qint64>{9});
    }

    void bulkDeleteNeedsTheRight()
    {
        // Built here and not through open(), which makes a book that has the right.
        book = std::make_unique<TinyBook>(false);
        book->show();
        book->cmdOK_Click();
        QVERIFY(!book->findChild<QPushButton *>(QStringLiteral("cmdBulkDelete"))->isVisible());
        book->list()->setChecked(0, true);
        // click() does not need a visible button, so this checks that more than hiding stands
        // between the user and the delete. No answer is scripted, as no question should come.
        book->findChild<QPushButton *>(QStringLiteral("cmdBulkDelete"))->click();
        QCOMPARE(book->stored.size(), 3);
    }

    // "&All" ticks every row listed; Print prints only a list with rows.
    void selectAllAndPrint()
    {
        open();
        // setChecked emits toggled but not clicked, so the ticking of the rows must not depend on
        // a real click.
        book->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"))->setChecked(true);
        QCOMPARE(book->list()->checkedIds(), QList<qint64>({4, 9, 12}));
        book->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QCOMPARE(book->prints, 1);
        // Emptying the ids leaves the shown rows alone; it takes O.K. to list the book empty, and
        // then Print must leave the count at 1.
        book->stored.clear();
        book->cmdOK_Click();
        book->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QCOMPARE(book->prints, 1);
    }

private:
    void open()
    {
        book = std::make_unique<TinyBook>();
        // Keys go to the widget with the focus, which needs an active window and not just a
        // visible one.
        QVERIFY(testsupport::showActive(book.get()));
        book->cmdOK_Click();
    }

    // Declared before book and so destroyed after it, the same order that cleanup() keeps.
    testsupport::CompanyDesk desk;
    std::unique_ptr<TinyBook> book;
};

ORVANTA_TEST(TestBookScreen)
#include "tst_bookscreen.moc"
