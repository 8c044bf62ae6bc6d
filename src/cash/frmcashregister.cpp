#include "frmcashregister.h"

#include "data/rights.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/entryopen.h"
#include "ui/pagedlist.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int RegisterPageSize = 20;

enum Column
{
    ColId,
    ColDate,
    ColCode,
    ColName,
    ColNarration,
    ColAmount,
};

// The list's columns as designed: heading, width in twips, alignment. The
// id column is kept narrow rather than hidden, since it holds the tick.
struct ColumnDesign
{
    const char *heading;
    int twips;
    Qt::Alignment alignment;
};
constexpr ColumnDesign Columns[] = {
    {"VoucherID", 1125, Qt::AlignLeft}, {"Date", 1500, Qt::AlignLeft},
    {"Code", 1200, Qt::AlignLeft},      {"Customer ", 3000, Qt::AlignLeft},
    {"Narration", 4800, Qt::AlignLeft}, {"Amount", 1650, Qt::AlignRight},
};

QList<ui::ListColumn> columns()
{
    QList<ui::ListColumn> list;
    for (const ColumnDesign &c : Columns)
        list.append({QLatin1String(c.heading), c.alignment, c.twips / 15});
    return list;
}

ui::ListRow listRow(const cash::RegisterRow &row)
{
    return {row.voucherId,
            {QString::number(row.voucherId), row.date, row.code, row.name, row.narration,
             numbers::formatFixed(row.amount, 2)},
            row.amount};
}

// The print takes the rows as the list shows them.
QList<cash::RegisterPrintRow> printRows(const QList<ui::ListRow> &shown)
{
    QList<cash::RegisterPrintRow> rows;
    for (const ui::ListRow &row : shown)
        rows.append({row.texts.value(ColDate), row.texts.value(ColCode), row.texts.value(ColName),
                     row.texts.value(ColNarration), row.texts.value(ColAmount), row.figure});
    return rows;
}

} // namespace

frmCashRegister::frmCashRegister(data::Session &session, const cash::RegisterProfile &profile,
                                 QWidget *parent)
    : ui::Screen(profile.screenName, QLatin1String(profile.title), parent), m_session(session),
      m_profile(profile)
{
    setPlacement(QPoint(2, 2));
    buildAndLoad(&frmCashRegister::buildForm, &frmCashRegister::Form_Load);
    // The list is filled each time the window becomes active: when it
    // opens, and when the clerk comes back from an entry opened from it.
    connect(this, &ui::Screen::activated, this, &frmCashRegister::cmdOK_Click);
}

