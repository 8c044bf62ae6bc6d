#include "frmfarmerledger.h"

#include "farmerledger.h"

#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/regionalcaptions.h"
#include "ui/screennames.h"

#include "ledgerprinting.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ledgers;
namespace desktop = platform::desktop;

frmFarmerLedger::frmFarmerLedger(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmFarmerLedger, QStringLiteral("LEDGER"), parent), m_session(session)
{
    setPlacement(QPoint(0, 1));
    buildAndLoad(&frmFarmerLedger::buildForm, &frmFarmerLedger::Form_Load);
}

void frmFarmerLedger::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("LEDGER"), 1.3, "Label11");
    auto *regional = ui::make<QLabel>(this, "lblLedger");
    txtPartyCode = ui::make<QLineEdit>(this, "txtPartyCode");
    txtPartyCode->setMaxLength(20);
    txtAccountID = ui::make<QLineEdit>(this, "txtAccountID");
    txtAccountID->setVisible(false);
    lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    lblPrintName = ui::make<QLabel>(this, "lblPrintName");
    lblMobile = ui::make<QLabel>(this, "lblMobile");
    dtpFromDate =
        ui::DatePicker(this, "dtpFromDate", QStringLiteral("Click to Choose Starting Date"));
    dtpToDate = ui::DatePicker(this, "dtpToDate", QStringLiteral("Click to Choose End Date"));
    auto *cmdOK = ui::NamedButton(this, "cmdOK", QStringLiteral("&O.K."));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdPrintSlip = ui::NamedButton(this, "cmdPrintSlip", QStringLiteral("&Slip Print"));
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    setCancelButton(cmdClose);

    auto *titles = new QVBoxLayout;
    titles->addWidget(title);
    titles->addWidget(regional);
    auto *top = new QGridLayout;
    top->addLayout(titles, 0, 0, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("Party Code"), this), 0, 1);
    top->addWidget(txtPartyCode, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("From"), this), 0, 2);
    top->addWidget(dtpFromDate, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("To"), this), 0, 3);
    top->addWidget(dtpToDate, 1, 3);
    top->addWidget(cmdOK, 1, 4);
    top->addWidget(cmdPrint, 1, 5);
    top->addWidget(cmdPrintSlip, 1, 6);
    top->addWidget(cmdClose, 1, 7);
    top->setColumnStretch(8, 1);
    auto *farmer = new QHBoxLayout;
    farmer->addWidget(lblFarmerName);
    farmer->addSpacing(20);
    farmer->addWidget(lblPrintName);
    farmer->addSpacing(20);
    farmer->addWidget(lblMobile);
    farmer->addStretch(1);

    LV1 = ui::RowList(this, "LV1",
                      {{QStringLiteral("Date"), Qt::AlignLeft, 90},
                       {QStringLiteral("Type"), Qt::AlignLeft, 110},
                       {QStringLiteral("Voucher ID"), Qt::AlignLeft, 80},
                       {QStringLiteral("Name"), Qt::AlignLeft, 330},
                       {QStringLiteral("Debit"), Qt::AlignRight, 100},
                       {QStringLiteral("Credit"), Qt::AlignRight, 100},
                       {QStringLiteral("Balance"), Qt::AlignRight, 120}});

    txtOpBal = ui::FigureBox(this, "txtOpBal");
    lblDC = ui::make<QLabel>(this, "lblDC");
    txtTotalDr = ui::FigureBox(this, "txtTotalDr");
    txtTotalCr = ui::FigureBox(this, "txtTotalCr");
    txtBalance = ui::FigureBox(this, "txtBalance");
    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Opening Balance"), this), 0, 0);
    bottom->addWidget(txtOpBal, 1, 0);
    bottom->addWidget(lblDC, 1, 1);
    bottom->setColumnStretch(2, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Dr."), this), 0, 3);
    bottom->addWidget(txtTotalDr, 1, 3);
    bottom->addWidget(new QLabel(QStringLiteral("Total Cr."), this), 0, 4);
    bottom->addWidget(txtTotalCr, 1, 4);
    bottom->addWidget(new QLabel(QStringLiteral("Balance"), this), 0, 5);
    bottom->addWidget(txtBalance, 1, 5);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(farmer);
    layout->addWidget(LV1, 1);
    layout->addLayout(bottom);

    ui::ConnectHandlers(this);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    setActsOnEnter(LV1);
    setFirstBox(txtPartyCode);
}

void frmFarmerLedger::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblLedger", "Ledger", 3}});
    m_session.openCompany();
    dtpFromDate->setDate(modVoucherModify::InitDatePicker(*dtpFromDate));
    dtpToDate->setDate(modVoucherModify::InitDatePicker(*dtpToDate));
}

QSize frmFarmerLedger::sizeHint() const
{
    return QSize(1000, 560).expandedTo(ui::Screen::sizeHint());
}

void frmFarmerLedger::ShowLedger(const ui::LedgerAccount &account, const QDate &from,
                                 const QDate &to)
{
    txtAccountID->setText(QString::number(account.id));
    txtPartyCode->setText(account.code);
    lblFarmerName->setText(account.name);
    lblPrintName->setText(account.printName);
    lblMobile->setText(account.mobile);
    if (from.isValid())
        dtpFromDate->setDate(from);
    if (to.isValid())
        dtpToDate->setDate(to);
    cmdOK_Click();
}

