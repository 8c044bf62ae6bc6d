/*
 * Turns query rows into checkable tree items and shows them a page at a time, all at once in
 * chunks, or from items made beforehand. ShowPage asks the query for a count, then for one page of
 * rows, and from the same numbers rebuilds the links, whose positions in m_links the page buttons
 * carry. ShowAll and ShowItems leave the page number, the result count and the links alone. The
 * m_allChecked flag outlives the rows, so a new fill starts ticked or clear by it, whatever was
 * ticked singly before. ShowPage, ShowAll and ShowItems announce their end through a guard object,
 * on failure too.
 */
#include "pagedlist.h"

#include "keyboard.h"
#include "trap.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThreadPool>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <utility>

namespace ui {

namespace {

constexpr int GroupSize = 5;
// Rows asked for at a time while every row is listed.
constexpr qint64 AllRowsChunk = 500;
// Where a row keeps its figure beside its id.
constexpr int FigureRole = Qt::UserRole + 1;

// Tells the list's screen that the rows changed, whatever way the fill ends.
struct FillDone
{
    PagedList *list;
    // Runs during stack unwinding as well. A destructor is noexcept by default, so a slot
    // connected directly to filled() must not let an exception out.
    ~FillDone() { emit list->filled(); }
};

// The hourglass while a page is rebuilt, whatever way the fill ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt stacks override cursors, so each one set needs exactly one restore; a copy of this object
    // would restore twice, hence no copying.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The column whose check box ticks a row: the first one shown (a column of
// width 0 is hidden), or the last when none is.
int tickColumnOf(const QList<ListColumn> &columns)
{
    // The bound keeps the index on a real column: widths 0, 0, 80 give column 2, widths 0, 0 give
    // column 1, and an empty list gives 0.
    int column = 0;
    while (column + 1 < columns.size() && columns.at(column).width == 0)
        ++column;
    return column;
}

QTreeWidgetItem *makeItem(const QList<ListColumn> &columns, int tickColumn, const ListRow &row,
                          bool checked)
{
    auto *item = new QTreeWidgetItem(row.texts);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The id and the figure sit on column 0 whether or not that column is shown, so readers need
    // not know the tick column. Only the check state depends on it.
    item->setData(0, Qt::UserRole, row.id);
    item->setData(0, FigureRole, row.figure);
    item->setCheckState(tickColumn, checked ? Qt::Checked : Qt::Unchecked);
    // A cell without an alignment of its own stands left, centred in its
    // height; only the other columns keep one in every cell.
    for (int c = 0; c < columns.size(); ++c) {
        // The mask drops the vertical part, so a column that names only a vertical alignment
        // counts as having none.
        const Qt::Alignment horizontal = columns.at(c).alignment & Qt::AlignHorizontal_Mask;
        if (horizontal && horizontal != Qt::AlignLeft)
            item->setTextAlignment(c, columns.at(c).alignment | Qt::AlignVCenter);
    }
    return item;
}

// An item out of every list is plain data, freed as well on a thread of the
// pool.
void deleteAside(QList<QTreeWidgetItem *> items)
{
    if (!items.isEmpty())
        QThreadPool::globalInstance()->start([items = std::move(items)] { qDeleteAll(items); });
}

} // namespace

ListItems::ListItems(const QList<ListColumn> &columns, const QList<ListRow> &rows, bool checked)
    : m_checked(checked)
{
    const int tickColumn = tickColumnOf(columns);
    m_items.reserve(rows.size());
    for (const ListRow &row : rows)
        m_items << makeItem(columns, tickColumn, row, checked);
}

ListItems::ListItems(ListItems &&other) noexcept
    : m_items(std::exchange(other.m_items, {})), m_checked(other.m_checked)
{
}

ListItems &ListItems::operator=(ListItems &&other) noexcept
{
    // Without this test a self-move would delete the items and then put the same dangling pointers
    // back.
    if (this != &other) {
        qDeleteAll(m_items);
        m_items = std::exchange(other.m_items, {});
        m_checked = other.m_checked;
    }
    return *this;
}

ListItems::~ListItems()
{
    qDeleteAll(m_items);
}

int PageCount(qint64 rowCount, int pageSize)
{
    if (rowCount <= 0 || pageSize <= 0)
        return 0;
    // Rounds up: 52 rows at 26 a page give 77 / 26 = 2 pages, and 53 rows give 78 / 26 = 3.
    return int((rowCount + pageSize - 1) / pageSize);
}

// Links carry zero-based pages while their captions count from one. With page 7, 300 rows and 26 a
// page there are 12 pages and the group starts at 6: "<<-" leads to page index 4, then come 6 to
// 10 with 8 current, and "->>" leads to page index 10.
QList<PageLink> PageLinks(int page, qint64 rowCount, int pageSize)
{
    const int pages = PageCount(rowCount, pageSize);
    QList<PageLink> links;
    if (pages == 0)
        return links;
    // The group holds the shown page: 1-5, 6-10, ...
    const int group = (page / GroupSize) * GroupSize + 1;
    if (group > 1)
        links.append({QStringLiteral("<<-"), group - 2, false});
    for (int number = group; number <= pages; ++number) {
        // Reached only when a page beyond the group exists, because the loop's own bound ends it
        // first otherwise; so "->>" needs no separate test.
        if (number == group + GroupSize) {
            links.append({QStringLiteral("->>"), number - 1, false});
            break;
        }
        links.append({QString::number(number), number - 1, number == page + 1});
    }
    return links;
}

QString ShowingRange(int page, qint64 rowCount, int pageSize)
{
    if (rowCount <= 0)
        return QStringLiteral("0");
    // Widened before multiplying, so a large page number cannot overflow int. Page 2 of 60 rows at
    // 26 a page gives 53 and min(78, 60), shown as "53 - 60".
    const qint64 first = qint64(pageSize) * page + 1;
    const qint64 last = std::min(qint64(pageSize) * (page + 1), rowCount);
    return QString::number(first) + QStringLiteral(" - ") + QString::number(last);
}

PagedList::PagedList(const QList<ListColumn> &columns, QWidget *parent)
    : QWidget(parent), m_columns(columns)
{
    LV1 = RowList(this, "LV1", columns);
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c).width == 0)
            LV1->setColumnHidden(c, true);
    }
    m_tickColumn = tickColumnOf(columns);
    LV1->setMinimumHeight(160);
    LV1->header()->setStretchLastSection(true);
    // The filter sees key presses before the tree does, which lets keyInList replace the tree's
    // own Space and paging keys.
    LV1->installEventFilter(this);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { activateCurrent(); });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);

    fraWindow = new QWidget(this);
    fraWindow->setObjectName(QStringLiteral("fraWindow"));
    m_bar = new QHBoxLayout(fraWindow);
    m_bar->setContentsMargins(0, 0, 0, 0);
    Label13 = new QLabel(QStringLiteral("Page #"), fraWindow);
    Label13->setObjectName(QStringLiteral("Label13"));
    m_bar->addWidget(Label13);
    // The stretch parts the links on the left from the totals on the right. rebuildPageBar inserts
    // from position 1, so the caption label has to stay the first item of this layout.
    m_bar->addStretch(1);
    T_Results = new QLabel(QStringLiteral("0"), fraWindow);
    T_Results->setObjectName(QStringLiteral("T_Results"));
    T_Showing_Records = new QLabel(QStringLiteral("0"), fraWindow);
    T_Showing_Records->setObjectName(QStringLiteral("T_Showing_Records"));
    m_bar->addWidget(new QLabel(QStringLiteral("Results :"), fraWindow));
    m_bar->addWidget(T_Results);
    m_bar->addSpacing(16);
    m_bar->addWidget(new QLabel(QStringLiteral("Showing :"), fraWindow));
    m_bar->addWidget(T_Showing_Records);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LV1, 1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(fraWindow);
}

