#include "salebookform.h"

#include "bookscreens.h"
#include "data/captions.h"
#include "data/rights.h"
#include "platform/desktop/desktop.h"

#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/entryopen.h"
#include "ui/pagedlist.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int BookPageSize = 20;

enum Column
{
    ColId,
    ColDate,
    ColShift,
    ColCode,
    ColFarmer,
    ColItem,
    ColRemarks,
    ColQty,
    ColRate,
    ColAmount,
};

// The list's columns as designed: heading, width in pixels, alignment.
QList<ui::ListColumn> columns()
{
    return {{QStringLiteral("VoucherID"), Qt::AlignLeft, 75},
            {QStringLiteral("Date"), Qt::AlignLeft, 90},
            {QStringLiteral("M/E"), Qt::AlignLeft, 40},
            {QStringLiteral("Code"), Qt::AlignLeft, 60},
            {QStringLiteral("Farmer"), Qt::AlignLeft, 180},
            {QStringLiteral("Item "), Qt::AlignLeft, 150},
            {QStringLiteral("Remarks"), Qt::AlignLeft, 150},
            {QStringLiteral("Qty"), Qt::AlignRight, 70},
            {QStringLiteral("Rate"), Qt::AlignRight, 70},
            {QStringLiteral("Amount"), Qt::AlignRight, 90}};
}

ui::ListRow listRow(const stock::BookRow &row)
{
    return {row.voucherId,
            {QString::number(row.voucherId), row.date, row.shiftLetter, row.code, row.farmer,
             row.item, row.remarks, row.qty, row.rate, row.amount},
            row.amountValue};
}

// The print takes the rows as the list shows them.
QList<stock::BookPrintRow> printRows(const QList<ui::ListRow> &shown)
{
    QList<stock::BookPrintRow> rows;
    for (const ui::ListRow &row : shown) {
        const QStringList &t = row.texts;
        rows.append({t.value(ColDate), t.value(ColShift), t.value(ColCode), t.value(ColFarmer),
                     t.value(ColItem), t.value(ColRemarks), t.value(ColQty), t.value(ColRate),
                     t.value(ColAmount), row.figure});
    }
    return rows;
}

QLineEdit *totalBox(QWidget *parent, const char *name)
{
    QLineEdit *box = ui::FigureBox(parent, name);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Text, QColor(0x80, 0x00, 0x00));
    box->setPalette(palette);
    box->setText(QStringLiteral("0.00"));
    return box;
}

} // namespace

frmBookRegister::frmBookRegister(data::Session &session, const stock::BookProfile &profile,
                                 QWidget *parent)
    : ui::Screen(profile.screenName, QLatin1String(profile.title), parent), m_session(session),
      m_profile(profile)
{
    setPlacement(QPoint(2, 2));
    buildAndLoad(&frmBookRegister::buildForm, &frmBookRegister::Form_Load);
    // The list is filled each time the window becomes active: when it
    // opens, and when the clerk comes back from an entry opened from it.
    connect(this, &ui::Screen::activated, this, &frmBookRegister::cmdOK_Click);
}

