/*
 * Reads a period's summary of farmer accounts into a list and serves prints, pass books and text
 * messages from it. A fill turns the rows into texts once, shows them in LV1 and keeps the same
 * texts, totals and dates in members. The list prints and the messages take what was kept, so they
 * match the rows on screen. Ledgers and pass books instead take the ids of the ticked rows and the
 * dates standing in the period boxes, and read their figures anew for each farmer.
 */
#include "frmfarmersummary.h"

#include "smsrows.h"

#include "ui/tickedlist.h"

#include "data/screennames.h"
#include "data/session.h"
#include "passbook/passbookprint.h"
#include "ui/boxes.h"
#include "ui/bulksmspanel.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/ledgers.h"
#include "viewer/reportcontrol.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace ledgers;

frmFarmerSummary::frmFarmerSummary(data::Session &session, QWidget *parent)
    : ui::AccountListScreen(session, screens::frmFarmerSummary, QStringLiteral("SUMMARY"), IdColumn,
                            parent)
{
    setPlacement(QPoint(2, 2));
    setOpeningSize(QSize(1300, 600));
    buildAndLoad<frmFarmerSummary>(&frmFarmerSummary::buildForm, &frmFarmerSummary::Form_Load);
}

void frmFarmerSummary::buildForm()
{
    const Titles heading = makeHeading({"lblSummary", "Summary", 3});
    const ui::PeriodPickers &period = makePeriod(QStringLiteral("Click to Choose Starting Date"),
                                                 QStringLiteral("Click to Choose End Date"),
                                                 QStringLiteral("&OK"), EnterInTo::NextBox);
    // The order matters: the message panel is built on LV1, the layout below takes the boxes, list
    // and panel by pointer, and makeButtons connects to fraSMS. Each must exist before it is used.
    makeChoices();
    makeList();
    makeSmsPanel();
    ui::Column{
        ui::Row{ui::Column{heading.title, heading.regional}, ui::Space{12},
                new QLabel(QStringLiteral("From Date"), this), period.from,
                new QLabel(QStringLiteral("To Date"), this), period.to, optPurchase, optSale, chkDr,
                chkCr, chkZero, period.ok, chkSelectAll, ui::Stretch{}},
        ui::Row{ui::Grow{LV1}, fraSMS},
        makeTotals(),
        makeButtons(),
    }
        .attachTo(this);

    ui::ConnectHandlers(this, {chkSelectAll});
    // Bound to toggled rather than clicked, so the rows also follow when code changes the box, and
    // isChecked already gives the new state when the handler runs.
    connect(chkSelectAll, &QCheckBox::toggled, this, &frmFarmerSummary::chkSelectAll_Click);
    listOpensLedger();
    setFirstBox(period.from);
}

ui::Grid frmFarmerSummary::makeTotals()
{
    // The numbers in the names do not follow the order on screen: litres are txtV5 in second place
    // and commission is txtV6 in fifth. FillSummary relies on the same pairing when it sets the
    // texts.
    txtV1 = ui::FigureBox(this, "txtV1");
    txtV5 = ui::FigureBox(this, "txtV5");
    txtV2 = ui::FigureBox(this, "txtV2");
    txtV3 = ui::FigureBox(this, "txtV3");
    txtV6 = ui::FigureBox(this, "txtV6");
    txtV4 = ui::FigureBox(this, "txtV4");
    return ui::UnderCaptions(this, {{QStringLiteral("Opening Balance"), txtV1},
                                    {QStringLiteral("Milk Ltrs"), txtV5},
                                    {QStringLiteral("Milk Amt"), txtV2},
                                    {QStringLiteral("Advance"), txtV3},
                                    {QStringLiteral("Commission"), txtV6},
                                    {QStringLiteral("Balance Amt."), txtV4}});
}

ui::Row frmFarmerSummary::makeButtons()
{
    auto *cmdSMS = ui::NamedButton(this, "cmdSMS", QStringLiteral("&SMS"));
    cmdSMS->setCheckable(true);
    // The button follows the panel's own signal, so it stays pressed or released in step with the
    // panel even when something other than the button shows or hides it.
    connect(fraSMS, &ui::BulkSmsPanel::shownChanged, cmdSMS, &QPushButton::setChecked);
    return ui::Row{makePrint(),
                   ui::NamedButton(this, "cmdDetails", QStringLiteral("&Details")),
                   ui::NamedButton(this, "cmdSummary", QStringLiteral("Summar&y")),
                   ui::NamedButton(this, "cmdPrintLedgers", QStringLiteral("Print &Ledgers")),
                   ui::NamedButton(this, "cmdPrintPassBooks", QStringLiteral("Print Pass &Books")),
                   cmdSMS,
                   makeClose(),
                   ui::Stretch{}};
}

