/*
 * Lists the farmers to be billed for a period and bills the ticked ones in one run. Each listing
 * puts its result in m_listed and shows it row for row, and the ticks are later turned back into
 * farmers by row number. The run handles window events between farmers to keep the progress bar
 * moving, so m_running holds off a new listing or a second run until it ends. Whatever rows the
 * run wrote then go to the report.
 */
#include "frmfarmerbill.h"

#include "billrows.h"
#include "ui/tickedlist.h"

#include "data/reports.h"
#include "data/screennames.h"
#include "data/session.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr auto Title = "FARMER BILL";

// The list's columns; the first (the account) is kept almost hidden.
enum Column
{
    // The captions and widths in farmerList and the strings in FillFarmerList follow this order
    // and have to change with it.
    AccountIdColumn,
    CodeColumn,
    NameColumn,
    MobileColumn,
    BalanceColumn,
};

// The designed widths at 15 twips to a pixel, the name's narrowed so all
// five fit the window; the account column keeps room for its tick box.
QTreeWidget *farmerList(QWidget *parent)
{
    QTreeWidget *list =
        ui::RowList(parent, "LV1",
                    {QStringLiteral("Account ID"), QStringLiteral("Code"), QStringLiteral("Name"),
                     QStringLiteral("Mobile"), QStringLiteral("Balance")},
                    {40, 133, 400, 167, 167}, {BalanceColumn});
    list->setAlternatingRowColors(true);
    list->setMinimumHeight(300);
    return list;
}

} // namespace

frmFarmerBill::frmFarmerBill(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmFarmerBill, QLatin1String(Title), parent), m_session(session)
{
    setPlacement(QPoint(2, 2));
    buildAndLoad(&frmFarmerBill::buildForm, &frmFarmerBill::Form_Load);
    // Form_Load sets only the dates; the first listing comes from the first activation, through
    // this connection.
    connect(this, &ui::Screen::activated, this, &frmFarmerBill::Form_Activate);
}

QSize frmFarmerBill::sizeHint() const
{
    return {1000, 600};
}

void frmFarmerBill::buildForm()
{
    auto *Label11 = ui::Heading(this, QLatin1String(Title), 1.4, "Label11");
    auto *lblBalanceList = ui::make<QLabel>(this, "lblBalanceList");

    dtpDate = ui::DatePicker(this, "dtpDate", QStringLiteral("Click to Choose Date"));
    m_period = ui::MakePeriodPickers(this, QStringLiteral("Click to Choose Date"),
                                     QStringLiteral("&O.K."));
    auto *cmdGenerateBills =
        ui::NamedButton(this, "cmdGenerateBills", QStringLiteral("&Generate Bills"));
    auto *cmdClose = makeCloseButton();
    chkSelectAll = ui::make<QCheckBox>(this, "chkSelectAll", QStringLiteral("&Select All"));
    // Set before the handlers are connected, as LV1 doesn't exist yet and there is nothing to
    // tick.
    chkSelectAll->setChecked(true);
    chkPrint = ui::make<QCheckBox>(this, "chkPrint", QStringLiteral("Print Directly to Printer"));

    LV1 = farmerList(this);

    progressBar = ui::make<QProgressBar>(this, "progressBar");
    progressBar->setVisible(false);

    const auto caption = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    ui::Column{
        ui::Row{Label11, lblBalanceList, ui::Stretch{}},
        ui::Row{caption("Bill Date"), dtpDate, caption("From Date"), m_period.from,
                caption("To Date"), m_period.to, m_period.ok, ui::Stretch{}},
        ui::Row{chkSelectAll, chkPrint, cmdGenerateBills, cmdClose, ui::Stretch{}},
        ui::Grow{LV1},
        progressBar,
    }
        .attachTo(this);

    ui::ConnectHandlers(this);
    setFirstBox(dtpDate);
}

void frmFarmerBill::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblBalanceList", "FarmerBill", 3}});
    if (!m_session.openCompany())
        return; // the opener has shown why
    const platform::Database &db = m_session.company();
    dtpDate->setDate(modVoucherModify::InitDatePicker(*dtpDate));
    // Where no date comes back the picker keeps the one it has, and the same holds for the end of
    // the period.
    if (const auto from = modVoucherModify::FirstUnbilledDate(db, *m_period.from))
        m_period.from->setDate(*from);
    if (const auto to = modVoucherModify::BillPeriodEnd(db, *m_period.to))
        m_period.to->setDate(*to);
}

