#pragma once

#include "cashvoucher.h"

#include "data/rights.h"

#include "ui/entryscreen.h"

namespace data {
class Session;
}
namespace ui {
class DayRowsModel;
struct FarmerLabels;
} // namespace ui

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
// their total and the four day buttons. The kind's profile gives the
// captions and the rows written; the service (cashvoucher.h) checks and
// writes.
//
// Enter moves on and keeps the operator on the day: the day buttons stay
// disabled until the next save. A save that fails keeps everything typed;
// one that succeeds keeps the date, takes the next number and puts the
// focus in the code box for the next entry.
class CashEntryForm : public ui::EntryScreen
{
    Q_OBJECT

public:
    CashEntryForm(data::Session &session, Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

    // Shows a stored voucher for update when the View right allows; without
    // the Modify right it is shown without the Save button.
    void ShowVoucher(qint64 voucherId);
    // The heading an opener gives the screen.
    void setHeading(const QString &heading);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdSave_Click();
    void LVDr_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool loadStored(qint64 voucherId) override;
    std::optional<Question> deleteQuestion() override { return std::nullopt; }
    bool deleteStored(qint64) override { return false; }

private:
    void buildForm();
    void Form_Load();
    bool may(data::Action action) const;
    void SaveVoucher();
    void afterSave(qint64 voucherId);
    void ClearFields();
    void clearFarmer();
    ui::FarmerLabels farmerLabels() const;
    void FillNotesList();
    void RefreshDayList();
    void NextEntryNumber();
    void ApplyNumberingLook();
    void showNumberNotRequired();
    void txtVchNo_LostFocus();
    void dtpDate_LostFocus();
    void FindFarmer();
    void showFarmer(qint64 accountId);
    void deleteFromList();
    void moveDay(Move move);
    void setNavigation(bool enabled);
    void showSaveButton(bool shown);
    CashEntry gatherEntry() const;

    data::Session &m_session;
    const Kind m_kind;
    const KindProfile &m_profile;
    qint64 m_accountId = 0; // the farmer of the last lookup
    bool m_saving = false;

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
    ui::DayRowsModel *m_dayRows = nullptr;
    QLineEdit *txtTotalPaymentAmt = nullptr;
    QList<QPushButton *> m_dayButtons;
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
