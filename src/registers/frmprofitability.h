#pragma once

#include "profitability.h"

#include "ui/periodscreen.h"

// The profitability report: over the chosen period, the milk bought and sold
// by milk type and shift, the period's statistics, the receivables and
// payables with the cash received and paid, and the trading totals. Opens
// on today; O.K. computes the four lists again: the three of the milk lines
// from one read, the balances from another, so one failing read leaves the
// other's lists standing. Print shows the lists through the
// design in the program folder.
class frmProfitability : public ui::PeriodScreen
{
    Q_OBJECT

public:
    explicit frmProfitability(data::Session &session, QWidget *parent = nullptr);

    void cmdOK_Click() override;

    // The lists as shown.
    registers::ProfitabilityLists lists() const;

private:
    void cmdPrint_Click() override;
    void buildForm();
    void Form_Load();

    QTreeWidget *lv14 = nullptr, *lv15 = nullptr, *lv16 = nullptr, *lv17 = nullptr;
    // The period of the last fill, which heads the print.
    QDate m_from, m_to;
};
