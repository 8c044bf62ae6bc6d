#pragma once

#include "farmerledger.h"

#include "data/ledgerwalk.h"
#include "ui/layouting.h"
#include "ui/ledgers.h"
#include "ui/periodscreen.h"

// The ledger of one farmer for a period: the balance brought forward, each
// posting with its particulars and the running balance, the totals and the
// closing balance. A line opens its entry; the ledger prints as a report or
// a slip. The launchers drive a new instance each through ShowLedger and
// PrintLedger (cmdOK_Click and SendToPrinting).
class frmFarmerLedger : public ui::PeriodScreen, public ui::LedgerScreen
{
    Q_OBJECT

public:
    explicit frmFarmerLedger(data::Session &session, QWidget *parent = nullptr);

    // Looks the farmer up by the code when one is typed, then lists the
    // ledger of the farmer loaded.
    void cmdOK_Click() override;

    bool previewKey(QWidget *target, QKeyEvent *event) override;

    void ShowLedger(const ui::LedgerAccount &account, const QDate &from, const QDate &to) override;
    void PrintLedger(bool direct) override { SendToPrinting(direct); }

public slots:
    // The ledger report: the viewer, or with printDirect the default
    // printer without a dialog.
    void SendToPrinting(bool printDirect);

private slots:
    void cmdPrintSlip_Click();

private:
    void cmdPrint_Click() override { SendToPrinting(false); }
    void buildForm();
    void makeFarmerBoxes();
    // The opening balance and the totals under the list.
    ui::Row makeTotals();
    void Form_Load();
    // The farmer of the code box; false after the "no party" box, which
    // also forgets the farmer loaded before.
    bool FindFarmer();
    void FillLedger();
    void clearFarmer();
    void openSelected();
    void showWalk(const data::LedgerWalk &walk);
    ledgers::LedgerPrint shownPrint() const;

    QLineEdit *txtPartyCode = nullptr, *txtAccountID = nullptr;
    QLabel *lblFarmerName = nullptr, *lblPrintName = nullptr, *lblMobile = nullptr,
           *lblDC = nullptr;
    QTreeWidget *LV1 = nullptr;
    QLineEdit *txtOpBal = nullptr, *txtTotalDr = nullptr, *txtTotalCr = nullptr,
              *txtBalance = nullptr;
    // The farmer, period and ledger the list shows: a print takes these, not
    // what has been typed since.
    QString m_code, m_name, m_printName;
    QDate m_from, m_to;
    data::LedgerWalk m_walk;
};
