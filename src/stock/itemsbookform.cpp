/*
 * Shows a searchable, paged list of items, opens one for change and prints the rows in view. A
 * change in the search box or a click on the fast-search box runs LoadItems; takeSearch copies the
 * typed text to m_searched, and the count and page functions given to setSource read it there. One
 * column table serves both the screen and the print, which finds its texts by slot name.
 */
#include "itemsbookform.h"

#include "itemsbook.h"

#include "data/screennames.h"
#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Column = data::LineColumn<stock::ItemsBookRow>;

// The list's columns and their print slots.
const QList<Column> &columns()
{
    using Row = stock::ItemsBookRow;
    // The slots tie a column to its use elsewhere: "t1" picks the column that stretches and the
    // name for the print, "N2" the rate. ID has none, since a list row carries its id itself.
    static const QList<Column> table = {
        {"ID", 70, Qt::AlignLeft, [](const Row &r) { return QString::number(r.itemId); }},
        {"Item Name", 300, Qt::AlignLeft, [](const Row &r) { return r.name; }, "t1"},
        {"Rate", 100, Qt::AlignRight, [](const Row &r) { return r.rate; }, "N2"},
    };
    return table;
}

} // namespace

frmItemsBook::frmItemsBook(data::Session &session, QWidget *parent)
    : ui::BookScreen(screens::frmItemsBook, QStringLiteral("LIST OF ITEMS"), parent),
      m_session(session)
{
    setPlacement(QPoint(0, 1));
    // Form_Load needs the search box and the row source that buildForm sets up, so the two stay in
    // this order.
    buildAndLoad(&frmItemsBook::buildForm, &frmItemsBook::Form_Load);
}

void frmItemsBook::buildForm()
{
    QHBoxLayout *titles = ui::TitleRow(this, QStringLiteral("LIST OF ITEMS"), "lblListOfItems");

    ui::PagedList *bookList = makeList(ui::ListColumns(columns()), ui::StandardPageSize);
    bookList->view()->header()->setSectionResizeMode(data::ColumnOfSlot(columns(), "t1"),
                                                     QHeaderView::Stretch);
    // Wide enough for its three columns, so the rate is never cut off.
    bookList->setMinimumWidth(520);

    txtSearch = ui::SearchBox(this, "txtSearch");
    QCheckBox *chkEnableFastSearch = makeFastSearch(QStringLiteral("Enable &Fast Search"));
    QGridLayout *search = ui::CaptionedRow(
        this, {{QStringLiteral("Item Name"), txtSearch}, {QString(), chkEnableFastSearch}}, 0);

    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    layOutBook(titles, search, {cmdPrint, cmdClose});

    connectForm();
    connect(txtSearch, &QLineEdit::textChanged, this, &frmItemsBook::LoadItems);
    connect(chkEnableFastSearch, &QCheckBox::clicked, this, &frmItemsBook::LoadItems);
    // The functions read m_searched and not the box, so turning a page stays within the last
    // search taken.
    setSource({{[this] { return stock::CountItems(m_session.company(), m_searched); },
                [this](qint64 offset, qint64 limit) {
                    QList<ui::ListRow> rows;
                    for (const stock::ItemsBookRow &row :
                         stock::ItemsPage(m_session.company(), m_searched, offset, limit))
                        rows << ui::RowOf(columns(), row.itemId, row);
                    return rows;
                }},
               {},
               true,
               [this] { print(); },
               [this](qint64 itemId) { modVoucherModify::ModifyItem(m_session, itemId); }});
    setFirstBox(txtSearch);
}

void frmItemsBook::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblListOfItems", "ListOfItems", 3}});
    // The company is opened before the first search, which reads through it.
    m_session.openCompany();
    LoadItems();
}

void frmItemsBook::print()
{
    QList<stock::ItemsBookRow> rows;
    // The shown texts are printed without another read, so the paper matches the screen even if an
    // item has changed since.
    for (const ui::ListRow &row : list()->shownRows())
        rows.append({row.id, data::SlotText(columns(), row.texts, "t1"),
                     data::SlotText(columns(), row.texts, "N2")});
    stock::FillItemsPrint(m_session.company(), rows);
    modVoucherModify::ShowReport(m_session.company(), {stock::ItemsBookReportNo});
}