void frmBookRegister::buildForm()
{
    QHBoxLayout *titles =
        stock::TitleRow(this, QLatin1String(m_profile.title), m_profile.regionalLabel);

    m_list = new ui::PagedList(columns(), this);
    m_list->setOpensOnSpace(true); // Space opens the entry as Enter does
    m_list->setPageSize(BookPageSize);
    m_list->view()->header()->setSectionResizeMode(ColFarmer, QHeaderView::Stretch);

    m_period = ui::MakePeriodPickers(this, QStringLiteral("Click to Choose End Date"),
                                     QStringLiteral("&O.K."));
    cboShift = ui::make<QComboBox>(this, "cboShift");
    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    chkEnableFastSearch =
        ui::make<QCheckBox>(this, "chkEnableFastSearch", QStringLiteral("Enable &Fast Search"));
    chkEnableFastSearch->setChecked(true);
    chkSelectAll = ui::make<QCheckBox>(this, "chkSelectAll", QStringLiteral("&All"));
    QGridLayout *search = ui::CaptionedRow(this,
                                           {{QStringLiteral("From"), m_period.from},
                                            {QStringLiteral("To"), m_period.to},
                                            {QStringLiteral("Shift"), cboShift},
                                            {QStringLiteral("Code"), txtSearch},
                                            {QStringLiteral("Account Name"), txtSearch1},
                                            {QStringLiteral("Item"), txtSearch2},
                                            {QString(), m_period.ok},
                                            {QString(), chkEnableFastSearch},
                                            {QString(), chkSelectAll}},
                                           4);

    txtQty = totalBox(this, "txtQty");
    txtBalance = totalBox(this, "txtBalance");
    cmdBulkDelete = ui::NamedButton(this, "cmdBulkDelete", QStringLiteral("Bulk Delete"));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    // The heading, the search bar, the list, and the buttons with the totals.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titles);
    layout->addLayout(search);
    layout->addWidget(m_list, 1);
    QHBoxLayout *bottom = ui::ButtonRow({cmdBulkDelete, cmdPrint, cmdClose});
    layout->addLayout(bottom);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Qty"), this));
    bottom->addWidget(txtQty);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtBalance);

    ui::ConnectHandlers(this, {chkSelectAll});
    connect(chkSelectAll, &QCheckBox::toggled, this, &frmBookRegister::chkSelectAll_Click);
    // Enter, Space or a double-click on a row opens its entry.
    connect(m_list, &ui::PagedList::rowActivated, this,
            [this](qint64 voucherId) { modVoucherModify::ModifyVoucher(m_session, voucherId); });
    // Every fill (a query, a page link, PageDown) asks the count first, then
    // its rows; the totals follow the rows now in the list, the amounts
    // added exactly.
    m_list->setQuery({[this] {
                          m_shownQty = 0;
                          m_shownAmount = {};
                          txtBalance->setText(QStringLiteral("0"));
                          return stock::CountBook(m_session.company(), m_listed);
                      },
                      [this](qint64 offset, qint64 limit) {
                          QList<ui::ListRow> rows;
                          for (const stock::BookRow &row :
                               stock::BookPage(m_session.company(), m_listed, offset, limit)) {
                              m_shownQty += row.qtyValue;
                              m_shownAmount.add(row.amountValue);
                              rows << listRow(row);
                          }
                          ShowTotals();
                          return rows;
                      }});

    setActsOnEnter(m_list->view());
    setFirstBox(m_period.from);
}

void frmBookRegister::Form_Load()
{
    cmdBulkDelete->setVisible(mayDelete());
    ui::ApplyRegionalCaptions(
        this, {{m_profile.regionalLabel, m_profile.regionalKey, m_profile.regionalStep}});
    // The texts are for the eye; the filter goes by the entry's position.
    cboShift->addItems(data::ShiftCaptions(true));
    cboShift->setCurrentIndex(0);
    m_session.openCompany();
    m_period.from->setDate(modVoucherModify::InitDatePicker(*m_period.from));
    m_period.to->setDate(modVoucherModify::InitDatePicker(*m_period.to));
    // Every change of the shift or of a search box searches again; the
    // dates wait for O.K.
    connect(cboShift, &QComboBox::currentIndexChanged, this, &frmBookRegister::cmdOK_Click);
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2})
        connect(box, &QLineEdit::textChanged, this, &frmBookRegister::cmdOK_Click);
}

QSize frmBookRegister::sizeHint() const
{
    // 15210 by 8475 twips, bounded by the main window's area.
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

bool frmBookRegister::mayDelete() const
{
    return m_session.may(&m_profile == &stock::SaleBook ? data::rights::StockSale
                                                        : data::rights::StockPurchase,
                         data::Action::Delete);
}

void frmBookRegister::cmdOK_Click()
{
    // What is searched now is what a print heads its rows with.
    m_listed = {&m_profile,          m_period.from->date(),
                m_period.to->date(), modVoucherModify::ShiftKey(cboShift->currentIndex(), true),
                txtSearch->text(),   txtSearch1->text(),
                txtSearch2->text()};
    trapped([this] { m_list->ShowSearch(chkEnableFastSearch->isChecked()); });
}

void frmBookRegister::ShowTotals()
{
    txtQty->setText(stock::TwoDecimals(m_shownQty));
    txtBalance->setText(m_shownAmount.text());
}

void frmBookRegister::chkSelectAll_Click()
{
    m_list->setAllChecked(chkSelectAll->isChecked());
}

void frmBookRegister::cmdBulkDelete_Click()
{
    if (bulkDelete(mayDelete(), [this] {
            const qint64 deleted =
                stock::DeleteBookEntries(m_session.company(), m_profile, m_list->checkedIds());
            platform::desktop::message(QString::number(deleted) +
                                       QStringLiteral(" Entries Deleted "));
        }))
        cmdOK_Click();
}

void frmBookRegister::cmdPrint_Click()
{
    const QList<ui::ListRow> shown = m_list->shownRows();
    if (shown.isEmpty())
        return;
    trapped([&] {
        const auto report = stock::FillBookPrint(m_session.company(), m_profile, printRows(shown),
                                                 m_listed.from, m_listed.to);
        if (report)
            modVoucherModify::ShowReport(m_session.company(), *report);
    });
}

bool frmBookRegister::previewKey(QWidget *target, QKeyEvent *event)
{
    // The list's own keys: Enter and Space open the row, PageDown and
    // PageUp turn the page.
    return m_list->previewKey(target, event);
}
