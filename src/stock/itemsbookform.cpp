#include "itemsbookform.h"

#include "bookscreens.h"
#include "itemsbook.h"

#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/pagedlist.h"
#include "ui/regionalcaptions.h"
#include "ui/screennames.h"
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

enum Column
{
    ColId,
    ColName,
    ColRate,
};

ui::ListRow listRow(const stock::ItemsBookRow &row)
{
    return {row.itemId, {QString::number(row.itemId), row.name, row.rate}};
}

} // namespace

frmItemsBook::frmItemsBook(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmItemsBook, QStringLiteral("LIST OF ITEMS"), parent), m_session(session)
{
    setPlacement(QPoint(0, 1));
    buildAndLoad(&frmItemsBook::buildForm, &frmItemsBook::Form_Load);
}

void frmItemsBook::buildForm()
{
    QHBoxLayout *titles = stock::TitleRow(this, QStringLiteral("LIST OF ITEMS"), "lblListOfItems");

    m_list = new ui::PagedList({{QStringLiteral("ID"), Qt::AlignLeft, 70},
                                {QStringLiteral("Item Name"), Qt::AlignLeft, 300},
                                {QStringLiteral("Rate"), Qt::AlignRight, 100}},
                               this);
    m_list->setOpensOnSpace(true); // Space opens the item as Enter does
    m_list->setPageSize(ui::StandardPageSize);
    m_list->view()->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // Wide enough for its three columns, so the rate is never cut off.
    m_list->setMinimumWidth(520);

    txtSearch = ui::SearchBox(this, "txtSearch");
    chkEnableFastSearch =
        ui::make<QCheckBox>(this, "chkEnableFastSearch", QStringLiteral("Enable &Fast Search"));
    chkEnableFastSearch->setChecked(true);
    QGridLayout *search = ui::CaptionedRow(
        this, {{QStringLiteral("Item Name"), txtSearch}, {QString(), chkEnableFastSearch}}, 0);

    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titles);
    layout->addLayout(search);
    layout->addWidget(m_list, 1);
    QHBoxLayout *bottom = ui::ButtonRow({cmdPrint, cmdClose});
    bottom->addStretch(1);
    layout->addLayout(bottom);

    ui::ConnectHandlers(this);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmItemsBook::LoadItems);
    connect(chkEnableFastSearch, &QCheckBox::clicked, this, &frmItemsBook::LoadItems);
    connect(m_list, &ui::PagedList::rowActivated, this,
            [this](qint64 itemId) { modVoucherModify::ModifyItem(m_session, itemId); });
    m_list->setQuery({[this] { return stock::CountItems(m_session.company(), m_searched); },
                      [this](qint64 offset, qint64 limit) {
                          QList<ui::ListRow> rows;
                          for (const stock::ItemsBookRow &row :
                               stock::ItemsPage(m_session.company(), m_searched, offset, limit))
                              rows << listRow(row);
                          return rows;
                      }});
    setActsOnEnter(m_list->view());
    setFirstBox(txtSearch);
}

void frmItemsBook::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblListOfItems", "ListOfItems", 3}});
    m_session.openCompany();
    LoadItems();
}

void frmItemsBook::LoadItems()
{
    m_searched = txtSearch->text();
    trapped([this] { m_list->ShowSearch(chkEnableFastSearch->isChecked()); });
}

void frmItemsBook::cmdPrint_Click()
{
    const QList<ui::ListRow> shown = m_list->shownRows();
    if (shown.isEmpty())
        return;
    QList<stock::ItemsBookRow> rows;
    for (const ui::ListRow &row : shown)
        rows.append({row.id, row.texts.value(ColName), row.texts.value(ColRate)});
    trapped([&] {
        stock::FillItemsPrint(m_session.company(), rows);
        modVoucherModify::ShowReport(m_session.company(), {stock::ItemsBookReportNo});
    });
}

bool frmItemsBook::previewKey(QWidget *target, QKeyEvent *event)
{
    return m_list->previewKey(target, event);
}
