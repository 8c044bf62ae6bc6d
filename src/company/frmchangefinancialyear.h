#pragma once

#include "ui/screen.h"

namespace data {
class Session;
}
namespace screens {
struct YearChangeRequest;
}

// Closes a company's financial year: the company list hands the company and
// the next year's dates, the clerk checks them and presses one button.
// Without a company handed in the button stays disabled.
class frmChangeFinancialYear : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmChangeFinancialYear(data::Session &session, QWidget *parent = nullptr);

    // Fills the screen from the company list's row.
    void fill(const screens::YearChangeRequest &request);

private slots:
    void cmdCreateCompany_Click();
    void cmdClose_Click();
    void dtpStartDate_Change();

private:
    void buildLayout();
    void Form_Load();

    data::Session &m_session;
    QLineEdit *txtCompanyName = nullptr;
    QLineEdit *txtFY = nullptr;
    QLineEdit *txtCompany = nullptr;
    QLineEdit *txtCompanyID = nullptr;
    QDateEdit *dtpStartDate = nullptr;
    QDateEdit *dtpEndDate = nullptr;
    QPushButton *cmdCreateCompany = nullptr;
};
