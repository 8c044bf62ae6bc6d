#pragma once

#include "registerbook.h"

#include "data/session.h"
#include "ui/bookscreen.h"

class QLineEdit;

// The payment book and the receipt book: the payments (or receipts) of a
// period, searched by farmer code and name while the clerk types, a page of
// 20 at a time (or all at once) with the total of the rows shown; an entry
// opens in its entry screen, ticked entries are deleted in bulk, and the
// rows shown print as report 609. The two books differ only in their
// profile.
class frmCashRegister : public ui::BookScreen
{
    Q_OBJECT

public:
    frmCashRegister(data::Session &session, const cash::RegisterProfile &profile,
                    QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void takeSearch() override;

private:
    void buildForm();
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

class frmPaymentRegister : public frmCashRegister
{
    Q_OBJECT

public:
    explicit frmPaymentRegister(data::Session &session, QWidget *parent = nullptr)
        : frmCashRegister(session, cash::PaymentBook, parent)
    {
    }
};

class frmReceiptRegister : public frmCashRegister
{
    Q_OBJECT

public:
    explicit frmReceiptRegister(data::Session &session, QWidget *parent = nullptr)
        : frmCashRegister(session, cash::ReceiptBook, parent)
    {
    }
};
