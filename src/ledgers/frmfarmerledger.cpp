/*
 * Shows one farmer's ledger for a period, opens a voucher from a line and prints the ledger or its
 * slip. A code is resolved by FindFarmer into a hidden id box, FillLedger walks that account's
 * entries, and showWalk puts the result on screen. The walk and the heading that belongs to it are
 * kept in members. Opening a row and both prints work from those members, not from the boxes,
 * which may have been edited since.
 */
#include "frmfarmerledger.h"

#include "farmerledger.h"

#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/bookscreen.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/keyboard.h"
#include "ui/layouting.h"

#include "ledgerprinting.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace ledgers;
namespace desktop = platform::desktop;

frmFarmerLedger::frmFarmerLedger(data::Session &session, QWidget *parent)
    : ui::PeriodScreen(session, screens::frmFarmerLedger, QStringLiteral("LEDGER"), parent)
{
    setPlacement(QPoint(0, 1));
    setOpeningSize(QSize(1000, 560));
    buildAndLoad(&frmFarmerLedger::buildForm, &frmFarmerLedger::Form_Load);
}

void frmFarmerLedger::buildForm()
{
    const Titles heading = makeHeading({"lblLedger", "Ledger", 3});
    // Has to come before the layout below, which places the boxes and labels made here.
    makeFarmerBoxes();
    const ui::PeriodPickers &period =
        makePeriod(QStringLiteral("Click to Choose Starting Date"),
                   QStringLiteral("Click to Choose End Date"), QStringLiteral("&O.K."));
    auto *cmdPrint = makePrint();
    auto *cmdPrintSlip = ui::NamedButton(this, "cmdPrintSlip", QStringLiteral("&Slip Print"));
    auto *cmdClose = makeClose();
    // The list takes its columns from the same table that showWalk uses for its cells, so texts
    // and headings cannot drift apart.
    LV1 = ui::RowList(this, "LV1", ui::ListColumns(LedgerColumns()));

    ui::Column{
        ui::Row{ui::Column{heading.title, heading.regional},
                ui::UnderCaptions(this, {{QStringLiteral("Party Code"), txtPartyCode},
                                         {QStringLiteral("From"), period.from},
                                         {QStringLiteral("To"), period.to},
                                         {QString(), period.ok},
                                         {QString(), cmdPrint},
                                         {QString(), cmdPrintSlip},
                                         {QString(), cmdClose}}),
                ui::Stretch{}},
        ui::Row{lblFarmerName, ui::Space{20}, lblPrintName, ui::Space{20}, lblMobile,
                ui::Stretch{}},
        ui::Grow{LV1},
        makeTotals(),
    }
        .attachTo(this);

    // Placed after the layout because makeTotals, called inside it, creates the last of the
    // widgets.
    ui::ConnectHandlers(this);
    opensRows(LV1, [this] { openSelected(); });
    setFirstBox(txtPartyCode);
}

void frmFarmerLedger::makeFarmerBoxes()
{
    txtPartyCode = ui::make<QLineEdit>(this, "txtPartyCode");
    txtPartyCode->setMaxLength(20);
    // Never shown: it holds the id of the farmer now loaded, and FillLedger takes the account from
    // here. Empty means that no farmer is loaded.
    txtAccountID = ui::make<QLineEdit>(this, "txtAccountID");
    txtAccountID->setVisible(false);
    lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    lblPrintName = ui::make<QLabel>(this, "lblPrintName");
    lblMobile = ui::make<QLabel>(this, "lblMobile");
}

ui::Row frmFarmerLedger::makeTotals()
{
    txtOpBal = ui::FigureBox(this, "txtOpBal");
    lblDC = ui::make<QLabel>(this, "lblDC");
    txtTotalDr = ui::FigureBox(this, "txtTotalDr");
    txtTotalCr = ui::FigureBox(this, "txtTotalCr");
    txtBalance = ui::FigureBox(this, "txtBalance");
    return ui::Row{ui::UnderCaptions(
                       this, {{QStringLiteral("Opening Balance"), txtOpBal}, {QString(), lblDC}}),
                   ui::Stretch{},
                   ui::UnderCaptions(this, {{QStringLiteral("Total Dr."), txtTotalDr},
                                            {QStringLiteral("Total Cr."), txtTotalCr},
                                            {QStringLiteral("Balance"), txtBalance}})};
}

void frmFarmerLedger::Form_Load()
{
    loadPeriod();
}

// Entry for callers that already know the account. The id is set directly, but a code that is not
// blank is looked up again by cmdOK_Click and that result wins; with a blank code the id given
// here is used. An invalid date leaves its picker unchanged.
void frmFarmerLedger::ShowLedger(const ui::LedgerAccount &account, const QDate &from,
                                 const QDate &to)
{
    txtAccountID->setText(QString::number(account.id));
    txtPartyCode->setText(account.code);
    lblFarmerName->setText(account.name);
    lblPrintName->setText(account.printName);
    lblMobile->setText(account.mobile);
    if (from.isValid())
        period().from->setDate(from);
    if (to.isValid())
        period().to->setDate(to);
    cmdOK_Click();
}