void frmFarmerSummary::makeChoices()
{
    optPurchase = ui::make<QRadioButton>(this, "optPurchase", QStringLiteral("Purchase"));
    optSale = ui::make<QRadioButton>(this, "optSale", QStringLiteral("Sale"));
    // Set before the two options are linked, so they start as opposites: Purchase on, Sale off.
    // The links below only keep up that state.
    optPurchase->setChecked(true);
    // Exclusive by hand, so that Tab stops at both as at every other box.
    for (QRadioButton *option : {optPurchase, optSale})
        option->setAutoExclusive(false);
    // Each option sets the other to its opposite. Turning Sale on sets Purchase off, which sets
    // Sale on again; Sale is on already, so Qt emits no further toggled and the exchange ends.
    // Clicking the option that is on turns it off and thereby the other one on, so exactly one
    // stays chosen.
    connect(optPurchase, &QRadioButton::toggled, optSale,
            [this](bool on) { optSale->setChecked(!on); });
    connect(optSale, &QRadioButton::toggled, optPurchase,
            [this](bool on) { optPurchase->setChecked(!on); });
    chkDr = ui::make<QCheckBox>(this, "chkDr", QStringLiteral("Dr. Balance"));
    chkCr = ui::make<QCheckBox>(this, "chkCr", QStringLiteral("Cr. Balance"));
    chkZero = ui::make<QCheckBox>(this, "chkZero", QStringLiteral("Zero Balance"));
    for (QCheckBox *box : {chkDr, chkCr, chkZero})
        box->setChecked(true);
    chkSelectAll = ui::make<QCheckBox>(this, "chkSelectAll", QStringLiteral("Select &All"));
}

void frmFarmerSummary::makeList()
{
    QList<ui::ListColumn> columns;
    const QStringList &headings = SummaryHeadings();
    for (int c = 0; c < SummaryColumnCount; ++c) {
        // Right alignment goes by position, so the figure columns must stay together between
        // OpeningColumn and ClosingColumn. A text column put between them would be aligned as a
        // figure.
        const bool right = c >= OpeningColumn && c <= ClosingColumn;
        columns.append({headings.at(c), right ? Qt::AlignRight : Qt::AlignLeft,
                        c == NameColumn ? 190 : (c == CodeColumn ? 70 : 85)});
    }
    LV1 = ui::RowList(this, "LV1", columns);
    // Hidden but still filled: the ids of the ticked rows are read from this column, and the
    // message panel uses it too. The fat rate, hidden next, can still be put into a message.
    LV1->setColumnHidden(IdColumn, true);
    LV1->setColumnHidden(FatRateColumn, true);
    // Hides everything from FirstFarmerColumn to the end. A new column meant to be seen has to
    // come before it; one added after it still travels with the row's cells to the prints.
    for (int c = FirstFarmerColumn; c < SummaryColumnCount; ++c)
        LV1->setColumnHidden(c, true);
}

void frmFarmerSummary::makeSmsPanel()
{
    fraSMS = MakeListSmsPanel(
        m_session, QStringLiteral("Summary"), LV1, IdColumn, MobileColumn,
        {{QStringLiteral("Code"), CodeColumn},
         {QStringLiteral("Party Name"), NameColumn},
         {QStringLiteral("Mobile"), MobileColumn},
         {QStringLiteral("Op. Bal."), OpeningColumn},
         {QStringLiteral("Milk Ltr."), LitresColumn},
         {QStringLiteral("Average Fat%"), FatColumn},
         {QStringLiteral("Average Fat Rate"), FatRateColumn},
         {QStringLiteral("Average SNF%"), SnfColumn},
         {QStringLiteral("Milk Amt."), MilkAmountColumn},
         {QStringLiteral("Advance"), AdvanceColumn},
         {QStringLiteral("Commission"), CommissionColumn},
         {QStringLiteral("Balance Amt."), ClosingColumn}},
        [this] {
            // Handed over as a function because the panel is built before any fill has set these
            // dates. Messages so state the period of the rows listed, not a date picked since.
            return SmsDates{{QStringLiteral("From Date"), m_from},
                            {QStringLiteral("To Date"), m_to}};
        },
        this);
    fraSMS->setMinimumWidth(320);
    fraSMS->setMaximumWidth(400);
}

// Rows, totals, kept texts and dates go together, so that a print cannot join old figures to an
// empty list. The null dates also tell printTo that no fill stands behind it.
void frmFarmerSummary::clearList()
{
    LV1->clear();
    for (QLineEdit *box : {txtV1, txtV2, txtV3, txtV4, txtV5, txtV6})
        box->clear();
    m_cells.clear();
    m_totals = {};
    m_from = m_to = QDate();
}

