/*
 * Lists the accounts' balances on one report date and prints, exports or texts them.
 * FillBalanceList reads the date once and stores the texts shown in m_shown and the date in
 * m_listed. Both prints take m_shown, while messages and ledgers opened from a row take m_listed,
 * so a date picked afterwards changes nothing until the next fill. The export stands apart: it
 * reads the company file itself and does not use the list.
 */
#include "frmoutstandingrecievable.h"

#include "ledgerprinting.h"
#include "smsrows.h"

#include "ui/tickedlist.h"

#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "platform/workbook/workbook.h"
#include "ui/boxes.h"
#include "ui/bulksmspanel.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/ledgers.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace desktop = platform::desktop;

namespace {

// Positions in a row of LV1. The order must match the headings given in buildForm and the cells
// that BalanceCells returns, since columns are addressed by number alone.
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
    // 15210 by 8475 twips, bounded by the main window's area.
    setOpeningSize(QSize(1014, 565));
    buildAndLoad<frmOutstandingRecievable>(&frmOutstandingRecievable::buildForm,
                                           &frmOutstandingRecievable::Form_Load);
    // Listed anew each time the window becomes active: at its first showing
    // and on the way back from a ledger opened from it.
    connect(this, &ui::Screen::activated, this, &frmOutstandingRecievable::cmdOK_Click);
}

void frmOutstandingRecievable::buildForm()
{
    const Titles heading = makeHeading({"lblBalanceList", "BalanceList", 3});
    const ui::PeriodPickers &period =
        makeReportDate(QStringLiteral("Click to Choose Report Date"), QStringLiteral("&OK"));
    auto *cmdPrint = makePrint();
    auto *cmdPrintSlip = ui::NamedButton(this, "cmdPrintSlip", QStringLiteral("Print &Slips"));
    auto *cmdSMS = ui::NamedButton(this, "cmdSMS", QStringLiteral("SMS"));
    cmdSMS->setCheckable(true);
    auto *cmdClose = makeClose(QStringLiteral("Close"));
    // The headings stand in the order of Column; moving one means moving the enumerator and the
    // cell with it.
    LV1 = ui::RowList(this, "LV1",
                      {{QStringLiteral("Account ID"), Qt::AlignLeft, 80},
                       {QStringLiteral("Code"), Qt::AlignLeft, 90},
                       {QStringLiteral("Name"), Qt::AlignLeft, 300},
                       {QStringLiteral("Mobile"), Qt::AlignLeft, 150},
                       {QStringLiteral("Dr. Balance"), Qt::AlignRight, 140},
                       {QStringLiteral("Cr. Balance"), Qt::AlignRight, 140}});
    // Comes after LV1, which the panel is given, and before the connect and the layout, which use
    // fraSMS.
    makeSmsPanel();
    connect(fraSMS, &ui::BulkSmsPanel::shownChanged, cmdSMS, &QPushButton::setChecked);
    auto *cmdExport = makeExportLink();
    txtBalance = ui::FigureBox(this, "txtBalance");
    txtCrBalance = ui::FigureBox(this, "txtCrBalance");

    ui::Column{
        ui::Row{ui::Column{heading.title, heading.regional}, ui::Stretch{},
                new QLabel(QStringLiteral("Report Date"), this), period.to, period.ok, cmdPrint,
                cmdPrintSlip, cmdSMS, cmdClose},
        ui::Row{ui::Grow{LV1}, fraSMS},
        ui::Row{
            ui::Column{ui::Stretch{}, cmdExport}, ui::Stretch{},
            ui::UnderCaptions(this, {{QStringLiteral("Total Dr. Amt. (Receivable)"), txtBalance},
                                     {QStringLiteral("Total Cr. Amt.  (Payable)"), txtCrBalance}})},
    }
        .attachTo(this);

    // Comes after the named buttons are made: cmdPrintSlip and cmdExport have no connect of their
    // own here and depend on this call.
    ui::ConnectHandlers(this);
    listOpensLedger();
    setFirstBox(period.to);
}

void frmOutstandingRecievable::makeSmsPanel()
{
    fraSMS = ledgers::MakeListSmsPanel(
        m_session, QStringLiteral("Balance List"), LV1, IdColumn, MobileColumn,
        {{QStringLiteral("Code"), CodeColumn},
         {QStringLiteral("Party Name"), NameColumn},
         {QStringLiteral("Mobile"), MobileColumn},
         {QStringLiteral("Balance Amt."), DrColumn}},
        [this] {
            // Read when the function is called, since m_listed is still null while the form is
            // being built.
            return ledgers::SmsDates{{QStringLiteral("To Date"), m_listed}};
        },
        this);
    // The panel keeps within these widths, and the list beside it takes the rest of the row.
    fraSMS->setMinimumWidth(320);
    fraSMS->setMaximumWidth(420);
}

QPushButton *frmOutstandingRecievable::makeExportLink()
{
    auto *cmdExport = ui::NamedButton(
        this, "cmdExport",
        QStringLiteral("E&xport All Farmers With Balance for Changing Financial Year"));
    // Drawn as a link but still a push button, so its Alt key and its click handler work as for
    // the other buttons.
    cmdExport->setFlat(true);
    cmdExport->setCursor(Qt::PointingHandCursor);
    cmdExport->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
    return cmdExport;
}

void frmOutstandingRecievable::clearList()
{
    LV1->clear();
    txtBalance->clear();
    txtCrBalance->clear();
    // Empties the kept cells, which is what both print handlers test before they start. m_listed
    // keeps its date, but without rows there is no ledger to open with it.
    m_shown = {};
}

void frmOutstandingRecievable::cmdOK_Click()
{
    refill([this] { return FillBalanceList(); });
}

bool frmOutstandingRecievable::FillBalanceList()
{
    // One reading of the box serves the query, the print and m_listed, so the three cannot differ.
    const QDate date = period().to->date();
    const std::optional<ledgers::BalanceList> list =
        ledgers::ReadBalanceList(m_session.company(), date);
    // Leaves before any member is set, so no totals or date of a failed read are kept.
    if (!list)
        return false; // the read has shown its box
    QList<QStringList> rows;
    for (const ledgers::BalanceRow &row : list->rows)
        rows << ledgers::BalanceCells(row);
    ui::AddTickableRows(LV1, rows, {DrColumn, CrColumn});
    // Filled by position: cells, debit total, credit total, date. The boxes below are set from it,
    // so screen and print carry the same total texts.
    m_shown = {rows, ledgers::TotalText(list->debit), ledgers::TotalText(list->credit), date};
    txtBalance->setText(m_shown.debitTotal);
    txtCrBalance->setText(m_shown.creditTotal);
    m_listed = date;
    return true;
}

std::pair<QDate, QDate> frmOutstandingRecievable::ledgerPeriod() const
{
    // The same day twice makes a ledger of one day: a list of 31 March opens 31 March to 31 March,
    // whatever the date box says by then.
    return {m_listed, m_listed};
}

void frmOutstandingRecievable::cmdPrint_Click()
{
    // With nothing listed it stops here, before print rows are replaced or a viewer opens.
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
        // No built-in report is named, so the slips depend on the design file. AsSet lets the
        // session's options decide between printer, preview and viewer.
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
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    // "balances" becomes "balances.xlsx" and "old.xls" becomes "old.xls.xlsx", while "B.XLSX"
    // stays, as case is ignored.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // Declared outside the trapped call so the result outlives it. A workbook error gets its own
    // message inside, and other exceptions pass on to trapped; either way this stays false and no
    // document is opened.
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
