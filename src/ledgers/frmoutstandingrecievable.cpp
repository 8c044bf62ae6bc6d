#include "frmoutstandingrecievable.h"

#include "ledgerprinting.h"
#include "smsrows.h"

#include "platform/desktop/desktop.h"
#include "platform/workbook/workbook.h"
#include "ui/boxes.h"
#include "ui/bulksmspanel.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/forms.h"
#include "ui/ledgers.h"
#include "ui/regionalcaptions.h"
#include "ui/screennames.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desktop = platform::desktop;

namespace {

enum Column
{
    IdColumn,
    CodeColumn,
    NameColumn,
    MobileColumn,
    DrColumn,
    CrColumn,
};

constexpr auto ExportQuestion = "This Will Export all the Farmers to excel file\r"
                                "This may take several time depending upon number of Farmers\r"
                                "Do not click anywhere once it starts\r\r"
                                "Are you ready to continue...?";

} // namespace

frmOutstandingRecievable::frmOutstandingRecievable(data::Session &session, QWidget *parent)
    : ui::AccountListScreen(session, screens::frmOutstandingRecievable,
                            QStringLiteral("BALANCE LIST"), IdColumn, parent)
{
    setPlacement(QPoint(2, 2));
    buildAndLoad(&frmOutstandingRecievable::buildForm, &frmOutstandingRecievable::Form_Load);
    // Listed anew each time the window becomes active: at its first showing
    // and on the way back from a ledger opened from it.
    connect(this, &ui::Screen::activated, this, &frmOutstandingRecievable::cmdOK_Click);
}

void frmOutstandingRecievable::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("BALANCE LIST"), 1.3, "Label11");
    auto *regional = ui::make<QLabel>(this, "lblBalanceList");
    dtpToDate = ui::DatePicker(this, "dtpToDate", QStringLiteral("Click to Choose Report Date"));
    auto *cmdOK = ui::NamedButton(this, "cmdOK", QStringLiteral("&OK"));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdPrintSlip = ui::NamedButton(this, "cmdPrintSlip", QStringLiteral("Print &Slips"));
    auto *cmdSMS = ui::NamedButton(this, "cmdSMS", QStringLiteral("SMS"));
    cmdSMS->setCheckable(true);
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("Close"));
    setCancelButton(cmdClose);

    auto *titles = new QVBoxLayout;
    titles->addWidget(title);
    titles->addWidget(regional);
    auto *top = new QHBoxLayout;
    top->addLayout(titles);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Report Date"), this));
    top->addWidget(dtpToDate);
    for (QPushButton *button : {cmdOK, cmdPrint, cmdPrintSlip, cmdSMS, cmdClose})
        top->addWidget(button);

    LV1 = ui::RowList(this, "LV1",
                      {{QStringLiteral("Account ID"), Qt::AlignLeft, 80},
                       {QStringLiteral("Code"), Qt::AlignLeft, 90},
                       {QStringLiteral("Name"), Qt::AlignLeft, 300},
                       {QStringLiteral("Mobile"), Qt::AlignLeft, 150},
                       {QStringLiteral("Dr. Balance"), Qt::AlignRight, 140},
                       {QStringLiteral("Cr. Balance"), Qt::AlignRight, 140}});
    fraSMS = ledgers::MakeListSmsPanel(
        m_session, QStringLiteral("Balance List"), LV1, IdColumn, MobileColumn,
        {{QStringLiteral("Code"), CodeColumn},
         {QStringLiteral("Party Name"), NameColumn},
         {QStringLiteral("Mobile"), MobileColumn},
         {QStringLiteral("Balance Amt."), DrColumn}},
        [this] {
            return ledgers::SmsDates{{QStringLiteral("To Date"), m_listed}};
        },
        this);
    fraSMS->setMinimumWidth(320);
    fraSMS->setMaximumWidth(420);
    connect(fraSMS, &ui::BulkSmsPanel::shownChanged, cmdSMS, &QPushButton::setChecked);
    auto *middle = new QHBoxLayout;
    middle->addWidget(LV1, 1);
    middle->addWidget(fraSMS);

    auto *cmdExport = ui::NamedButton(
        this, "cmdExport",
        QStringLiteral("E&xport All Farmers With Balance for Changing Financial Year"));
    cmdExport->setFlat(true);
    cmdExport->setCursor(Qt::PointingHandCursor);
    cmdExport->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
    txtBalance = ui::FigureBox(this, "txtBalance");
    txtCrBalance = ui::FigureBox(this, "txtCrBalance");
    auto *bottom = new QGridLayout;
    bottom->addWidget(cmdExport, 1, 0);
    bottom->setColumnStretch(1, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Dr. Amt. (Receivable)"), this), 0, 2);
    bottom->addWidget(txtBalance, 1, 2);
    bottom->addWidget(new QLabel(QStringLiteral("Total Cr. Amt.  (Payable)"), this), 0, 3);
    bottom->addWidget(txtCrBalance, 1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    ui::ConnectHandlers(this);
    listOpensLedger();
    setFirstBox(dtpToDate);
}

void frmOutstandingRecievable::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblBalanceList", "BalanceList", 3}});
    m_session.openCompany();
    dtpToDate->setDate(modVoucherModify::InitDatePicker(*dtpToDate));
    fraSMS->LoadSmsTemplates();
}