void PagedList::ShowPage(int page)
{
    // Declared first and so destroyed last: when filled() goes out after a successful fill, the
    // totals, links and ticks are already up to date.
    const FillDone done{this};
    LV1->clear();
    // Only negative pages are corrected here; keyInList compares its target with the page count
    // before it calls.
    m_page = std::max(0, page);
    m_showingAll = false;
    // A missing count function stands for no rows, and the row query is skipped when the count is
    // 0. If either query throws, the list is already empty while the labels and links still show
    // the previous page.
    m_results = m_query.count ? m_query.count() : 0;
    QList<ListRow> rows;
    if (m_results > 0 && m_query.rows)
        rows = m_query.rows(qint64(m_pageSize) * m_page, m_pageSize);
    fill(rows, false);
    T_Results->setText(QString::number(m_results));
    T_Showing_Records->setText(ShowingRange(m_page, m_results, m_pageSize));
    // The links are replaced before the bar is rebuilt, since the new buttons are made from them
    // and refer to them by index.
    m_links = PageLinks(m_page, m_results, m_pageSize);
    rebuildPageBar();
    applyAllChecked();
}

void PagedList::ShowAll()
{
    const FillDone done{this};
    LV1->clear();
    m_showingAll = true;
    const qint64 total = m_query.count ? m_query.count() : 0;
    if (total > 0 && m_query.rows) {
        // The progress bar works in int, so a larger total is capped for display; the loop itself
        // goes on counting in 64 bits.
        ProgressBar1->setRange(0, int(std::min<qint64>(total, INT_MAX)));
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
        try {
            for (qint64 offset = 0; offset < total;) {
                const QList<ListRow> rows = m_query.rows(offset, AllRowsChunk);
                fill(rows, true);
                // Advances by the rows received, not by the number asked for. With 1200 rows the
                // offsets are 0, 500 and 1000; the last chunk brings 200 and ends the loop.
                offset += rows.size();
                ProgressBar1->setValue(int(std::min<qint64>(offset, INT_MAX)));
                // The loop does not return to the event loop between chunks, so the bar is painted
                // directly.
                ProgressBar1->repaint();
                // A short chunk means the rows have run out. This also ends the loop when fewer
                // rows arrive than the count promised; an empty chunk would otherwise leave the
                // offset standing still for ever.
                if (rows.size() < AllRowsChunk)
                    break;
            }
        } catch (...) {
            // Hidden before the exception goes on to the caller, so a failed fill leaves no bar
            // behind.
            ProgressBar1->setVisible(false);
            throw;
        }
        ProgressBar1->setVisible(false);
    }
    applyAllChecked();
}