// Each step on its own, so that one failing leaves the others done.
void frmFarmerBill::Form_Activate()
{
    // The run's own progress repaints the window; it must not list anew
    // while the run reads the list.
    if (!m_running)
        cmdOK_Click();
}

void frmFarmerBill::cmdOK_Click()
{
    trapped([this] {
        // List and result are emptied together before the query, so a failing one leaves no
        // farmers of other dates to be billed, and no row is left without its entry in m_listed.
        m_listed.clear();
        LV1->clear();
        m_listed = billing::FarmersToBill(m_session.company(), m_period.from->date(),
                                          m_period.to->date(), dtpDate->date());
        FillFarmerList();
    });
}

void frmFarmerBill::FillFarmerList()
{
    QList<QStringList> rows;
    rows.reserve(m_listed.size());
    for (const billing::ListedFarmer &listed : std::as_const(m_listed))
        rows << QStringList{QString::number(listed.farmer.accountId), listed.farmer.partyCode,
                            listed.farmer.accountName, listed.farmer.mobile, listed.balance};
    LV1->clear();
    ui::AddTickableRows(LV1, rows, {BalanceColumn});
    // New rows take the state of the Select All box. Ticks changed by hand are therefore lost with
    // each listing, also the one made when the screen is activated.
    chkSelectAll_Click();
}

void frmFarmerBill::chkSelectAll_Click()
{
    const Qt::CheckState state = chkSelectAll->checkState();
    // A half-checked box says neither all nor none, so the rows keep their ticks.
    if (state == Qt::PartiallyChecked)
        return;
    ui::TickAll(LV1, state == Qt::Checked);
}

QList<billing::FarmerToBill> frmFarmerBill::tickedFarmers() const
{
    // The list shows the last listing's farmers, in its order.
    QList<billing::FarmerToBill> farmers;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        // Row i stands for m_listed entry i, so the list must not be sorted by itself. With three
        // rows and the second unticked, entries 0 and 2 are returned.
        if (ui::IsTicked(LV1, i))
            farmers << m_listed.at(i).farmer;
    }
    return farmers;
}

void frmFarmerBill::cmdGenerateBills_Click()
{
    if (m_running)
        return;
    // Dates and farmers are copied before the run starts to handle events, so it works on one
    // fixed set whatever happens to the screen.
    const billing::BillRun run{m_period.from->date(), m_period.to->date(), dtpDate->date(),
                               tickedFarmers()};
    // Raised before the first processEvents call, since an activation handled there would
    // otherwise clear m_listed and the list in the middle of the run.
    m_running = true;
    setEnabled(false);
    // A range of 0 to 0 would make Qt show a busy bar, so an empty run gets 0 to 1. With 12
    // farmers ticked it is 0 to 12.
    progressBar->setRange(0, int(qMax<qsizetype>(1, run.farmers.size())));
    progressBar->setValue(0);
    progressBar->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const billing::BillRunResult result =
        billing::GenerateBills(m_session.company(), run, [this](int done) {
            progressBar->setValue(done);
            // Lets the bar repaint while this thread is busy. Clicks and keys are not dropped but
            // wait until events are next handled without this flag.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // GenerateBills hands a failure back in its result, so the cursor, the bar and the screen are
    // put back after a failed run too, and before an error is shown. The override cursor is a
    // stack: one restore for the one set above.
    QApplication::restoreOverrideCursor();
    progressBar->setVisible(false);
    setEnabled(true);
    m_running = false;
    if (result.failure)
        showError(*result.failure);
    // The bills written before any failure are in the report as well.
    if (result.reportRowsWritten)
        trapped([this] { openRunReport(); });
}

void frmFarmerBill::openRunReport()
{
    // The option picks the way out. The design run obeys the chkPrint box and gets a print name
    // made from the period; ShowReport is given only the design file, so the box has no effect
    // there.
    if (m_session.options().printsDesignDirect()) {
        billing::RunFarmerBillDesign(
            chkPrint->isChecked(),
            billing::BillRunPrintName(m_period.from->date(), m_period.to->date()));
        return;
    }
    modVoucherModify::ShowReport(
        m_session.company(), data::ExternalReport(QLatin1String(billing::FarmerBillDesignFile)));
}
