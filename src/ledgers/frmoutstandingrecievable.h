#pragma once

#include "balancelist.h"

#include "ui/accountlistscreen.h"

// The balance list: every account whose balance on the report date is not
// zero, in a Dr. or a Cr. column, with the two totals. Listed again by O.K.
// and each time the window becomes active (the ticks go); a row opens the
// account's ledger of that one day. Prints the list or a slip per account,
// writes every account's current balance to a farmer workbook, and texts
// the ticked rows.
class frmOutstandingRecievable : public ui::AccountListScreen
{
    Q_OBJECT

public:
    explicit frmOutstandingRecievable(data::Session &session, QWidget *parent = nullptr);

    void cmdOK_Click() override;

private slots:
    void cmdPrintSlip_Click();
    void cmdExport_Click();

private:
    void cmdPrint_Click() override;
    void buildForm();
    void makeSmsPanel();
    QPushButton *makeExportLink();
    bool FillBalanceList();
    void clearList() override;
    std::pair<QDate, QDate> ledgerPeriod() const override;

    QLineEdit *txtBalance = nullptr, *txtCrBalance = nullptr;
    QDate m_listed;                // the report date of the rows shown
    ledgers::BalancePrint m_shown; // the rows and totals shown, as the prints take them
};
