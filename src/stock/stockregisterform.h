#pragma once

#include "ui/periodscreen.h"

// The stock register: every item's stock before the period, its purchases
// and sales in it and its stock at the end, with the column totals, filled
// again each time the window becomes active; an item opens its ledger for
// the same period, and the list prints through design 618 (or the program
// folder's StockRegister.rpt).
class frmStockRegister : public ui::PeriodScreen
{
    Q_OBJECT

public:
    explicit frmStockRegister(data::Session &session, QWidget *parent = nullptr);

    // Lists every item for the dates in the pickers. Errors show the
    // screen's box; the rows listed before the failure stay.
    void cmdOK_Click() override;

private:
    void cmdPrint_Click() override;
    void buildForm();
    // The figures at the foot, each under its caption.
    QList<std::pair<QString, ui::LayoutItem>> figures();
    void Form_Load();
    void LV1_DblClick();

    QTreeWidget *LV1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLineEdit *txtV1 = nullptr;
    QLineEdit *txtV2 = nullptr;
    QLineEdit *txtV3 = nullptr;
    QLineEdit *txtV4 = nullptr;
};