void frmCashRegister::buildForm()
{
    auto *title = ui::Heading(this, QLatin1String(m_profile.title), 1.3, "Label11");
    auto *regional = ui::make<QLabel>(this, m_profile.regionalLabel);
    auto *titles = new QHBoxLayout;
    titles->addWidget(title);
    titles->addWidget(regional);
    titles->addStretch(1);

    m_list = new ui::PagedList(columns(), this);
    m_list->setOpensOnSpace(true); // Space opens the entry as Enter does
    m_list->setPageSize(RegisterPageSize);
    m_list->setPageCaption(QLatin1String(m_profile.pageCaption));
    m_list->view()->header()->setSectionResizeMode(ColNarration, QHeaderView::Stretch);

    m_period =
        ui::MakePeriodPickers(this, QStringLiteral("Click to Choose Date"), QStringLiteral("O.K."));
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch = ui::SearchBox(this, "txtSearch");
    chkEnableFastSearch =
        ui::make<QCheckBox>(this, "chkEnableFastSearch", QStringLiteral("&Fast Search"));
    chkEnableFastSearch->setChecked(true);
    chkSelectAll = ui::make<QCheckBox>(this, "chkSelectAll", QStringLiteral("&All"));
    QGridLayout *search = ui::CaptionedRow(this,
                                           {{QStringLiteral("From"), m_period.from},
                                            {QStringLiteral("To"), m_period.to},
                                            {QStringLiteral("Code"), txtSearch1},
                                            {QStringLiteral("Account Name"), txtSearch},
                                            {QString(), m_period.ok},
                                            {QString(), chkEnableFastSearch},
                                            {QString(), chkSelectAll}},
                                           3);

    txtBalance = ui::FigureBox(this, "txtBalance");
    QPalette palette = txtBalance->palette();
    palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Text, QColor(0x80, 0x00, 0x00));
    txtBalance->setPalette(palette);
    txtBalance->setText(QStringLiteral("0.00"));
    cmdBulkDelete = ui::NamedButton(this, "cmdBulkDelete", QStringLiteral("Bulk Delete"));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    // The heading, the search bar, the list, and the buttons with the total.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titles);
    layout->addLayout(search);
    layout->addWidget(m_list, 1);
    QHBoxLayout *bottom = ui::ButtonRow({cmdBulkDelete, cmdPrint, cmdClose});
    layout->addLayout(bottom);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total"), this));
    bottom->addWidget(txtBalance);

    // Every keystroke in a search box searches again.
    for (QLineEdit *box : {txtSearch, txtSearch1})
        connect(box, &QLineEdit::textChanged, this, &frmCashRegister::cmdOK_Click);
    ui::ConnectHandlers(this, {chkSelectAll});
    connect(chkSelectAll, &QCheckBox::toggled, this, &frmCashRegister::chkSelectAll_Click);
    // Enter, Space or a double-click on a row opens its entry.
    connect(m_list, &ui::PagedList::rowActivated, this,
            [this](qint64 voucherId) { modVoucherModify::ModifyVoucher(m_session, voucherId); });
    // Every fill (a query, a page link, PageDown) asks the count first, then
    // its rows; the total follows the rows now in the list, also those of
    // a fill that failed halfway.
    connect(m_list, &ui::PagedList::filled, this, &frmCashRegister::ShowTotal);
    m_list->setQuery({[this] { return cash::CountRegister(m_session.company(), m_listed); },
                      [this](qint64 offset, qint64 limit) {
                          QList<ui::ListRow> rows;
                          for (const cash::RegisterRow &row :
                               cash::RegisterPage(m_session.company(), m_listed, offset, limit))
                              rows << listRow(row);
                          return rows;
                      }});

    setActsOnEnter(m_list->view());
    setFirstBox(m_period.from);
}

void frmCashRegister::Form_Load()
{
    cmdBulkDelete->setVisible(mayDelete());
    ui::ApplyRegionalCaptions(this, {{m_profile.regionalLabel, m_profile.regionalKey, 3}});
    m_session.openCompany();
    m_period.from->setDate(modVoucherModify::InitDatePicker(*m_period.from));
    m_period.to->setDate(modVoucherModify::InitDatePicker(*m_period.to));
}

QSize frmCashRegister::sizeHint() const
{
    // 15210 by 8475 twips, bounded by the main window's area.
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

bool frmCashRegister::mayDelete() const
{
    return m_session.may(data::rights::PaymentReceipts, data::Action::Delete);
}

void frmCashRegister::cmdOK_Click()
{
    // What is searched now is what a print heads its rows with.
    m_listed = {&m_profile, m_period.from->date(), m_period.to->date(), txtSearch1->text(),
                txtSearch->text()};
    trapped([this] { m_list->ShowSearch(chkEnableFastSearch->isChecked()); });
}

void frmCashRegister::ShowTotal()
{
    txtBalance->setText(numbers::ExactSum::sumOf(m_list->shownRows(), &ui::ListRow::figure).text());
}

void frmCashRegister::chkSelectAll_Click()
{
    m_list->setAllChecked(chkSelectAll->isChecked());
}

void frmCashRegister::cmdBulkDelete_Click()
{
    if (bulkDelete(mayDelete(), [this] {
            const qint64 deleted =
                cash::DeleteEntries(m_session.company(), m_profile, m_list->checkedIds());
            platform::desktop::message(QString::number(deleted) +
                                       QStringLiteral(" Entries Deleted "));
        }))
        cmdOK_Click();
}

void frmCashRegister::cmdPrint_Click()
{
    const QList<ui::ListRow> shown = m_list->shownRows();
    if (shown.isEmpty())
        return;
    trapped([&] {
        cash::FillRegisterPrint(m_session.company(), m_profile, printRows(shown), m_listed.from,
                                m_listed.to);
        modVoucherModify::ShowReport(m_session.company(), {cash::RegisterReportNo});
    });
}

bool frmCashRegister::previewKey(QWidget *target, QKeyEvent *event)
{
    // The list's own keys: Enter and Space open the row, PageDown and
    // PageUp turn the page.
    return m_list->previewKey(target, event);
}
