/*
 * Builds the parts of a book screen and runs its search, ticking, printing and bulk delete. A
 * derived screen makes the list and boxes, lays them out, then connects the handlers; parts it
 * leaves out stay null and most steps pass over them. The work on stored rows goes through
 * m_source, while the virtual search(), tickAll(), tickedIds() and hasRows() let a book with its
 * own list replace the shared one.
 */
#include "bookscreen.h"

#include "boxes.h"
#include "buttons.h"
#include "datepickers.h"
#include "forms.h"

#include "platform/desktop/desktop.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

QHBoxLayout *TitleRow(QWidget *screen, const QString &title, const char *regionalLabel)
{
    auto *titles = new QHBoxLayout;
    titles->addWidget(Heading(screen, title, 1.3, "Label11"));
    titles->addWidget(make<QLabel>(screen, regionalLabel));
    titles->addStretch(1);
    return titles;
}

BookScreen::BookScreen(const char *name, const QString &title, QWidget *parent)
    : Screen(name, title, parent)
{
}

PagedList *BookScreen::makeList(const QList<ListColumn> &columns, int pageSize)
{
    m_list = new PagedList(columns, this);
    m_list->setPageSize(pageSize);
    // The callbacks look into m_source when they are called, so setSource() may come after
    // makeList() or replace the source later. Until a query is set, the list counts 0 rows and
    // gets empty pages.
    m_list->setQuery({[this] { return m_source.query.count ? m_source.query.count() : 0; },
                      [this](qint64 offset, qint64 limit) {
                          return m_source.query.rows ? m_source.query.rows(offset, limit)
                                                     : QList<ListRow>{};
                      }});
    connect(m_list, &PagedList::rowActivated, this, [this](qint64 id) {
        if (m_source.open)
            m_source.open(id);
    });
    setActsOnEnter(m_list->view());
    return m_list;
}

const PeriodPickers &BookScreen::makePeriod(const QString &toolTip)
{
    m_period = MakePeriodPickers(this, toolTip, QStringLiteral("&O.K."));
    // The boxes between the To date and O.K. narrow the search while they
    // are typed into; the period wants O.K. at once.
    setEnterGoesTo(m_period.to, m_period.ok);
    return m_period;
}

QCheckBox *BookScreen::makeSelectAll()
{
    m_selectAll = make<QCheckBox>(this, "chkSelectAll", QStringLiteral("&All"));
    return m_selectAll;
}

QCheckBox *BookScreen::makeFastSearch(const QString &caption)
{
    m_fastSearch = make<QCheckBox>(this, "chkEnableFastSearch", caption);
    m_fastSearch->setChecked(true);
    return m_fastSearch;
}

QPushButton *BookScreen::makeBulkDelete(std::function<bool()> mayDelete)
{
    // The check is kept, not its answer: showDeleteByRight() asks it for the button, and
    // cmdBulkDelete_Click() asks again at the click.
    m_mayDelete = std::move(mayDelete);
    m_bulkDelete = NamedButton(this, "cmdBulkDelete", QStringLiteral("Bulk Delete"));
    return m_bulkDelete;
}

QLineEdit *BookScreen::makeTotal(const char *name, bool grey)
{
    QLineEdit *box = FigureBox(this, name);
    QPalette palette = box->palette();
    if (grey)
        palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Text, QColor(0x80, 0x00, 0x00));
    box->setPalette(palette);
    box->setText(QStringLiteral("0.00"));
    return box;
}

void BookScreen::layOutBook(QLayout *titles, QLayout *search,
                            std::initializer_list<QPushButton *> buttons,
                            std::initializer_list<std::pair<QString, QLineEdit *>> totals)
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titles);
    layout->addLayout(search);
    // makeList() must have run by now. The stretch of 1 gives the list the height left over by the
    // rows around it.
    layout->addWidget(m_list, 1);
    QHBoxLayout *bottom = ButtonRow(buttons);
    layout->addLayout(bottom);
    // The stretch stands between buttons and totals, which pushes the totals to the right edge.
    bottom->addStretch(1);
    for (const auto &[caption, box] : totals) {
        bottom->addWidget(new QLabel(caption, this));
        bottom->addWidget(box);
    }
}

void BookScreen::initPeriod()
{
    // Needs the pickers of makePeriod(), which are used here without a null check.
    m_period.from->setDate(modVoucherModify::InitDatePicker(*m_period.from));
    m_period.to->setDate(modVoucherModify::InitDatePicker(*m_period.to));
}

void BookScreen::connectForm()
{
    // "&All" answers every change of its tick, the clicks and the screen's
    // own.
    ConnectHandlers(this, {m_selectAll});
    if (m_selectAll)
        connect(m_selectAll, &QCheckBox::toggled, this, &BookScreen::chkSelectAll_Click);
}

void BookScreen::showDeleteByRight()
{
    // Without a check set, the right counts as missing and the button is hidden.
    if (m_bulkDelete)
        m_bulkDelete->setVisible(m_mayDelete && m_mayDelete());
}

void BookScreen::cmdOK_Click()
{
    search();
}

void BookScreen::search()
{
    // The search is noted before the list fills, so a print heads its rows with the values they
    // were found by.
    takeSearch();
    trapped([this] {
        // A book without the Fast Search box passes false, the same as an unticked box, and its
        // rows are listed whole.
        if (m_list)
            m_list->ShowSearch(m_fastSearch && m_fastSearch->isChecked());
    });
}

void BookScreen::tickAll(bool ticked)
{
    if (m_list)
        m_list->setAllChecked(ticked);
}

QList<qint64> BookScreen::tickedIds() const
{
    return m_list ? m_list->checkedIds() : QList<qint64>{};
}

bool BookScreen::hasRows() const
{
    // Looks at the rows in the view, not at the query's count, so a search not yet run has nothing
    // to print.
    return m_list && m_list->view()->topLevelItemCount() > 0;
}

void BookScreen::chkSelectAll_Click()
{
    tickAll(m_selectAll->isChecked());
}

void BookScreen::cmdBulkDelete_Click()
{
    if (!m_source.remove)
        return;
    // The ticked ids are read inside the step handed to bulkDelete, when that step runs, not when
    // the button is pressed.
    const bool confirmed = bulkDelete(m_mayDelete && m_mayDelete(), [this] {
        const QString deleted = m_source.remove(tickedIds());
        if (!deleted.isEmpty())
            platform::desktop::message(deleted);
    });
    // Listing again goes through cmdOK_Click(), so it takes the search boxes as they stand now.
    if (confirmed && m_source.relistsAfterDelete)
        cmdOK_Click();
}

void BookScreen::cmdPrint_Click()
{
    // Both conditions are tested before the trap, so a print without rows ends quietly, with no
    // box.
    if (!m_source.print || !hasRows())
        return;
    trapped([this] { m_source.print(); });
}

bool BookScreen::previewKey(QWidget *target, QKeyEvent *event)
{
    return m_list && m_list->previewKey(target, event);
}

} // namespace ui
