#pragma once

#include "data/session.h"
#include "ui/forms.h"
#include "ui/screen.h"

class QLineEdit;
class QProgressBar;
class QTreeWidget;

// The stock register: every item's stock before the period, its purchases
// and sales in it and its stock at the end, with the column totals, filled
// again each time the window becomes active; an item opens its ledger for
// the same period, and the list prints through design 618 (or the program
// folder's StockRegister.rpt).
class frmStockRegister : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmStockRegister(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

public slots:
    // Lists every item for the dates in the pickers. Errors show the
    // screen's box; the rows listed before the failure stay.
    void cmdOK_Click();

private slots:
    void cmdPrint_Click();
    void LV1_DblClick();

private:
    void buildForm();
    void Form_Load();

    data::Session &m_session;
    ui::PeriodPickers m_period;
    QTreeWidget *LV1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLineEdit *txtV1 = nullptr;
    QLineEdit *txtV2 = nullptr;
    QLineEdit *txtV3 = nullptr;
    QLineEdit *txtV4 = nullptr;
};
