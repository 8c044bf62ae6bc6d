#pragma once

#include "billbook.h"

#include "ui/forms.h"
#include "ui/screen.h"

namespace data {
class Session;
}
namespace ui {
class PagedList;
}

class QCheckBox;
class QLabel;
class QLineEdit;

// The bill book: the stored farmer bills of a period, searched by farmer
// code, name and bill number while the clerk types, a page of 20 at a time
// (or all at once) with the totals of the rows shown; a bill opens in the
// bill viewer, and the rows shown print as report 617.
class frmFarmerBillRegister : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmFarmerBillRegister(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;
    QSize sizeHint() const override;

public slots:
    // Runs the search and fills the list: page 1 with paging on, else every
    // row. Errors show the screen's box.
    void cmdOK_Click();

protected:
private slots:
    void LV1_DblClick(qint64 voucherId);
    void cmdPrint_Click();

private:
    void buildForm();
    void Form_Activate();
    void ShowTotals();
    billing::BillBookFilter filter() const;

    QLabel *lblPurchaseBook = nullptr;
    QLineEdit *txtSearch = nullptr;
    QLineEdit *txtSearch1 = nullptr;
    QLineEdit *txtSearch2 = nullptr;
    QCheckBox *chkEnableFastSearch = nullptr;
    ui::PeriodPickers m_period;
    ui::PagedList *m_list = nullptr;
    QLineEdit *txtQty = nullptr;
    QLineEdit *txtFatKg = nullptr;
    QLineEdit *txtBalance = nullptr;

    data::Session &m_session;
    // The filter of the last query: its period heads the print.
    billing::BillBookFilter m_listed;
    // The raw figures of the rows now in the list, for the totals.
    QList<billing::BillBookRow> m_shown;
};
