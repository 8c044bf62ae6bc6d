/*
 * Shows the stock register for the period in the pickers, opens an item's ledger and prints the
 * list. cmdOK_Click has the register built, then fills the list and the four total boxes. The
 * list's texts are afterwards the only copy of the rows: the ledger takes its item number from
 * them, and the print collects its rows and totals from the list and the boxes. The widgets must
 * therefore exist before the first fill.
 */
#include "stockregisterform.h"

#include "stockregister.h"

#include "platform/core/numbers.h"

#include "data/screennames.h"
#include "data/session.h"
#include "ui/boxes.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/ledgers.h"
#include "ui/showreport.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

namespace {

// Positions of the texts in a list row. They must keep the order of the headings in buildForm and
// of the texts cmdOK_Click adds, because cmdPrint_Click and LV1_DblClick read the cells back by
// them.
enum Column
{
    ColId,
    ColName,
    ColOpening,
    ColPurchase,
    ColSale,
    ColClosing,
};

} // namespace

frmStockRegister::frmStockRegister(data::Session &session, QWidget *parent)
    : ui::PeriodScreen(session, screens::frmStockRegister, QStringLiteral("STOCK REGISTER"), parent)
{
    setPlacement(QPoint(2, 2));
    // cmdOK_Click writes to the list, the boxes and the progress bar without testing them for
    // null, so buildForm has to run before the first fill.
    buildAndLoad(&frmStockRegister::buildForm, &frmStockRegister::Form_Load);
    // Filled each time the window becomes active: when it opens, and when
    // the clerk comes back from an item's ledger.
    connect(this, &ui::Screen::activated, this, &frmStockRegister::cmdOK_Click);
}

void frmStockRegister::buildForm()
{
    const Titles heading = makeHeading({"lblStockRegister", "StockRegister", 6});
    const ui::PeriodPickers &period =
        makePeriod(QStringLiteral("Click to Choose Date"), QStringLiteral("Click to Choose Date"),
                   QStringLiteral("O.K."));
    auto *cmdPrint = makePrint();
    auto *cmdClose = makeClose(QStringLiteral("Close"));
    // The six widths add up to 780, which the minimum width of 800 set below covers.
    LV1 = ui::RowList(
        this, "LV1",
        {QStringLiteral("ItemID"), QStringLiteral("Item Name"), QStringLiteral("Op. Bal."),
         QStringLiteral("Purchase"), QStringLiteral("Sale"), QStringLiteral("Closing Bal.")},
        {60, 280, 110, 110, 110, 110}, {ColOpening, ColPurchase, ColSale, ColClosing});
    LV1->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // Wide enough for every column at its width, the name's included.
    LV1->setMinimumWidth(800);
    ProgressBar1 = makeProgressBar();

    // The call to figures() in here is what creates txtV1 to txtV4; before it they are null.
    layOutList(heading,
               {{QStringLiteral("From Date"), period.from}, {QStringLiteral("To Date"), period.to}},
               {cmdPrint, cmdClose}, LV1, ProgressBar1, figures());
    ui::ConnectHandlers(this);
    // Enter or Space on an item opens its ledger.
    opensRows(LV1, [this] { LV1_DblClick(); });
    setFirstBox(period.from);
}

// Creates the total boxes as well as pairing them with their captions, so a second call would make
// a second set and repoint the members to it.
QList<std::pair<QString, ui::LayoutItem>> frmStockRegister::figures()
{
    txtV1 = ui::FigureBox(this, "txtV1");
    txtV2 = ui::FigureBox(this, "txtV2");
    txtV3 = ui::FigureBox(this, "txtV3");
    txtV4 = ui::FigureBox(this, "txtV4");
    return {{QStringLiteral("Opening Balance"), txtV1},
            {QStringLiteral("Purchase"), txtV2},
            {QStringLiteral("Sale"), txtV3},
            {QStringLiteral("Closing Balance"), txtV4}};
}

void frmStockRegister::Form_Load()
{
    loadPeriod();
}

void frmStockRegister::cmdOK_Click()
{
    trapped([this] {
        LV1->clear();
        const stock::StockRegister reg =
            stock::BuildStockRegister(m_session.company(), period().from->date(),
                                      period().to->date(), [this](int done, int total) {
                                          // The number of items is first known here, so the first
                                          // call sets the range and shows the bar. Without items
                                          // the callback never runs and the bar is not shown.
                                          if (done == 1) {
                                              ProgressBar1->setRange(0, total);
                                              ProgressBar1->setVisible(true);
                                          }
                                          ProgressBar1->setValue(done);
                                          // The whole build runs inside this handler, before
                                          // control returns to the event loop, so the bar is drawn
                                          // at once and not left to a later paint event.
                                          ProgressBar1->repaint();
                                      });
        for (const stock::StockRegisterRow &row : reg.rows) {
            // The texts go in the order of the Column values.
            LV1->addTopLevelItem(
                ui::ListItem(LV1, {QString::number(row.itemId), row.name, row.opening, row.purchase,
                                   row.sale, row.closing}));
        }
        txtV1->setText(reg.opening);
        txtV2->setText(reg.purchase);
        txtV3->setText(reg.sale);
        txtV4->setText(reg.closing);
        ProgressBar1->setVisible(false);
    });
}

void frmStockRegister::LV1_DblClick()
{
    // Without a current row there is no item number to read.
    if (LV1->topLevelItemCount() == 0 || !LV1->currentItem())
        return;
    // The row keeps its item number only as text, so "42" in the first column is turned back into
    // 42 here.
    modVoucherModify::OpenItemLedger(m_session.company(),
                                     qint64(numbers::valOf(LV1->currentItem()->text(ColId))),
                                     period().from->date(), period().to->date());
}

void frmStockRegister::cmdPrint_Click()
{
    if (LV1->topLevelItemCount() == 0)
        return;
    trapped([this] {
        // The print is put together from the texts on the screen and not from a new query, so its
        // figures are those the clerk sees, rounding included.
        stock::StockRegisterPrint print{period().from->date(), period().to->date(), {}};
        for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = LV1->topLevelItem(i);
            print.shown.rows.append({qint64(numbers::valOf(item->text(ColId))), item->text(ColName),
                                     item->text(ColOpening), item->text(ColPurchase),
                                     item->text(ColSale), item->text(ColClosing)});
        }
        print.shown.opening = txtV1->text();
        print.shown.purchase = txtV2->text();
        print.shown.sale = txtV3->text();
        print.shown.closing = txtV4->text();
        // No report comes back when the company list did not open; that case has already shown its
        // box, so nothing more is done here.
        if (const auto report = stock::FillStockRegisterPrint(m_session.company(), print))
            modVoucherModify::ShowReport(m_session.company(), *report);
    });
}
