#pragma once

#include "data/listcolumns.h"
#include "data/printing.h"
#include "forms.h"
#include "pagedlist.h"
#include "screen.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

namespace ui {

// The list's columns of a table of columns.
template <class Line> QList<ListColumn> ListColumns(const QList<data::LineColumn<Line>> &columns)
{
    QList<ListColumn> list;
    list.reserve(columns.size());
    for (const data::LineColumn<Line> &column : columns)
        list.append({QLatin1String(column.heading), column.alignment, column.width});
    return list;
}

// A line as a row of the list: its id, its texts by the table, its figure.
template <class Line>
ListRow RowOf(const QList<data::LineColumn<Line>> &columns, qint64 id, const Line &line,
              double figure = 0)
{
    return {id, data::Texts(columns, line), figure};
}

// The rows the list shows as the print takes them: their texts under the
// table's print columns, and each row's figure as its stored amount.
template <class Line>
QList<data::BookPrintRow> PrintRowsOf(const QList<data::LineColumn<Line>> &columns,
                                      const QList<ListRow> &shown)
{
    QList<data::BookPrintRow> rows;
    rows.reserve(shown.size());
    for (const ListRow &row : shown)
        rows.append({data::PrintCellsOf(columns, row.texts), row.figure});
    return rows;
}

// A book's heading and, beside it, its heading in the regional script.
QHBoxLayout *TitleRow(QWidget *screen, const QString &title, const char *regionalLabel);

// What a book does with its rows; each part is asked anew at every use.
struct BookSource
{
    // How many rows the search has, and a page of them.
    PagedQuery query;
    // Deletes the entries of the ticked ids and gives the text that says how
    // many went (shown in a box of its own); an empty text: the step has
    // said what it had to. Unset: the book deletes nothing.
    std::function<QString(const QList<qint64> &ids)> remove;
    // After a delete the book is searched again, so that nothing deleted can
    // be counted twice and a failure shows what is still stored.
    bool relistsAfterDelete = true;
    // Prints the rows the list shows; never asked without rows.
    std::function<void()> print;
    // Opens a row's entry (Enter or a double-click on it).
    std::function<void(qint64 id)> open;
};

// The screen of a book: a list of stored entries (or farmers, or items)
// searched by a period and a few boxes, shown a page at a time or whole,
// whose rows open, print, and are deleted in bulk when ticked. Each book
// gives its columns, its boxes and its BookSource; the keys and the steps
// every book shares are here:
// - Space ticks the row in hand, Enter and a double-click open it;
// - "&O.K." searches again, and Enter in the To date goes on to it;
// - "&All" ticks or clears every row listed;
// - Bulk Delete, with the right, asks "Confirm Bulk Delete", deletes the
//   ticked entries, says how many went and lists again;
// - Print prints the rows shown, when there are any.
class BookScreen : public Screen
{
    Q_OBJECT

public:
    BookScreen(const char *name, const QString &title, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

    PagedList *list() const { return m_list; }

public slots:
    // Runs the search and fills the list. Errors show the screen's box.
    void cmdOK_Click();

protected slots:
    void chkSelectAll_Click();
    void cmdBulkDelete_Click();
    void cmdPrint_Click();

protected:
    // The list of the book's columns, a page of pageSize rows at a time.
    PagedList *makeList(const QList<ListColumn> &columns, int pageSize = StandardPageSize);
    // The From and To dates and "&O.K.".
    const PeriodPickers &makePeriod(const QString &toolTip);
    const PeriodPickers &period() const { return m_period; }
    QCheckBox *makeSelectAll();
    // "Fast Search": on, the search is shown a page at a time; off (or a
    // book without the box), whole.
    QCheckBox *makeFastSearch(const QString &caption);
    // Bulk Delete, shown only with the right the check gives.
    QPushButton *makeBulkDelete(std::function<bool()> mayDelete);
    // A total under the list: maroon figures, "0.00" until a page is
    // listed, on grey unless the book's boxes stay white.
    QLineEdit *makeTotal(const char *name, bool grey = true);
    void setSource(BookSource source) { m_source = std::move(source); }
    // The book's form: the heading, the search, the list taking the room
    // left, and the buttons with, on the right, the totals each after its
    // caption.
    void layOutBook(QLayout *titles, QLayout *search, std::initializer_list<QPushButton *> buttons,
                    std::initializer_list<std::pair<QString, QLineEdit *>> totals = {});
    // Both dates of the period as a book opens with them.
    void initPeriod();
    // Binds the handlers of the form, the book's own among them, by their
    // names; once, after the form is built.
    void connectForm();
    // Shows Bulk Delete by the right, when the form loads.
    void showDeleteByRight();

    // The search: takeSearch() keeps what is searched now (a print heads its
    // rows with it), then the list is filled. A book with a list of its own
    // searches in its own way.
    virtual void search();
    virtual void takeSearch() {}
    // The ticks and the rows of the list; a book with a list of its own
    // answers for it.
    virtual void tickAll(bool ticked);
    virtual QList<qint64> tickedIds() const;
    virtual bool hasRows() const;

private:
    BookSource m_source;
    PagedList *m_list = nullptr;
    PeriodPickers m_period;
    QCheckBox *m_selectAll = nullptr;
    QCheckBox *m_fastSearch = nullptr;
    QPushButton *m_bulkDelete = nullptr;
    std::function<bool()> m_mayDelete;
};

} // namespace ui
