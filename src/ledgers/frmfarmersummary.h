#pragma once

#include "farmersummary.h"
#include "ledgerprinting.h"

#include "ui/accountlistscreen.h"
#include "ui/layouting.h"

// The farmer summary of a period: per account the opening balance, the milk
// of the period (purchases or sales) with its averages, the milk amount,
// advance and commission, and the closing balance, kept by the side of the
// closing balance; six totals. O.K. fills it; a row opens the farmer's
// ledger of the period. Prints the list three ways, prints the ledgers of
// the ticked rows, and texts them.
class frmFarmerSummary : public ui::AccountListScreen
{
    Q_OBJECT

public:
    explicit frmFarmerSummary(data::Session &session, QWidget *parent = nullptr);

    void cmdOK_Click() override;

private slots:
    void chkSelectAll_Click();
    void cmdDetails_Click();
    void cmdSummary_Click();
    void cmdPrintLedgers_Click();
    void cmdPrintPassBooks_Click();

private:
    void cmdPrint_Click() override;
    void buildForm();
    void makeChoices();
    void makeList();
    void makeSmsPanel();
    ui::Grid makeTotals();
    ui::Row makeButtons();
    bool FillSummary();
    void clearList() override;
    std::pair<QDate, QDate> ledgerPeriod() const override;
    // Fills Printing from the list shown and opens the viewer on the
    // report; nothing opens when the fill fails.
    void printTo(const ledgers::LedgerReport &report);
    // Has print print each ticked farmer's account for the period chosen, in
    // list order, until the printer refuses one.
    void
    printTicked(const std::function<void(qint64 id, const QDate &from, const QDate &to)> &print);

    QRadioButton *optPurchase = nullptr, *optSale = nullptr;
    QCheckBox *chkDr = nullptr, *chkCr = nullptr, *chkZero = nullptr, *chkSelectAll = nullptr;
    QLineEdit *txtV1 = nullptr, *txtV2 = nullptr, *txtV3 = nullptr, *txtV4 = nullptr,
              *txtV5 = nullptr, *txtV6 = nullptr;
    // The rows and totals shown, as the prints take them, and their period,
    // which the prints and messages state.
    QList<QStringList> m_cells;
    ledgers::SummaryTotalTexts m_totals;
    QDate m_from, m_to;
};