void frmFarmerSummary::cmdOK_Click()
{
    refill([this] { return FillSummary(); });
}

// Gives false before touching a widget or member when the read returns nothing. The members are
// set after the rows are in the list, and all from one Summary, so figures and dates belong
// together.
bool frmFarmerSummary::FillSummary()
{
    const std::optional<Summary> summary =
        ReadSummary(m_session.company(), period().from->date(), period().to->date(),
                    optPurchase->isChecked() ? SummaryMilk::Purchase : SummaryMilk::Sale,
                    {chkDr->isChecked(), chkCr->isChecked(), chkZero->isChecked()});
    if (!summary)
        return false; // the read has shown its box
    QList<QStringList> rows;
    for (const SummaryRow &row : summary->rows)
        rows << SummaryCells(row);
    ui::AddTickableRows(LV1, rows,
                        {OpeningColumn, LitresColumn, FatColumn, FatRateColumn, SnfColumn,
                         MilkAmountColumn, AdvanceColumn, CommissionColumn, ClosingColumn});
    const SummaryTotalTexts totals = SummaryTotalsText(summary->totals);
    m_cells = rows;
    m_totals = totals;
    txtV1->setText(totals.opening);
    txtV5->setText(totals.litres);
    txtV2->setText(totals.milkAmount);
    txtV3->setText(totals.advance);
    txtV6->setText(totals.commission);
    txtV4->setText(totals.closing);
    // Taken from the result and not from the boxes, as these dates describe the rows just listed.
    m_from = summary->from;
    m_to = summary->to;
    return true;
}

void frmFarmerSummary::chkSelectAll_Click()
{
    ui::TickAll(LV1, chkSelectAll->isChecked());
}

std::pair<QDate, QDate> frmFarmerSummary::ledgerPeriod() const
{
    return {period().from->date(), period().to->date()};
}

void frmFarmerSummary::printTo(const LedgerReport &report)
{
    // No viewer opens on rows of a fill that failed.
    trapped([&] {
        // The lambda does not choose its database: SendLedgerPrint passes the one the chosen
        // report will read, and runs the lambda before that report opens.
        SendLedgerPrint(m_session, report, PrintRoad::Viewer,
                        [this](const platform::Database &target) {
                            // The kept dates win over the boxes. With 1 to 10 April listed and the
                            // boxes since moved to 1 to 30 April, the print states 1 to 10 April;
                            // with nothing listed it states the boxes' dates over no rows.
                            FillSummaryPrint(target, m_session.company(),
                                             {m_cells, m_totals,
                                              m_from.isValid() ? m_from : period().from->date(),
                                              m_to.isValid() ? m_to : period().to->date()});
                        });
    });
}

void frmFarmerSummary::cmdPrint_Click()
{
    // Names both a design file and a built-in report: the design is used when its file is found,
    // the built-in report otherwise.
    printTo({QLatin1String(SummaryDesign), SummarySlipReportNo});
}

void frmFarmerSummary::cmdDetails_Click()
{
    printTo({.builtIn = SummaryDetailsReportNo});
}

void frmFarmerSummary::cmdSummary_Click()
{
    printTo({.builtIn = SummaryReportNo});
}

void frmFarmerSummary::printTicked(
    const std::function<void(qint64 id, const QDate &from, const QDate &to)> &print)
{
    // Read once before the loop, so that every farmer of the run is printed for the same period.
    const QDate from = period().from->date(), to = period().to->date();
    // A printer that does not take one farmer's print takes none: told once.
    const modReportControl::PrintRun run;
    // The ids are collected once at the start. The run is asked before each farmer, so with three
    // ticked and the second refused, the third is not tried.
    for (qint64 id : TickedIds(LV1, IdColumn)) {
        if (run.stopped())
            break;
        print(id, from, to);
    }
}

void frmFarmerSummary::cmdPrintLedgers_Click()
{
    printTicked([this](qint64 id, const QDate &from, const QDate &to) {
        modVoucherModify::PrintFarmerLedger(m_session.company(), id, from, to);
    });
}

void frmFarmerSummary::cmdPrintPassBooks_Click()
{
    printTicked([this](qint64 id, const QDate &from, const QDate &to) {
        // One farmer's failure is shown and the next one is printed; a
        // farmer without milk in the period prints nothing, never the rows
        // of the farmer before.
        trapped([&] {
            // An id that finds no farmer is passed over without a print, and the loop goes on to
            // the next.
            if (const std::optional<passbook::Farmer> farmer =
                    passbook::FarmerById(m_session.company(), id))
                passbook::PrintPassBook(m_session.company(), *farmer, from, to);
        });
    });
}