QSize frmOutstandingRecievable::sizeHint() const
{
    // 15210 by 8475 twips, bounded by the main window's area.
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

void frmOutstandingRecievable::clearList()
{
    LV1->clear();
    txtBalance->clear();
    txtCrBalance->clear();
    m_shown = {};
}

void frmOutstandingRecievable::cmdOK_Click()
{
    refill([this] { return FillBalanceList(); });
}

bool frmOutstandingRecievable::FillBalanceList()
{
    const QDate date = dtpToDate->date();
    const std::optional<ledgers::BalanceList> list =
        ledgers::ReadBalanceList(m_session.company(), date);
    if (!list)
        return false; // the read has shown its box
    QList<QStringList> rows;
    for (const ledgers::BalanceRow &row : list->rows)
        rows << ledgers::BalanceCells(row);
    ledgers::AddTickableRows(LV1, rows, {DrColumn, CrColumn});
    m_shown = {rows, ledgers::TotalText(list->debit), ledgers::TotalText(list->credit), date};
    txtBalance->setText(m_shown.debitTotal);
    txtCrBalance->setText(m_shown.creditTotal);
    m_listed = date;
    return true;
}

std::pair<QDate, QDate> frmOutstandingRecievable::ledgerPeriod() const
{
    return {m_listed, m_listed};
}

void frmOutstandingRecievable::cmdPrint_Click()
{
    if (m_shown.cells.isEmpty())
        return;
    trapped([&] {
        ledgers::SendLedgerPrint(m_session, {.builtIn = ledgers::BalanceReportNo},
                                 ledgers::PrintRoad::Viewer,
                                 [this](const platform::Database &target) {
                                     ledgers::FillBalanceListPrint(target, m_shown);
                                 });
    });
}

void frmOutstandingRecievable::cmdPrintSlip_Click()
{
    if (m_shown.cells.isEmpty())
        return;
    trapped([&] {
        ledgers::SendLedgerPrint(
            m_session, {QLatin1String(ledgers::BalanceSlipDesign)}, ledgers::PrintRoad::AsSet,
            [this](const platform::Database &target) {
                ledgers::FillBalanceSlips(target, m_session.company(), m_shown);
            });
    });
}

void frmOutstandingRecievable::cmdExport_Click()
{
    if (!desktop::askYesNo(QLatin1String(ExportQuestion)))
        return;
    QString path = desktop::saveFile(QStringLiteral("Export All Farmers With Balance"),
                                     QStringLiteral("Workbooks (*.xlsx)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    bool written = false;
    trapped([&] {
        try {
            written = ledgers::ExportFarmerBalances(m_session.company(), path);
        } catch (const platform::workbook::WorkbookError &error) {
            desktop::message(error.message(), desktop::programTitle(), platform::MsgIcon::Critical);
        }
    });
    // Opened in front of the operator, to look at and keep.
    if (written)
        desktop::openDocument(path);
}
