#pragma once

#include "itementry.h"

#include "ui/dayentryscreen.h"
#include "ui/profiled.h"

namespace screens {
struct EntryRequest;
}

namespace stock {

// The entry screen of an item sold to a farmer or bought from a party: date,
// shift, entry number, code, item, remarks, quantity, rate and amount, the
// party found by his code with his balance, and under it the list of the
// day's and shift's entries of the kind with their totals and the four day
// buttons (ui::DayEntryScreen). The kind's profile gives the captions,
// rights and rows; the service (itementry.h) checks and writes.
//
// A save that fails keeps everything typed; one that succeeds keeps the
// date, shift and item, takes the next number and waits in the number box.
class ItemEntryForm : public ui::DayEntryScreen
{
    Q_OBJECT

public:
    ItemEntryForm(data::Session &session, ItemKind kind, QWidget *parent = nullptr);

    // Shows a stored entry for update when the View right allows; without
    // the Modify right it is shown without the Save button.
    void ShowEntry(qint64 voucherId) { openStored(voucherId); }
    // What an opener asks: the stored entry, its heading, date and shift.
    // An entry typed or shown here first asks whether to give it up.
    void showRequested(const screens::EntryRequest &request);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdSave_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool loadStored(qint64 voucherId) override;
    void clearEntry() override;
    void refreshDayList() override;
    QString dayShift() const override;

private:
    using Item = ItemChoice;

    void buildForm();
    QLayout *bottomRow();
    void connectBoxes();
    void Form_Load();
    void SaveEntry();
    void afterSave(qint64 voucherId);
    void printAfterSave(qint64 voucherId);
    void FillItemList();
    void cboShift_LostFocus();
    void txtPartyCode_Enter();
    void cboItemName_Enter();
    void ComputeAmount();
    void txtSubtotal_KeyUp();
    bool holdsEntry() const;
    Item chosenItem() const;
    ItemEntry gatherEntry() const;

    const ItemKind m_kind;
    const ItemProfile &m_profile;
    // The item of a stored entry that is no longer among the items: kept
    // for the entry until another item is chosen.
    Item m_storedItem;

    QComboBox *cboShift = nullptr;
    QComboBox *cboItemName = nullptr;
    QAbstractItemView *m_itemView = nullptr; // the item box's list
    QLineEdit *txtQty = nullptr;
    QLineEdit *txtPrice = nullptr;
    QLineEdit *txtSubtotal = nullptr;
    QTreeView *LV1 = nullptr;
    QLineEdit *txtTotalQty = nullptr;
    QLineEdit *txtTotalAmount = nullptr;
};

// The screens of the kinds, one type each.
using frmSale1 = ui::Profiled<ItemEntryForm, ItemKind::Sale>;
using frmPurchase = ui::Profiled<ItemEntryForm, ItemKind::Purchase>;

} // namespace stock