void PagedList::ShowItems(ListItems items)
{
    const FillDone done{this};
    // Freeing a long list's items takes longer than handing new ones over:
    // the rows shown so far leave the list at once and are freed off the
    // window's thread.
    deleteAside(LV1->invisibleRootItem()->takeChildren());
    m_showingAll = true;
    m_allChecked = items.checked();
    // Addition hands the items to the tree, and the exchange empties the parameter so that its
    // destructor does not delete what the tree now owns.
    LV1->addTopLevelItems(std::exchange(items.m_items, {}));
}

void PagedList::T_Page_Click(int index)
{
    if (index < 0 || index >= m_links.size())
        return;
    // Copied out first, because ShowPage replaces m_links while it runs.
    const int page = m_links.at(index).page;
    WaitCursor wait;
    // Painting is held back while rows and links are swapped. It has to be switched on again
    // below, or the list would stay frozen on screen.
    setUpdatesEnabled(false);
    Trapped(ErrorBox::Information, [&] { ShowPage(page); });
    setUpdatesEnabled(true);
}

void PagedList::setPageCaption(const QString &caption)
{
    Label13->setText(caption);
}

void PagedList::setPageBarVisible(bool visible)
{
    fraWindow->setVisible(visible);
}

void PagedList::setChecked(int row, bool checked)
{
    // A row number out of range yields no item and is ignored. The tick lasts until the next fill,
    // since m_allChecked is not touched.
    if (QTreeWidgetItem *item = LV1->topLevelItem(row))
        item->setCheckState(m_tickColumn, checked ? Qt::Checked : Qt::Unchecked);
}

void PagedList::setAllChecked(bool checked)
{
    m_allChecked = checked;
    applyAllChecked();
}

QList<ListRow> PagedList::shownRows() const
{
    QList<ListRow> rows;
    rows.reserve(LV1->topLevelItemCount());
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV1->topLevelItem(i);
        // Rows are read back from the items, so no query runs and the result is what the list
        // holds now, hidden columns included.
        ListRow row{
            item->data(0, Qt::UserRole).toLongLong(), {}, item->data(0, FigureRole).toDouble()};
        for (int c = 0; c < item->columnCount(); ++c)
            row.texts << item->text(c);
        rows << row;
    }
    return rows;
}

QList<ListRow> PagedList::checkedRows() const
{
    QList<ListRow> rows = shownRows();
    QList<ListRow> checked;
    for (int i = 0; i < rows.size(); ++i) {
        // Row i of the copy matches item i of the list, because shownRows keeps the list's order
        // and skips nothing.
        if (LV1->topLevelItem(i)->checkState(m_tickColumn) == Qt::Checked)
            checked << rows.at(i);
    }
    return checked;
}

QList<qint64> PagedList::checkedIds() const
{
    QList<qint64> ids;
    for (const ListRow &row : checkedRows())
        ids << row.id;
    return ids;
}

