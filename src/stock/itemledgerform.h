#pragma once

#include "data/session.h"
#include "ui/forms.h"
#include "ui/ledgers.h"
#include "ui/screen.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QTreeWidget;

// The item ledger ("ITEM WISE STOCK"): one item's lines of a period with the
// running stock from the opening shown, the totals bought and sold and the
// closing stock; a line opens its entry, and the ledger prints through the
// ledger design. The stock register opens it on an item through
// OpenItemLedger.
class frmItemLedger : public ui::Screen, public ui::LedgerScreen
{
    Q_OBJECT

public:
    explicit frmItemLedger(data::Session &session, QWidget *parent = nullptr);

    // Lists the ledger of the item chosen and the dates in the pickers.
    // Errors show the screen's box; the rows listed before stay.
    Q_INVOKABLE void loadLV();

    void ShowLedger(const ui::LedgerAccount &account, const QDate &from, const QDate &to) override;
    void PrintLedger(bool direct) override;

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void LV1_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void Form_Load();
    void fillItems();

    data::Session &m_session;
    QComboBox *cboItemName = nullptr;
    ui::PeriodPickers m_period;
    QTreeWidget *LV1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLineEdit *txtOpStock = nullptr;
    QLineEdit *txtTotalIn = nullptr;
    QLineEdit *txtTotalOut = nullptr;
    QLineEdit *txtBalance = nullptr;
};
