#pragma once

#include "billgeneration.h"

#include "ui/forms.h"
#include "ui/screen.h"

namespace data {
class Session;
}

// The farmer bill screen: a bill period and a bill date, the farmers with
// unbilled milk in the period (each with a tick and his balance), and the
// run that bills every ticked farmer and opens the run's report. The list is
// built anew whenever the screen is activated.
class frmFarmerBill : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmFarmerBill(data::Session &session, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Lists the farmers again with the dates as they stand.
    void Form_Activate();

    // The farmers ticked in the list, in list order.
    QList<billing::FarmerToBill> tickedFarmers() const;

public slots:
    void cmdOK_Click();
    void cmdGenerateBills_Click();
    void chkSelectAll_Click();

private:
    void buildForm();
    void Form_Load();
    void FillFarmerList();
    void openRunReport();

    QDateEdit *dtpDate = nullptr;
    ui::PeriodPickers m_period;
    QCheckBox *chkSelectAll = nullptr;
    QCheckBox *chkPrint = nullptr;
    QTreeWidget *LV1 = nullptr;
    QProgressBar *progressBar = nullptr;

    data::Session &m_session;
    QList<billing::ListedFarmer> m_listed; // the last listing's result
    bool m_running = false;
};
