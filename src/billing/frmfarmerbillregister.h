#pragma once

#include "billbook.h"

#include "ui/bookscreen.h"
#include "ui/forms.h"

namespace data {
class Session;
}

// The bill book: the stored farmer bills of a period, searched by farmer
// code, name and bill number while the clerk types, a page of 20 at a time
// (or all at once) with the totals of the rows shown; a bill opens in the
// bill viewer, and the rows shown print as report 617.
class frmFarmerBillRegister : public ui::BookScreen
{
    Q_OBJECT

public:
    explicit frmFarmerBillRegister(data::Session &session, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void takeSearch() override;

private:
    void buildForm();
    void Form_Load();
    QGridLayout *makeSearchBar(const ui::PeriodPickers &period);
    ui::BookSource bookSource();
    void ShowTotals();
    void print();

    QLineEdit *txtSearch = nullptr;
    QLineEdit *txtSearch1 = nullptr;
    QLineEdit *txtSearch2 = nullptr;
    QLineEdit *txtQty = nullptr;
    QLineEdit *txtFatKg = nullptr;
    QLineEdit *txtBalance = nullptr;

    data::Session &m_session;
    // The filter of the last query: its period heads the print.
    billing::BillBookFilter m_listed;
    // The raw figures of the rows now in the list, for the totals.
    QList<billing::BillHeader> m_shown;
};
