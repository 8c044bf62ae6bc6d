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

QTreeWidget *bookList(QWidget *parent)
{
    return ui::RowList(parent, "LV1",
                       {QStringLiteral("VoucherID"), QStringLiteral("Date"), QStringLiteral("Code"),
                        QStringLiteral("Farmer Name"), QStringLiteral("Mobile"),
                        QStringLiteral("Ltrs"), QStringLiteral("Commission")},
                       {80, 100, 80, 330, 130, 110, 120}, {5, 6});
}

} // namespace

frmCommissionRegister::frmCommissionRegister(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmCommissionRegister, QStringLiteral("Commission Book"), parent),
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
    m_period = ui::MakePeriodPickers(this, QStringLiteral("Click to Choose End Date"),
                                     QStringLiteral("O.K."));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(lblPurchaseRegister);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(m_period.from);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(m_period.to);
    top->addWidget(m_period.ok);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);

    LV1 = bookList(this);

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
    layout->addWidget(LV1, 1);
    layout->addLayout(bottom);

    ui::ConnectHandlers(this);
    const auto fill = [this] { trapped([this] { FillList(); }); };
    connect(m_period.ok, &QPushButton::clicked, this, fill);
    connect(txtSearch, &QLineEdit::textChanged, this, fill);

    setActsOnEnter(LV1);
    setFirstBox(m_period.from);
    setPlacement(QPoint(0, 1));
}

void frmCommissionRegister::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblPurchaseRegister", "OT2", 3},
                                     {"lblCode", "Code"},
                                     {"lblFarmerName", "FarmerName"},
                                     {"lblMobile", "Mobile"}});
    m_session.openCompany();
    for (QDateEdit *picker : {m_period.from, m_period.to})
        picker->setDate(modVoucherModify::InitDatePicker(*picker));
    m_loaded = true;
    FillList();
}

void frmCommissionRegister::Form_Activate()
{
    if (m_loaded)
        trapped([this] { FillList(); });
}

void frmCommissionRegister::FillList()
{
    LV1->clear();
    m_rows.clear();
    const QDate from = m_period.from->date();
    const QDate to = m_period.to->date();
    QList<billing::CommissionBookRow> rows = billing::ReadCommissionBook(
        m_session.company(), {from, to, txtSearch->text(), txtSearch1->text(), txtSearch2->text()});
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const billing::CommissionBookRow &row : rows) {
        auto *item = new QTreeWidgetItem({QString::number(row.voucherId), row.date, row.code,
                                          row.name, row.mobile, row.litres, row.commission});
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    LV1->addTopLevelItems(items);
    modVoucherModify::StripeListView(LV1, false);
    const billing::CommissionBookTotals totals = billing::CommissionBookTotalsOf(rows);
    txtQty->setText(totals.litres);
    txtSubtotal->setText(totals.commission);
    m_rows = std::move(rows);
    m_listedFrom = from;
    m_listedTo = to;
}

bool frmCommissionRegister::previewKey(QWidget *target, QKeyEvent *event)
{
    if (target != LV1 || event->type() != QEvent::KeyPress)
        return false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter &&
        event->key() != Qt::Key_Space)
        return false;
    if (LV1->topLevelItemCount() == 0)
        return false; // Enter moves on from an empty list
    LV1_DblClick();
    return true;
}

void frmCommissionRegister::LV1_DblClick()
{
    const QTreeWidgetItem *item = LV1->currentItem();
    if (LV1->topLevelItemCount() == 0 || !item)
        return;
    modVoucherModify::ModifyVoucher(m_session, item->text(0).toLongLong());
}

void frmCommissionRegister::cmdPrint_Click()
{
    trapped([this] {
        // The heading states the period the listed rows were queried for.
        if (billing::FillCommissionBookPrint(
                m_session.company(), m_rows,
                billing::CommissionBookHeading(m_listedFrom, m_listedTo)))
            modVoucherModify::ShowReport(m_session.company(), {billing::CommissionBookReportNo});
    });
}
