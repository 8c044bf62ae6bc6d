#pragma once

#include "cashvoucher.h"

#include "ui/dayentryscreen.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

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

    Kind kind() const { return m_kind; }

    // Shows a stored voucher for update when the View right allows; without
    // the Modify right it is shown without the Save button.
    void ShowVoucher(qint64 voucherId) { openStored(voucherId); }
    // The heading an opener gives the screen.
    void setHeading(const QString &heading);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdSave_Click();

protected:
    bool loadStored(qint64 voucherId) override;
    void clearEntry() override;
    void refreshDayList() override;
    void proposeNumber() override;
    bool numberTaken(const QString &vchNo) override;

private:
    void buildForm();
    void Form_Load();
    void SaveVoucher();
    void afterSave(qint64 voucherId);
    void FillNotesList();
    void FindFarmer();
    CashEntry gatherEntry() const;

    const Kind m_kind;
    const KindProfile &m_profile;

    QLabel *lblHeader = nullptr;
    QDateEdit *dtpDate = nullptr;
    QLabel *lblDay = nullptr;
    QLineEdit *txtVchNo = nullptr;
    QLineEdit *txtPartyCode = nullptr;
    QLineEdit *txtAmount = nullptr;
    QComboBox *cboShortNarration = nullptr;
    QPushButton *cmdSave = nullptr;
    QLabel *lblFarmerName = nullptr;
    QLabel *lblPrintName = nullptr;
    QLabel *lblMobile = nullptr;
    QLabel *lblBalance = nullptr;
    QTreeView *LVDr = nullptr;
    QLineEdit *txtTotalPaymentAmt = nullptr;
};

class frmPayment : public CashEntryForm
{
    Q_OBJECT

public:
    explicit frmPayment(data::Session &session, QWidget *parent = nullptr)
        : CashEntryForm(session, Kind::Payment, parent)
    {
    }
};

class frmReceipt : public CashEntryForm
{
    Q_OBJECT

public:
    explicit frmReceipt(data::Session &session, QWidget *parent = nullptr)
        : CashEntryForm(session, Kind::Receipt, parent)
    {
    }
};

} // namespace cash