void frmFarmerLedger::clearFarmer()
{
    txtAccountID->clear();
    lblFarmerName->clear();
    lblPrintName->clear();
    lblMobile->clear();
    LV1->clear();
    // The walk goes together with the list, as openSelected uses one index for both and the prints
    // test the walk for rows.
    m_walk = {};
    // Nothing of the farmer shown before stays to be read as this code's.
    for (QLineEdit *box : {txtOpBal, txtTotalDr, txtTotalCr, txtBalance})
        box->clear();
    lblDC->clear();
}

// Loads the farmer of the typed code into the boxes without listing his ledger. Returns false
// after a message when there is none, with the focus put back on the code.
bool frmFarmerLedger::FindFarmer()
{
    const std::optional<LedgerFarmer> farmer =
        FindLedgerFarmer(m_session.company(), txtPartyCode->text());
    if (!farmer) {
        // The farmer shown before no longer matches the box: forget him, so
        // no ledger or print can be taken for the code typed.
        clearFarmer();
        desktop::message(QStringLiteral("No Party Found of this Code"));
        focusBox(txtPartyCode);
        return false;
    }
    txtAccountID->setText(farmer->accountIdText);
    lblFarmerName->setText(farmer->name);
    lblPrintName->setText(farmer->printName);
    lblMobile->setText(farmer->mobile);
    // The lines on screen belong to the farmer shown before. With the walk emptied as well,
    // neither print does anything until FillLedger has run for the new one.
    LV1->clear();
    m_walk = {};
    return true;
}

void frmFarmerLedger::cmdOK_Click()
{
    // A blank code skips the lookup and keeps the farmer already loaded, for instance to list
    // another period. After a failed lookup the id box is empty, so FillLedger runs for account 0.
    // An exception in the lookup skips FillLedger.
    trapped([&] {
        if (!txtPartyCode->text().trimmed().isEmpty())
            FindFarmer();
        FillLedger();
    });
}

void frmFarmerLedger::FillLedger()
{
    // Emptied before the walk is read, so that an exception in it does not leave earlier lines and
    // totals standing beside the new choice.
    LV1->clear();
    m_walk = {};
    for (QLineEdit *box : {txtTotalDr, txtTotalCr, txtBalance})
        box->clear();
    // An empty box converts to 0, which stands for no account.
    const qint64 accountId = txtAccountID->text().toLongLong();
    const QDate from = period().from->date(), to = period().to->date();
    const data::LedgerWalk walk = data::WalkLedger(m_session.company(), accountId, from, to,
                                                   data::LedgerParticulars::MilkFigures);
    // Taken only once the walk has succeeded, so heading and lines belong together. Later typing
    // in the code box or a changed date does not reach a print until the next O.K.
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
    // Items are collected in walk order and added in one call. That order must be kept, because
    // openSelected uses the item's position as the index of the row.
    QList<QTreeWidgetItem *> items;
    for (const data::LedgerRow &row : walk.rows)
        items << ui::ListItem(LV1, data::Texts(LedgerColumns(), row));
    LV1->addTopLevelItems(items);
    txtTotalDr->setText(walk.totalDebitText);
    txtTotalCr->setText(walk.totalCreditText);
    txtBalance->setText(walk.closingText);
    m_walk = walk;
}

void frmFarmerLedger::openSelected()
{
    // The list shows the walk's rows in their order.
    const int row = LV1->indexOfTopLevelItem(LV1->currentItem());
    // The position is -1 when no line is current. The upper check guards the walk should it hold
    // fewer rows than the list.
    if (row < 0 || row >= m_walk.rows.size())
        return;
    // The voucher comes from the walk's row, not from the text of the list cell.
    modVoucherModify::ModifyVoucher(m_session, m_walk.rows.at(row).voucherId);
}

bool frmFarmerLedger::previewKey(QWidget *target, QKeyEvent *event)
{
    // Enter on a code loads the farmer without listing; it moves on unless
    // no farmer has the code.
    if (target == txtPartyCode && ui::isEnter(event->key()) &&
        !txtPartyCode->text().trimmed().isEmpty()) {
        // Starts as false so that a lookup that ends in an error also holds the focus on the code
        // box, just like a code that is not found.
        bool found = false;
        trapped([&] { found = FindFarmer(); });
        // Returning true marks the key as handled, so the base class does not move on to the next
        // box.
        if (!found)
            return true;
    }
    return ui::PeriodScreen::previewKey(target, event);
}

// Values are matched to the LedgerPrint fields by position. They are the members saved by
// FillLedger; only the letterhead option is read at the time of printing.
ledgers::LedgerPrint frmFarmerLedger::shownPrint() const
{
    return {
        m_code, m_name, m_printName, m_from, m_to, m_walk, m_session.options().printsCompanyName()};
}

void frmFarmerLedger::SendToPrinting(bool printDirect)
{
    // Without lines there is nothing to print, which also covers a farmer who was looked up but
    // not yet listed.
    if (m_walk.rows.isEmpty())
        return;
    trapped([&] {
        // SendLedgerPrint supplies the database to fill, and the callback writes the rows into it.
        // The company file is passed separately because the letterhead comes from there. The final
        // false asks for the full report with captions and print name.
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
        // Works from the same saved ledger as the full report. Only the design is named, with no
        // report number, and the final true leaves out the captions and the print name.
        SendLedgerPrint(m_session, {QLatin1String(LedgerSlipDesign)}, PrintRoad::AsSet,
                        [this](const platform::Database &target) {
                            FillLedgerPrint(target, m_session.company(), shownPrint(), true);
                        });
    });
}
