#pragma once

#include "periodscreen.h"

#include <QDate>

#include <functional>
#include <utility>

namespace ui {

class BulkSmsPanel;

// A period screen listing farmer accounts beside a bulk SMS panel: Enter
// or a double click on a row opens the account's ledger of the period the
// screen names (Space ticks the row), the keys of an open panel go to the
// panel first, SMS shows or hides the panel, and Close hides an open panel
// before it closes the screen. The screen builds LV1 (the account id in
// idColumn) and fraSMS.
class AccountListScreen : public PeriodScreen
{
    Q_OBJECT

public:
    bool previewKey(QWidget *target, QKeyEvent *event) override;

protected:
    AccountListScreen(data::Session &session, const char *name, const QString &title, int idColumn,
                      QWidget *parent = nullptr);

    // The period of the ledger that a row opens.
    virtual std::pair<QDate, QDate> ledgerPeriod() const = 0;
    // Empties the list and the totals beside it.
    virtual void clearList() = 0;

    // Lists anew: clears, then fills; a fill that fails or throws leaves
    // neither rows nor totals that a print or a message could take for the
    // period's.
    void refill(const std::function<bool()> &fill);
    // The loading of the form: the period screen's, then the panel's SMS
    // templates.
    void Form_Load();
    // Opens the ledger of the current row, when there is one.
    void openSelected();
    // Wires the list's double click and Enter to openSelected.
    void listOpensLedger();
    void cmdClose_Click() override;

    QTreeWidget *LV1 = nullptr;
    BulkSmsPanel *fraSMS = nullptr;

protected slots:
    void cmdSMS_Click();

private:
    int m_idColumn;
};

} // namespace ui
