#pragma once

#include "addressbook.h"

#include "ui/bookscreen.h"

#include <functional>

namespace data {
class Session;
}
namespace ui {
class BulkSmsPanel;
} // namespace ui

// The address book: every farmer, searched by code, name and mobile, shown a
// page at a time (or all at once), with check boxes for the bulk delete, the
// print and the bulk SMS, and the way to open or create a farmer.
class frmAddressBook : public ui::BookScreen
{
    Q_OBJECT

public:
    explicit frmAddressBook(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;
    QSize sizeHint() const override;

    // Fills the SMS placeholders of a text for one farmer (the farmer
    // placeholders unless a test puts in its own).
    void setExpandSms(std::function<QString(const QString &, qint64)> expand);

    // Runs the search of the three boxes and fills the list by the display
    // mode (a page, or every row). Errors reach the caller.
    void SearchFarmers();

private slots:
    void cmdNew_Click();
    void cmdClose_Click();
    void cmdExport_Click();
    void cmdImport_Click();
    void cmdSelectExcelFile_Click();
    void cmdImportData_Click();
    void cmdBack_Click();
    void cmdSMS_Click();

private:
    void buildForm();
    QLayout *buttonRow();
    void bindSource();
    QWidget *buildImportPanel();
    void Form_Load();
    masters::FarmerFilter filter() const;
    QList<masters::AddressRow> listedRows(bool tickedOnly) const;
    bool mayDelete() const;
    void openFarmer(qint64 accountId);
    void print();
    QString deleteTicked();

    QLineEdit *txtSearch = nullptr;  // code
    QLineEdit *txtSearch1 = nullptr; // farmer name
    QLineEdit *txtSearch2 = nullptr; // mobile
    QCheckBox *chkEnableFastSearch = nullptr;
    ui::BulkSmsPanel *fraSMS = nullptr;
    QPushButton *cmdImport = nullptr;
    QWidget *fraImport = nullptr;
    QLineEdit *txtChallanDBPath = nullptr;
    QLineEdit *txtTotalRecords = nullptr;

    data::Session &m_session;
};
