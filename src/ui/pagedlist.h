#pragma once

#include "forms.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace ui {

// One row of a paged list: the id every action on the row uses, and the
// texts of its columns (the first column shows the id).
struct ListRow
{
    qint64 id = 0;
    QStringList texts;
    // The row's figure as stored, for a total of the rows shown that adds
    // the amounts themselves rather than their shown texts.
    double figure = 0;
};

// What a paged list shows, asked anew on every fill: how many rows the
// search has, and the rows from offset on (at most limit of them). Each
// screen gives its own queries; a page costs one count and one query of at
// most a page of rows. Both may throw; the failure reaches the caller of the
// fill.
struct PagedQuery
{
    std::function<qint64()> count;
    std::function<QList<ListRow>(qint64 offset, qint64 limit)> rows;
};

// One label of the page bar.
struct PageLink
{
    QString caption; // "<<-", a page number, or "->>"
    int page = 0;    // the zero-based page it shows
    bool current = false;
};

inline constexpr int StandardPageSize = 26;

// The number of pages of rowCount rows (0 without rows).
int PageCount(qint64 rowCount, int pageSize);
// The page bar for the zero-based page: the pages in groups of five
// (1-5, 6-10, ...) around it, "<<-" before the group when earlier pages
// exist (to the last page before the group) and "->>" after it when later
// ones exist (to the first page after it).
QList<PageLink> PageLinks(int page, qint64 rowCount, int pageSize);
// "first - last" of the rows on the page, or "0" without rows.
QString ShowingRange(int page, qint64 rowCount, int pageSize);

// Rows made ready for a list in one go: the list's items, with their texts,
// ticks and alignments. An item belongs to no list until it is shown, so
// they may be made on any thread: a long list is made behind the progress
// bar where its rows are read, and the window's thread only hands the items
// to the list (PagedList::ShowItems). Items never shown are deleted with
// this.
class ListItems
{
public:
    ListItems() = default;
    ListItems(const QList<ListColumn> &columns, const QList<ListRow> &rows, bool checked);
    ListItems(ListItems &&other) noexcept;
    ListItems &operator=(ListItems &&other) noexcept;
    ListItems(const ListItems &) = delete;
    ListItems &operator=(const ListItems &) = delete;
    ~ListItems();

    qsizetype size() const { return m_items.size(); }
    bool checked() const { return m_checked; }

private:
    friend class PagedList;
    QList<QTreeWidgetItem *> m_items;
    bool m_checked = false;
};

// A list of rows with a check box each, shown a page at a time with a page
// bar ("Page #", the page links, "Results :" and "Showing :"), or all at
// once with a progress bar while it fills. A column of width 0 is hidden
// for good, its cells filled and read as any other's; the check boxes stand
// in the first column shown. Keys in the list: the arrows move, Space ticks
// the row in hand, PageDown and PageUp go to the next and the previous page,
// Enter opens the row (see previewKey).
class PagedList : public QWidget
{
    Q_OBJECT

public:
    explicit PagedList(const QList<ListColumn> &columns, QWidget *parent = nullptr);

    void setQuery(PagedQuery query) { m_query = std::move(query); }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int rows) { m_pageSize = std::max(1, rows); }
    // The caption before the page links ("Page #" unless a screen has its own).
    void setPageCaption(const QString &caption);
    // A list always shown whole goes without the page bar.
    void setPageBarVisible(bool visible);
    // The column whose check box ticks a row: the first one shown.
    int tickColumn() const { return m_tickColumn; }
    // Ticks or clears one shown row.
    void setChecked(int row, bool checked);

    // Shows the zero-based page and rebuilds the page bar, the result count
    // and the shown range.
    void ShowPage(int page);
    // Shows every row of the search; the result count, the range and the
    // page bar stay as the last page left them.
    void ShowAll();
    // Shows every row of a search made ready beforehand, at once and without
    // the bar; the list then stands ticked or clear as the items were made,
    // for this fill and the later ones, and keeps the result count, the
    // range and the page bar as ShowAll does.
    void ShowItems(ListItems items);
    // A new search: its first page when paged, else every row.
    void ShowSearch(bool paged);
    // The shared page-bar handler: shows the page of the index-th link.
    void T_Page_Click(int index);

    // Ticks or clears every shown row; every later fill does the same to
    // its rows.
    void setAllChecked(bool checked);
    bool allChecked() const { return m_allChecked; }

    int currentPage() const { return m_page; }
    qint64 resultCount() const { return m_results; }
    QList<PageLink> pageLinks() const { return m_links; }
    QList<ListRow> shownRows() const;
    QList<ListRow> checkedRows() const;
    QList<qint64> checkedIds() const; // the ids of checkedRows()
    // The row with the keyboard's cursor (or the clicked one); none on an
    // empty list.
    std::optional<ListRow> currentRow() const;

    QTreeWidget *view() const { return LV1; }

    // The hosting screen hands its keys here first (Screen::previewKey):
    // Enter in the list opens the current row. True when handled; an empty
    // list leaves Enter to move on.
    bool previewKey(QWidget *target, QKeyEvent *event);

signals:
    // A row was double-clicked or opened by Enter.
    void rowActivated(qint64 id);
    // A page or every row was filled in (also when the fill failed halfway).
    void filled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const QList<ListRow> &rows, bool append);
    void rebuildPageBar();
    void applyAllChecked();
    void activateCurrent();
    bool keyInList(QKeyEvent *event);

    QList<ListColumn> m_columns;
    PagedQuery m_query;
    int m_pageSize = StandardPageSize;
    int m_page = 0;
    qint64 m_results = 0;
    bool m_allChecked = false;
    bool m_showingAll = false;
    int m_tickColumn = 0;
    QList<PageLink> m_links;

    QTreeWidget *LV1 = nullptr;
    QHBoxLayout *m_bar = nullptr;
    QWidget *fraWindow = nullptr;
    QLabel *Label13 = nullptr;
    QList<QToolButton *> T_Page;
    QLabel *T_Results = nullptr;
    QLabel *T_Showing_Records = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};

} // namespace ui
