#pragma once

#include "companycreation.h"

#include "ui/screen.h"

namespace data {
class CompanyRecord;
class Session;
} // namespace data

// The company details form. Creation mode (from loading on) makes a new
// company; ModifyFields turns it into the edit mode of the open company.
class frmCreateCompany : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmCreateCompany(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

    // Loads the open company's row and financial year and switches to the
    // edit mode. Throws platform::DbError.
    void ModifyFields();
    // The boxes' details as the company row and financial year take them.
    company::CompanyDetails details() const;

private slots:
    void cmdAdd_Click();
    void cmdClose_Click();
    void dtpStartDate_Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void createBoxes();
    void showCompanyRow(const data::CompanyRecord &row);
    void showStoredYear();
    QFormLayout *companyForm();
    QLineEdit *addLine(const QString &objectName, int maxLength = 0);
    void Form_Load();
    void ClearTextBoxes();
    void CreateCompany();
    void SaveCompanyInfo();
    void onEnter(QObject *box);
    void ShowToolTip(QLineEdit *box, const QString &tip);
    bool editMode() const;

    QList<QLineEdit *> m_lines;
    QLineEdit *txtCompanyName, *txtAddress, *txtAddress2, *txtCity, *txtPinCode, *txtSubName,
        *txtMobile, *txtPhone, *txtEmail, *txtWebsite, *txtTechnicianName, *txtGSTNo, *txtITPAN,
        *txtInstalledBy, *txtInstalledByMobile, *txtUserName, *txtPassword, *txtPath, *txtCompanyID,
        *txtUserID, *txtArea, *txtDealsIn;
    QComboBox *cboCountry, *cboState, *cboDistt;
    QDateEdit *dtpStartDate, *dtpEndDate;
    QLabel *lblHeader, *lblDataPath, *lblToolTip;
    QFrame *fraSuperUser, *fraToolTip;
    QPushButton *cmdAdd, *cmdClose;

    data::Session &m_session;
};
