#pragma once

#include "farmers.h"
#include "ui/entryscreen.h"

namespace data {
class Session;
}

// The farmer entry screen: one farmer created, shown, changed or deleted.
// "&Save" on cmdSave means a new farmer, "&Update" a stored one that was
// fully loaded. The checks and writes are the farmer service's (farmers.h);
// the screen gathers the boxes and shows the outcome.
class frmAccounts : public ui::EntryScreen
{
    Q_OBJECT

public:
    explicit frmAccounts(data::Session &session, QWidget *parent = nullptr);

    // Shows the stored farmer for update, when the View right allows. A
    // farmer that cannot be read leaves the screen a new entry.
    void ModifyFields(qint64 accountId) { showStoredEntry(accountId); }

    bool previewKey(QWidget *target, QKeyEvent *event) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool loadStored(qint64 accountId) override;
    bool allows(const char *right) const override;
    std::optional<Question> deleteQuestion() override;
    bool deleteStored(qint64 accountId) override;
    void entryDeleted() override;
    void nothingToDelete() override;

private slots:
    void cmdSave_Click();
    void cmdClose_Click();
    void lblSelectPhoto_Click();

private:
    void buildLayout();
    void createBoxes();
    void createRegionalLabels();
    QComboBox *genderBox();
    QGroupBox *addressFrame();
    QWidget *hiddenFrame();
    QLayout *buttonRow();
    QLineEdit *addBox(const char *name);
    void Form_Load();
    void setNewMode();
    void ClearFields();
    void ShowPhoto(const QString &path);
    // The boxes that show a text of the farmer, with the text they show.
    QList<std::pair<QLineEdit *, QString masters::FarmerEntry::*>> textBoxes() const;
    void showEntry(const masters::FarmerEntry &entry);
    masters::FarmerEntry gather() const;
    bool txtPartyCode_Enter();
    void txtAccountName_Enter();
    void SendWelcomeSms(qint64 accountId, QString &status);
    void refuseDelete() const;

    data::Session &m_session;
    QList<QLineEdit *> m_boxes; // every text box, the hidden ones included

    QLineEdit *txtPartyCode = nullptr;
    QLineEdit *txtAccountName = nullptr;
    QLineEdit *txtPrintName = nullptr;
    QLineEdit *txtOPBal = nullptr;
    QLineEdit *txtMobile = nullptr;
    QLineEdit *txtBM = nullptr;
    QComboBox *cboPerBM = nullptr;
    QLineEdit *txtBMCLR = nullptr;
    QLineEdit *txtCM = nullptr;
    QComboBox *cboPerCM = nullptr;
    QLineEdit *txtCMCLR = nullptr;
    QLineEdit *txtAddress = nullptr;
    QLineEdit *txtCity = nullptr;
    QLineEdit *txtAge = nullptr;
    QComboBox *cboGender = nullptr;
    QLineEdit *txtCaste = nullptr;
    QLineEdit *txtBankName = nullptr;
    QLineEdit *txtAccountNo = nullptr;
    QLineEdit *txtIFSCCode = nullptr;
    QLineEdit *txtMICRCode = nullptr;
    QLineEdit *txtIDCardNo = nullptr;
    QLineEdit *txtPhoto = nullptr;

    QLabel *lblFarmerEntry = nullptr;
    QLabel *lblCode = nullptr;
    QLabel *lblFarmerName = nullptr;
    QLabel *lblNameIn = nullptr;
    QLabel *lblOldBalance = nullptr;
    QLabel *lblMobile = nullptr;
    QLabel *imgPhoto = nullptr;

    QPushButton *cmdSave = nullptr;
    QPushButton *cmdDelete = nullptr;
};
