#include "frmfarmerbillregister.h"

#include "data/captions.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/pagedlist.h"
#include "ui/regionalcaptions.h"
#include "ui/screennames.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int BillBookPageSize = 20;

enum Column
{
    ColId,
    ColDate,
    ColBillNo,
    ColCode,
    ColFarmer,
    ColMobile,
    ColFrom,
    ColTo,
    ColQty,
    ColFatKg,
    ColAmount,
};

QList<ui::ListColumn> columns()
{
    return {{QStringLiteral("VoucherID"), Qt::AlignLeft, 75},
            {QStringLiteral("Date"), Qt::AlignLeft, 85},
            {QStringLiteral("Bill No."), Qt::AlignLeft, 60},
            {QStringLiteral("Code"), Qt::AlignLeft, 50},
            {QStringLiteral("Farmer"), Qt::AlignLeft, 180},
            {QStringLiteral("Mobile"), Qt::AlignLeft, 95},
            {QStringLiteral("From"), Qt::AlignLeft, 85},
            {QStringLiteral("To"), Qt::AlignLeft, 85},
            {QStringLiteral("Qty"), Qt::AlignRight, 75},
            {QStringLiteral("Fat Kg"), Qt::AlignRight, 65},
            {QStringLiteral("Amount"), Qt::AlignRight, 90}};
}

ui::ListRow listRow(const billing::BillBookRow &row)
{
    return {row.voucherId,
            {QString::number(row.voucherId), row.date, row.billNo, row.code, row.farmer, row.mobile,
             row.from, row.to, numbers::formatFixed(row.litres, 2),
             numbers::formatFixed(row.fatKg, 2), numbers::ExactSum::of(row.amount).text()},
            row.amount};
}

billing::BillBookPrintRow printRow(const ui::ListRow &row)
{
    const QStringList &t = row.texts;
    return {t.value(ColDate),   t.value(ColBillNo), t.value(ColCode), t.value(ColFarmer),
            t.value(ColMobile), t.value(ColFrom),   t.value(ColQty),  t.value(ColFatKg),
            t.value(ColAmount), row.figure};
}

// The page's totals: maroon figures, 0.00 until a page is listed.
QLineEdit *totalBox(QWidget *parent, const char *name)
{
    QLineEdit *box = ui::FigureBox(parent, name);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, QColor(0x80, 0x00, 0x00));
    box->setPalette(palette);
    box->setText(QStringLiteral("0.00"));
    return box;
}

} // namespace

frmFarmerBillRegister::frmFarmerBillRegister(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmFarmerBillRegister, QStringLiteral("Bill Book"), parent),
      m_session(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setPlacement(QPoint(2, 2));
    buildForm();
    ui::ApplyRegionalCaptions(this, {{"lblPurchaseBook", "FarmerBillRegister", 6}});
    trapped([this] {
        m_session.openCompany();
        m_period.from->setDate(modVoucherModify::InitDatePicker(*m_period.from));
        m_period.to->setDate(modVoucherModify::InitDatePicker(*m_period.to));
    });
    connect(this, &ui::Screen::activated, this, &frmFarmerBillRegister::Form_Activate);
}

