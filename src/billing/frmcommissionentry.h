#pragma once

#include "commission.h"

#include "ui/entryscreen.h"
#include "ui/forms.h"

namespace data {
class Session;
}

// The commission entry: the farmers who sold milk in a period, with their
// litres and the commission per litre on them; the ticked ones are charged
// by one commission voucher, which can be opened again, changed or deleted.
// The button cmdNew carries the mode: "&New" (nothing in hand), "&Save" (a
// new entry), "&Update" (a stored voucher in hand, also right after it was
// saved, so that a second click never charges the farmers twice).
class frmCommissionEntry : public ui::EntryScreen
{
    Q_OBJECT

public:
    explicit frmCommissionEntry(data::Session &session, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Loads the stored commission voucher for change; an id that holds
    // none leaves the screen as it is.
    void ModifyFields(qint64 voucherId) { showStoredEntry(voucherId); }

private slots:
    void cmdNew_Click();
    void chkSelectAll_Click();
    void LV1_ItemCheck(QTreeWidgetItem *item, int column);

protected:
    bool loadStored(qint64 voucherId) override;
    std::optional<Question> deleteQuestion() override;
    bool deleteStored(qint64 voucherId) override;
    void entryDeleted() override;
    void modeChanged(Mode mode) override;

private:
    void buildForm();
    void makeInformation();
    void Form_Load();
    void SaveEntry();
    void FillFarmerList();
    void showLines(const QList<billing::CommissionLine> &lines);
    QList<billing::CommissionLine> listedLines() const;
    void SelectAll();
    void ShowTotals();

    QFrame *fraInformation = nullptr;
    QDateEdit *dtpDate = nullptr;
    ui::PeriodPickers m_period;
    QCheckBox *chkSelectAll = nullptr;
    QTreeWidget *LV1 = nullptr;
    QLineEdit *txtTotalDr = nullptr;
    QLineEdit *txtTotalCr = nullptr;
    QPushButton *cmdDelete = nullptr;

    data::Session &m_session;
    QList<billing::CommissionLine> m_lines; // the lines the list shows
    bool m_filling = false; // rows are being put in: their checks are not the user's
};