void frmFarmerLedger::clearFarmer()
{
    txtAccountID->clear();
    lblFarmerName->clear();
    lblPrintName->clear();
    lblMobile->clear();
    LV1->clear();
    m_walk = {};
    // Nothing of the farmer shown before stays to be read as this code's.
    for (QLineEdit *box : {txtOpBal, txtTotalDr, txtTotalCr, txtBalance})
        box->clear();
    lblDC->clear();
}

bool frmFarmerLedger::FindFarmer()
{
    const platform::RecordSet rs = m_session.openRecordset(
        QStringLiteral("SELECT AccountID, AccountName, PrintName, Mobile FROM Account "
                       "WHERE PartyCode = ? ORDER BY AccountID LIMIT 1"),
        {numbers::valOf(txtPartyCode->text())});
    if (rs.isEmpty()) {
        // The farmer shown before no longer matches the box: forget him, so
        // no ledger or print can be taken for the code typed.
        clearFarmer();
        desktop::message(QStringLiteral("No Party Found of this Code"));
        focusBox(txtPartyCode);
        return false;
    }
    txtAccountID->setText(rs.text(u"AccountID"));
    lblFarmerName->setText(rs.text(u"AccountName"));
    lblPrintName->setText(rs.text(u"PrintName"));
    lblMobile->setText(rs.text(u"Mobile"));
    LV1->clear();
    m_walk = {};
    return true;
}

void frmFarmerLedger::cmdOK_Click()
{
    trapped([&] {
        if (!txtPartyCode->text().trimmed().isEmpty())
            FindFarmer();
        FillLedger();
    });
}

void frmFarmerLedger::FillLedger()
{
    LV1->clear();
    m_walk = {};
    for (QLineEdit *box : {txtTotalDr, txtTotalCr, txtBalance})
        box->clear();
    const qint64 accountId = txtAccountID->text().toLongLong();
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    const data::LedgerWalk walk = data::WalkLedger(m_session.company(), accountId, from, to,
                                                   data::LedgerParticulars::MilkFigures);
    m_code = accountId ? txtPartyCode->text() : QString();
    m_name = lblFarmerName->text();
    m_printName = lblPrintName->text();
    m_from = from;
    m_to = to;
    // The walk's running balances are exact sums: its closing is the
    // account's balance on the last day, the figure the balance list, the
    // summary and the bills show.
    showWalk(walk);
}

void frmFarmerLedger::showWalk(const data::LedgerWalk &walk)
{
    txtOpBal->setText(walk.openingText);
    lblDC->setText(walk.openingSide);
    QList<QTreeWidgetItem *> items;
    for (const data::LedgerRow &row : walk.rows) {
        auto *item = new QTreeWidgetItem(QStringList{row.dateText, row.type, row.voucherIdText,
                                                     row.particulars, row.debit, row.credit,
                                                     row.balanceText});
        for (int c : {DebitColumn, CreditColumn, BalanceColumn})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    LV1->addTopLevelItems(items);
    txtTotalDr->setText(walk.totalDebitText);
    txtTotalCr->setText(walk.totalCreditText);
    txtBalance->setText(walk.closingText);
    m_walk = walk;
}

void frmFarmerLedger::openSelected()
{
    const QTreeWidgetItem *item = LV1->currentItem();
    if (LV1->topLevelItemCount() == 0 || !item)
        return;
    modVoucherModify::ModifyVoucher(m_session, qint64(numbers::valOf(item->text(VoucherColumn))));
}

bool frmFarmerLedger::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (target == LV1 && (enter || key == Qt::Key_Space)) {
        openSelected();
        return true;
    }
    // Enter on a code loads the farmer without listing; it moves on unless
    // no farmer has the code.
    if (target == txtPartyCode && enter && event->type() == QEvent::KeyPress &&
        !txtPartyCode->text().trimmed().isEmpty()) {
        bool found = false;
        trapped([&] { found = FindFarmer(); });
        if (!found)
            return true;
    }
    return ui::Screen::previewKey(target, event);
}

ledgers::LedgerPrint frmFarmerLedger::shownPrint() const
{
    return {
        m_code, m_name, m_printName, m_from, m_to, m_walk, m_session.options().printsCompanyName()};
}

void frmFarmerLedger::SendToPrinting(bool printDirect)
{
    if (m_walk.rows.isEmpty())
        return;
    trapped([&] {
        SendLedgerPrint(
            m_session, {QLatin1String(LedgerDesign), LedgerReportNo},
            printDirect ? PrintRoad::Printer : PrintRoad::Viewer,
            [this](const platform::Database &target) {
                FillLedgerPrint(target, m_session.company(), shownPrint(), false);
            },
            m_code);
    });
}

void frmFarmerLedger::cmdPrintSlip_Click()
{
    if (m_walk.rows.isEmpty())
        return;
    trapped([&] {
        SendLedgerPrint(m_session, {QLatin1String(LedgerSlipDesign)}, PrintRoad::AsSet,
                        [this](const platform::Database &target) {
                            FillLedgerPrint(target, m_session.company(), shownPrint(), true);
                        });
    });
}