void frmFarmerBillRegister::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("BILL BOOK"), 1.3);
    lblPurchaseBook = ui::make<QLabel>(this, "lblPurchaseBook");
    auto *titles = new QHBoxLayout;
    titles->addWidget(title);
    titles->addWidget(lblPurchaseBook);
    titles->addStretch(1);

    m_period = ui::MakePeriodPickers(this, QStringLiteral("Click to Choose End Date"),
                                     QStringLiteral("O.K."));
    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    chkEnableFastSearch =
        ui::make<QCheckBox>(this, "chkEnableFastSearch", QStringLiteral("Enable &Fast Search"));
    chkEnableFastSearch->setChecked(true);
    QGridLayout *search = ui::CaptionedRow(this,
                                           {{QStringLiteral("From"), m_period.from},
                                            {QStringLiteral("To"), m_period.to},
                                            {QStringLiteral("Code"), txtSearch},
                                            {QStringLiteral("Account Name"), txtSearch1},
                                            {QStringLiteral("Bill No."), txtSearch2},
                                            {QString(), m_period.ok},
                                            {QString(), chkEnableFastSearch}},
                                           3);

    m_list = new ui::PagedList(columns(), this);
    m_list->setPageSize(BillBookPageSize);
    // Space opens the bill as Enter does.
    m_list->setOpensOnSpace(true);
    // Every column stays in view, the Amount last of them: the farmer's
    // name takes what the others leave of the list's width.
    m_list->view()->header()->setSectionResizeMode(ColFarmer, QHeaderView::Stretch);

    txtQty = totalBox(this, "txtQty");
    txtFatKg = totalBox(this, "txtFatKg");
    txtBalance = totalBox(this, "txtBalance");
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdClose);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Qty"), this));
    bottom->addWidget(txtQty);
    bottom->addWidget(new QLabel(QStringLiteral("Total Fat Kg"), this));
    bottom->addWidget(txtFatKg);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtBalance);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titles);
    layout->addLayout(search);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2})
        connect(box, &QLineEdit::textChanged, this, &frmFarmerBillRegister::cmdOK_Click);
    ui::ConnectHandlers(this);
    connect(m_list, &ui::PagedList::rowActivated, this, &frmFarmerBillRegister::LV1_DblClick);
    // Every fill (a query, a page link, PageDown) asks the count first, then
    // its rows; the totals follow the rows now in the list.
    m_list->setQuery({[this] {
                          m_shown.clear();
                          ShowTotals();
                          return billing::CountBills(m_session.company(), m_listed);
                      },
                      [this](qint64 offset, qint64 limit) {
                          QList<ui::ListRow> rows;
                          const QList<billing::BillBookRow> page =
                              billing::BillPage(m_session.company(), m_listed, offset, limit);
                          m_shown += page;
                          ShowTotals();
                          for (const billing::BillBookRow &row : page)
                              rows << listRow(row);
                          return rows;
                      }});

    setActsOnEnter(m_list->view());
    setFirstBox(txtSearch);
}

QSize frmFarmerBillRegister::sizeHint() const
{
    // 15210 by 8475 twips, bounded by the main window's area.
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

void frmFarmerBillRegister::Form_Activate()
{
    cmdOK_Click();
}

billing::BillBookFilter frmFarmerBillRegister::filter() const
{
    return {m_period.from->date(), m_period.to->date(), txtSearch->text(), txtSearch1->text(),
            txtSearch2->text()};
}

void frmFarmerBillRegister::cmdOK_Click()
{
    trapped([this] {
        m_listed = filter();
        m_list->ShowSearch(chkEnableFastSearch->isChecked());
    });
}

void frmFarmerBillRegister::ShowTotals()
{
    double litres = 0, fatKg = 0;
    numbers::ExactSum amount;
    for (const billing::BillBookRow &row : std::as_const(m_shown)) {
        litres += row.litres;
        fatKg += row.fatKg;
        amount.add(row.amount);
    }
    txtQty->setText(numbers::formatFixed(litres, 2));
    txtFatKg->setText(numbers::formatFixed(fatKg, 2));
    txtBalance->setText(amount.text());
}

bool frmFarmerBillRegister::previewKey(QWidget *target, QKeyEvent *event)
{
    return m_list->previewKey(target, event);
}

void frmFarmerBillRegister::LV1_DblClick(qint64 voucherId)
{
    modVoucherModify::ModifyVoucher(m_session, voucherId);
}

void frmFarmerBillRegister::cmdPrint_Click()
{
    trapped([this] {
        QList<billing::BillBookPrintRow> rows;
        for (const ui::ListRow &row : m_list->shownRows())
            rows << printRow(row);
        if (rows.isEmpty())
            return;
        billing::FillBillBookPrint(m_session.company(), rows, m_listed.from, m_listed.to);
        modVoucherModify::ShowReport(m_session.company(), {billing::BillBookReportNo});
    });
}
