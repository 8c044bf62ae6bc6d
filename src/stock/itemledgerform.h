#pragma once

#include "itemledger.h"

#include "ui/ledgers.h"
#include "ui/periodscreen.h"

// The item ledger ("ITEM WISE STOCK"): one item's lines of a period with the
// running stock from the opening shown, the totals bought and sold and the
// closing stock; a line opens its entry, and the ledger prints through the
// ledger design. The stock register opens it on an item through
// OpenItemLedger.
class frmItemLedger : public ui::PeriodScreen, public ui::LedgerScreen
{
    Q_OBJECT

public:
    explicit frmItemLedger(data::Session &session, QWidget *parent = nullptr);

    void cmdOK_Click() override;

    // Lists the ledger of the item chosen and the dates in the pickers.
    // Errors show the screen's box; the rows listed before stay.
    Q_INVOKABLE void loadLV();

    void ShowLedger(const ui::LedgerAccount &account, const QDate &from, const QDate &to) override;
    void PrintLedger(bool direct) override;

protected:
private:
    void cmdPrint_Click() override;
    void buildForm();
    // The figures at the foot, each under its caption.
    QList<std::pair<QString, ui::LayoutItem>> figures();
    void Form_Load();
    void fillItems();
    void showLedger(const stock::ItemLedger &ledger);
    void LV1_DblClick();

    QComboBox *cboItemName = nullptr;
    QTreeWidget *LV1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLineEdit *txtOpStock = nullptr;
    QLineEdit *txtTotalIn = nullptr;
    QLineEdit *txtTotalOut = nullptr;
    QLineEdit *txtBalance = nullptr;
    // The rows the list shows, in its order.
    QList<stock::ItemLedgerRow> m_rows;
};
