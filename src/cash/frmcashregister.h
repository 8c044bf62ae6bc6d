#pragma once

#include "cashkinds.h"
#include "registerbook.h"

#include "data/session.h"
#include "ui/bookscreen.h"
#include "ui/profiled.h"

// The payment book and the receipt book: the payments (or receipts) of a
// period, searched by farmer code and name while the clerk types, a page of
// 20 at a time (or all at once) with the total of the rows shown; an entry
// opens in its entry screen, ticked entries are deleted in bulk, and the
// rows shown print as report 609. The books differ only in their profile,
// each kind's own (cashkinds.h).
class frmCashRegister : public ui::BookScreen
{
    Q_OBJECT

public:
    // The book of the kind.
    frmCashRegister(data::Session &session, cash::Kind kind, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void takeSearch() override;

private:
    void buildForm();
    void setBookSource();
    void Form_Load();
    void ShowTotal();
    void print();

    data::Session &m_session;
    const cash::RegisterProfile &m_profile;
    QLineEdit *txtSearch1 = nullptr; // the code
    QLineEdit *txtSearch = nullptr;  // the name
    QLineEdit *txtBalance = nullptr;
    // The filter of the last query: its period heads the print.
    cash::RegisterFilter m_listed;
};

using frmPaymentRegister = ui::Profiled<frmCashRegister, cash::Kind::Payment>;
using frmReceiptRegister = ui::Profiled<frmCashRegister, cash::Kind::Receipt>;
