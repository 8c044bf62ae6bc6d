#include "frmcommissionregister.h"

#include "data/captions.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/liststripes.h"
#include "ui/regionalcaptions.h"
#include "ui/screennames.h"
#include "ui/showreport.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Column = data::LineColumn<billing::CommissionBookRow>;
constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment R = Qt::AlignRight;

// The list's columns.
const QList<Column> &columns()
{
    using Row = billing::CommissionBookRow;
    static const QList<Column> table = {
        {"VoucherID", 80, L, [](const Row &r) { return QString::number(r.voucherId); }},
        {"Date", 100, L, [](const Row &r) { return r.date; }},
        {"Code", 80, L, [](const Row &r) { return r.code; }},
        {"Farmer Name", 330, L, [](const Row &r) { return r.name; }},
        {"Mobile", 130, L, [](const Row &r) { return r.mobile; }},
        {"Ltrs", 110, R, [](const Row &r) { return r.litres; }},
        {"Commission", 120, R, [](const Row &r) { return r.commission; }},
    };
    return table;
}

} // namespace

frmCommissionRegister::frmCommissionRegister(data::Session &session, QWidget *parent)
    : ui::BookScreen(screens::frmCommissionRegister, QStringLiteral("Commission Book"), parent),
      m_session(session)
{
    buildAndLoad(&frmCommissionRegister::buildForm, &frmCommissionRegister::Form_Load);
    connect(this, &ui::Screen::activated, this, &frmCommissionRegister::Form_Activate);
}

QSize frmCommissionRegister::sizeHint() const
{
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

void frmCommissionRegister::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("COMMISSION BOOK"), 1.3);
    lblPurchaseRegister = ui::make<QLabel>(this, "lblPurchaseRegister");
    const ui::PeriodPickers &period = makePeriod(QStringLiteral("Click to Choose End Date"));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(lblPurchaseRegister);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(period.from);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(period.to);
    top->addWidget(period.ok);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);

    // Every line of the period at once, without a page bar.
    ui::PagedList *bookList = makeList(ui::ListColumns(columns()));
    bookList->setPageBarVisible(false);

    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    lblCode = ui::make<QLabel>(this, "lblCode");
    lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    lblMobile = ui::make<QLabel>(this, "lblMobile");
    txtQty = ui::FigureBox(this, "txtQty");
    auto *txtV1 = ui::FigureBox(this, "txtV1");
    auto *txtV2 = ui::FigureBox(this, "txtV2");
    txtSubtotal = ui::FigureBox(this, "txtSubtotal");
    auto *bottom = new QGridLayout;
    const auto caption = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    bottom->addWidget(caption("Party Code"), 0, 0);
    bottom->addWidget(caption("Farmer Name"), 0, 1);
    bottom->addWidget(caption("Mobile"), 0, 2);
    bottom->addWidget(caption("Total Ltrs"), 0, 4);
    bottom->addWidget(caption("Average Fat %"), 0, 5);
    bottom->addWidget(caption("Total Fat Kg"), 0, 6);
    bottom->addWidget(caption("Subtotal"), 0, 7);
    bottom->addWidget(txtSearch, 1, 0);
    bottom->addWidget(txtSearch1, 1, 1);
    bottom->addWidget(txtSearch2, 1, 2);
    bottom->addWidget(txtQty, 1, 4);
    bottom->addWidget(txtV1, 1, 5);
    bottom->addWidget(txtV2, 1, 6);
    bottom->addWidget(txtSubtotal, 1, 7);
    bottom->addWidget(lblCode, 2, 0);
    bottom->addWidget(lblFarmerName, 2, 1);
    bottom->addWidget(lblMobile, 2, 2);
    bottom->setColumnStretch(1, 2);
    bottom->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(bookList, 1);
    layout->addLayout(bottom);

    connectForm();
    connect(txtSearch, &QLineEdit::textChanged, this, &frmCommissionRegister::cmdOK_Click);
    connect(bookList, &ui::PagedList::filled, this,
            [bookList] { modVoucherModify::StripeListView(bookList->view(), false); });
    // The lines are read once per query; the list shows them.
    setSource(
        {{[this] { return qint64(m_rows.size()); },
          [this](qint64 offset, qint64 limit) {
              QList<ui::ListRow> rows;
              for (const billing::CommissionBookRow &row : m_rows.mid(offset, limit))
                  rows << ui::RowOf(columns(), row.voucherId, row);
              return rows;
          }},
         {},
         true,
         [this] { print(); },
         [this](qint64 voucherId) { modVoucherModify::ModifyVoucher(m_session, voucherId); }});
    setFirstBox(period.from);
    setPlacement(QPoint(0, 1));
}

void frmCommissionRegister::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblPurchaseRegister", "OT2", 3},
                                     {"lblCode", "Code"},
                                     {"lblFarmerName", "FarmerName"},
                                     {"lblMobile", "Mobile"}});
    m_session.openCompany();
    for (QDateEdit *picker : {period().from, period().to})
        picker->setDate(modVoucherModify::InitDatePicker(*picker));
    m_loaded = true;
    FillList();
}

void frmCommissionRegister::Form_Activate()
{
    if (m_loaded)
        trapped([this] { FillList(); });
}

void frmCommissionRegister::search()
{
    trapped([this] { FillList(); });
}

void frmCommissionRegister::FillList()
{
    m_rows.clear();
    list()->ShowAll(); // a failing read leaves the list empty
    const QDate from = period().from->date();
    const QDate to = period().to->date();
    QList<billing::CommissionBookRow> rows = billing::ReadCommissionBook(
        m_session.company(), {from, to, txtSearch->text(), txtSearch1->text(), txtSearch2->text()});
    const billing::CommissionBookTotals totals = billing::CommissionBookTotalsOf(rows);
    txtQty->setText(totals.litres);
    txtSubtotal->setText(totals.commission);
    m_rows = std::move(rows);
    m_listedFrom = from;
    m_listedTo = to;
    list()->ShowAll();
}

void frmCommissionRegister::print()
{
    // The heading states the period the listed rows were queried for.
    if (billing::FillCommissionBookPrint(m_session.company(), m_rows,
                                         billing::CommissionBookHeading(m_listedFrom, m_listedTo)))
        modVoucherModify::ShowReport(m_session.company(), {billing::CommissionBookReportNo});
}
