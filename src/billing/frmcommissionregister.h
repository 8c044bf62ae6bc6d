#pragma once

#include "commissionbook.h"

#include "ui/bookscreen.h"
#include "ui/forms.h"

namespace data {
class Session;
}

// The commission book: the commission lines dated in a period, filtered by
// farmer code as it is typed and by name and mobile at the next query, with
// the totals; a line opens its commission voucher, and the listed lines
// print as report 620. It queries anew whenever it becomes the active
// window, so a changed or deleted voucher shows as stored.
class frmCommissionRegister : public ui::BookScreen
{
    Q_OBJECT

public:
    explicit frmCommissionRegister(data::Session &session, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Runs the query of the period and the filters and refills the list and
    // the totals. Errors reach the caller.
    void FillList();

protected:
    void search() override;

private slots:
    void Form_Activate();

private:
    void buildForm();
    QLayout *makeFiltersAndTotals();
    ui::BookSource bookSource();
    void Form_Load();
    void print();

    QLineEdit *txtSearch = nullptr;  // code
    QLineEdit *txtSearch1 = nullptr; // farmer name
    QLineEdit *txtSearch2 = nullptr; // mobile
    QLineEdit *txtQty = nullptr;
    QLineEdit *txtSubtotal = nullptr;

    data::Session &m_session;
    bool m_loaded = false;
    // What the list shows, and the period it was queried for: the print
    // states the period of the rows it prints.
    QList<billing::CommissionBookRow> m_rows;
    QDate m_listedFrom, m_listedTo;
};
