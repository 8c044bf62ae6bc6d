#pragma once

#include "salebook.h"

#include "data/session.h"
#include "platform/core/numbers.h"
#include "ui/bookscreen.h"
#include "ui/profiled.h"

// The sale book and the purchase book: the item lines of a period, narrowed
// by shift, farmer code, name and item while the clerk types, a page of 20
// at a time (or all at once) with the quantity and amount of the rows shown;
// an entry opens in its entry screen, ticked entries are deleted in bulk,
// and the rows shown print through design 617 (or the sale book's own
// design file) in a window titled after the book. The two books differ only
// in their profile.
class frmBookRegister : public ui::BookScreen
{
    Q_OBJECT

public:
    frmBookRegister(data::Session &session, const stock::BookProfile *profile,
                    QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void takeSearch() override;

private:
    void buildForm();
    void setBookSource();
    void Form_Load();
    bool mayDelete() const;
    void ShowTotals();
    void print();

    data::Session &m_session;
    const stock::BookProfile &m_profile;
    QComboBox *cboShift = nullptr;
    QLineEdit *txtSearch = nullptr;  // the code
    QLineEdit *txtSearch1 = nullptr; // the name
    QLineEdit *txtSearch2 = nullptr; // the item
    QLineEdit *txtQty = nullptr;
    QLineEdit *txtBalance = nullptr;
    // The filter of the last query: its period heads the print.
    stock::BookFilter m_listed;
    // The quantities and amounts of the rows now in the list, for the totals.
    double m_shownQty = 0;
    numbers::ExactSum m_shownAmount;
};

using frmSaleRegister = ui::Profiled<frmBookRegister, &stock::SaleBook>;
using frmPurchaseRegister = ui::Profiled<frmBookRegister, &stock::PurchaseBook>;
