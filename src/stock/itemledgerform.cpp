#include "itemledgerform.h"

#include "itemledger.h"
#include "itemsmaster.h"

#include "data/itemstock.h"

#include "data/screennames.h"
#include "data/session.h"
#include "ledgers/ledgerprinting.h"
#include "platform/core/numbers.h"
#include "ui/bookscreen.h"
#include "ui/combos.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/keyboard.h"
#include "ui/layouting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

namespace {

QLineEdit *figure(QWidget *parent, const char *name)
{
    auto *box = ui::make<QLineEdit>(parent, name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

frmItemLedger::frmItemLedger(data::Session &session, QWidget *parent)
    : ui::PeriodScreen(session, screens::frmItemLedger, QStringLiteral("ITEM WISE STOCK"), parent)
{
    setPlacement(QPoint(0, 1));
    buildAndLoad(&frmItemLedger::buildForm, &frmItemLedger::Form_Load);
}

void frmItemLedger::buildForm()
{
    const Titles heading = makeHeading({"lblItemWiseStock", "ItemWiseStock", 6});
    cboItemName = ui::make<QComboBox>(this, "cboItemName");
    // The item list opens as the box takes the focus, on its first item when
    // none is chosen; Enter in it chooses and goes on to the dates.
    modCombo::OpensOnFocus(cboItemName,
                           [this](bool) { ui::moveFocus(this, cboItemName, ui::Move::NextBox); });
    const ui::PeriodPickers &period =
        makePeriod(QStringLiteral("Click to Choose Date"), QStringLiteral("Click to Choose Date"),
                   QStringLiteral("&O.K."));
    auto *cmdPrint = makePrint();
    auto *cmdClose = makeClose(QStringLiteral("Close"));
    LV1 = ui::RowList(this, "LV1", ui::ListColumns(stock::ItemLedgerColumns()));
    // The party's name takes the room the other columns leave.
    LV1->header()->setSectionResizeMode(data::ColumnOfSlot(stock::ItemLedgerColumns(), "T3"),
                                        QHeaderView::Stretch);
    ProgressBar1 = makeProgressBar();

    layOutList(heading,
               {{QStringLiteral("Item Name"), cboItemName},
                {QStringLiteral("From"), period.from},
                {QStringLiteral("To"), period.to}},
               {cmdPrint, cmdClose}, LV1, ProgressBar1, figures());
    ui::ConnectHandlers(this);
    // Enter or Space on a line opens its entry.
    opensRows(LV1, [this] { LV1_DblClick(); });
    setFirstBox(cboItemName);
}

QList<std::pair<QString, ui::LayoutItem>> frmItemLedger::figures()
{
    txtOpStock = figure(this, "txtOpStock");
    txtTotalIn = figure(this, "txtTotalIn");
    txtTotalOut = figure(this, "txtTotalOut");
    txtBalance = figure(this, "txtBalance");
    return {{QStringLiteral("Opening Balance"), txtOpStock},
            {QStringLiteral("Total Purchase"), txtTotalIn},
            {QStringLiteral("Total Sale"), txtTotalOut},
            {QStringLiteral("Balance"), txtBalance}};
}

void frmItemLedger::Form_Load()
{
    loadPeriod();
    fillItems();
    cboItemName->setCurrentIndex(-1);
}

void frmItemLedger::fillItems()
{
    modCombo::FillCombo(m_session.company(), cboItemName, stock::ItemsByNameQuery());
}

void frmItemLedger::cmdOK_Click()
{
    loadLV();
}

void frmItemLedger::loadLV()
{
    txtTotalIn->clear();
    txtTotalOut->clear();
    txtBalance->clear();
    trapped([this] {
        const qint64 itemId = modCombo::GetComboItemData(cboItemName);
        const QDate from = period().from->date();
        // A failed opening has shown its box and reads 0.00.
        const std::optional<double> opening =
            modVoucherModify::ItemStockBefore(m_session.company(), itemId, from);
        showLedger(stock::BuildItemLedger(
            opening, stock::ItemLines(m_session.company(), itemId, from, period().to->date())));
    });
}

void frmItemLedger::showLedger(const stock::ItemLedger &ledger)
{
    txtOpStock->setText(ledger.opening);
    LV1->clear();
    m_rows = ledger.rows;
    if (!ledger.rows.isEmpty()) {
        ProgressBar1->setRange(0, int(ledger.rows.size()));
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(ledger.rows.size());
    for (const stock::ItemLedgerRow &row : ledger.rows) {
        items << ui::ListItem(LV1, data::Texts(stock::ItemLedgerColumns(), row));
        // The bar moves by the hundred rows: a repaint for each would cost
        // more than the rows.
        if (items.size() % 100 == 0) {
            ProgressBar1->setValue(int(items.size()));
            ProgressBar1->repaint();
        }
    }
    LV1->addTopLevelItems(items);
    txtTotalIn->setText(ledger.totalIn);
    txtTotalOut->setText(ledger.totalOut);
    txtBalance->setText(ledger.balance);
    ProgressBar1->setVisible(false);
}

void frmItemLedger::ShowLedger(const ui::LedgerAccount &account, const QDate &from, const QDate &to)
{
    // The item list is read again, so an item added since is there; an id
    // no longer listed takes the first item.
    fillItems();
    cboItemName->setCurrentIndex(modCombo::FindComboItemData(cboItemName, double(account.id)));
    period().from->setDate(from);
    period().to->setDate(to);
    period().ok->setEnabled(true);
    loadLV();
}

void frmItemLedger::PrintLedger(bool)
{
    cmdPrint_Click();
}

void frmItemLedger::LV1_DblClick()
{
    // The list shows the rows of the ledger last listed, in their order.
    const int row = LV1->indexOfTopLevelItem(LV1->currentItem());
    if (row < 0 || row >= m_rows.size())
        return;
    modVoucherModify::ModifyVoucher(m_session, qint64(numbers::valOf(m_rows.at(row).voucherId)));
}

void frmItemLedger::cmdPrint_Click()
{
    if (LV1->topLevelItemCount() == 0)
        return;
    trapped([this] {
        stock::ItemLedgerPrint print;
        print.itemName = cboItemName->currentText();
        print.from = period().from->date();
        print.to = period().to->date();
        // The print takes what the screen shows now, typed changes too.
        print.ledger.opening = txtOpStock->text();
        print.ledger.totalIn = txtTotalIn->text();
        print.ledger.totalOut = txtTotalOut->text();
        print.ledger.balance = txtBalance->text();
        print.ledger.rows = m_rows;
        // The letterhead only when the setting is exactly "Y".
        print.letterhead = m_session.options().printsCompanyName();
        ledgers::SendLedgerPrint(m_session, {.builtIn = ledgers::LedgerReportNo},
                                 ledgers::PrintRoad::Viewer, [&](const platform::Database &target) {
                                     stock::FillItemLedgerPrint(target, m_session.company(), print);
                                 });
    });
}
