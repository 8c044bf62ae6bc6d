#pragma once

#include "cashkinds.h"
#include "cashvoucher.h"

#include "ui/dayentryscreen.h"
#include "ui/profiled.h"

namespace cash {

// The entry screen of cash paid to a farmer or received from one: date,
// entry number, code, amount and notes, the farmer found by his code with
// his balance, and the list of the day's vouchers of the kind under it with
// their total and the four day buttons (ui::DayEntryScreen). The kind's
// profile gives the captions and the rows written; the service
// (cashvoucher.h) checks and writes.
//
// Enter moves on and keeps the operator on the day: the day buttons stay
// disabled until the next save. A save that fails keeps everything typed;
// one that succeeds keeps the date, takes the next number and puts the
// focus in the code box for the next entry.
class CashEntryForm : public ui::DayEntryScreen
{
    Q_OBJECT

public:
    CashEntryForm(data::Session &session, Kind kind, QWidget *parent = nullptr);

    // Shows a stored voucher for update when the View right allows; without
    // the Modify right it is shown without the Save button.
    void ShowVoucher(qint64 voucherId) { openStored(voucherId); }

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdSave_Click();

protected:
    bool loadStored(qint64 voucherId) override;
    void clearEntry() override;
    void refreshDayList() override;

private:
    void buildForm();
    QLayout *bottomRow();
    void Form_Load();
    void SaveVoucher();
    void afterSave(qint64 voucherId);
    void FindFarmer();
    CashEntry gatherEntry() const;

    const Kind m_kind;
    const KindProfile &m_profile;

    QLineEdit *txtAmount = nullptr;
    QTreeView *LVDr = nullptr;
    QLineEdit *txtTotalPaymentAmt = nullptr;
};

// The screens of the kinds, one type each.
using frmPayment = ui::Profiled<CashEntryForm, Kind::Payment>;
using frmReceipt = ui::Profiled<CashEntryForm, Kind::Receipt>;

} // namespace cash