std::optional<ListRow> PagedList::currentRow() const
{
    const QTreeWidgetItem *item = LV1->currentItem();
    if (!item)
        return std::nullopt;
    // Built as a copy, so it stays usable after the list is refilled and the item is gone.
    ListRow row{item->data(0, Qt::UserRole).toLongLong(), {}};
    for (int c = 0; c < item->columnCount(); ++c)
        row.texts << item->text(c);
    return row;
}

void PagedList::ShowSearch(bool paged)
{
    if (paged)
        ShowPage(0);
    else
        ShowAll();
}

bool PagedList::previewKey(QWidget *target, QKeyEvent *event)
{
    if (target != LV1)
        return false;
    if (!isEnter(event->key()) || !LV1->currentItem())
        return false;
    activateCurrent();
    return true;
}

bool PagedList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LV1 && event->type() == QEvent::KeyPress)
        return keyInList(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool PagedList::keyInList(QKeyEvent *event)
{
    // Combinations with Ctrl or Alt are left to the tree.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Space:
        if (QTreeWidgetItem *item = LV1->currentItem())
            item->setCheckState(m_tickColumn, item->checkState(m_tickColumn) == Qt::Checked
                                                  ? Qt::Unchecked
                                                  : Qt::Checked);
        // Handled even without a current row, so the tree never acts on a plain Space itself.
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // With every row listed there are no pages to turn, and the tree's own paging scrolls
        // instead.
        if (m_showingAll)
            return false;
        const int step = event->key() == Qt::Key_PageDown ? 1 : -1;
        const int target = m_page + step;
        if (target >= 0 && target < PageCount(m_results, m_pageSize)) {
            // Remembered as a number, since ShowPage deletes the items.
            const int row = LV1->currentIndex().isValid() ? LV1->currentIndex().row() : 0;
            Trapped(ErrorBox::Information, [&] { ShowPage(target); });
            // Keeps the cursor at the same height: from row 25 to a page of 8 rows it lands on row
            // 7. An empty list gives -1, for which there is no item.
            if (QTreeWidgetItem *item =
                    LV1->topLevelItem(std::min(row, LV1->topLevelItemCount() - 1)))
                LV1->setCurrentItem(item);
        }
        // Taken at the first and last page too, where the key does nothing.
        return true;
    }
    default:
        return false;
    }
}

void PagedList::fill(const QList<ListRow> &rows, bool append)
{
    if (!append)
        LV1->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const ListRow &row : rows)
        items << makeItem(m_columns, m_tickColumn, row, m_allChecked);
    LV1->addTopLevelItems(items);
    // NoUpdate places the keyboard cursor without selecting the row. The tick column is used
    // because column 0 may be hidden. An appending fill leaves the cursor alone, so later chunks
    // cannot pull it back to the top.
    if (!append && LV1->topLevelItemCount() > 0)
        LV1->setCurrentItem(LV1->topLevelItem(0), m_tickColumn, QItemSelectionModel::NoUpdate);
}

void PagedList::rebuildPageBar()
{
    // A link may be the one being clicked: it leaves the bar now and goes
    // once its click is over.
    for (QToolButton *link : std::as_const(T_Page)) {
        link->hide();
        // Losing its parent also takes the button out of the layout, so the positions counted
        // below are right again.
        link->setParent(nullptr);
        link->deleteLater();
    }
    T_Page.clear();
    // After "Page #", before the stretch.
    int at = 1;
    for (int i = 0; i < m_links.size(); ++i) {
        const PageLink &link = m_links.at(i);
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("T_Page"));
        button->setText(link.caption);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(link.current ? QStringLiteral("color: #FF0000;")
                                           : QStringLiteral("color: #0000FF;"));
        // The index is captured, not the page; it stays valid because the buttons and m_links are
        // renewed together.
        connect(button, &QToolButton::clicked, this, [this, i] { T_Page_Click(i); });
        m_bar->insertWidget(at++, button);
        T_Page << button;
    }
}

void PagedList::applyAllChecked()
{
    const Qt::CheckState state = m_allChecked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i)
        LV1->topLevelItem(i)->setCheckState(m_tickColumn, state);
}

void PagedList::activateCurrent()
{
    // Double click and Enter both end here; without a current row nothing is emitted.
    if (const std::optional<ListRow> row = currentRow())
        emit rowActivated(row->id);
}

} // namespace ui
