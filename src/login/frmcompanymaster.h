#pragma once

#include "data/companyscan.h"

#include "ui/screen.h"

namespace data {
class Session;
}

// The company list: the home screen while no company is open. It lists every
// company data file below the data folder and leads on to opening one,
// creating one, backing up and restoring, the data folder and the year
// change.
class frmCompanyMaster : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmCompanyMaster(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

    // The list positions its handlers read rows by.
    enum Column
    {
        Company,
        CompanyId,
        Path,
        FyFrom,
        DbType,
        Catalyst,
        FolderName
    };

public slots:
    // Runs each time the screen becomes the active child window.
    void Form_Activate();
    void ListFolders(const QString &strFolder);
    void LV1_DblClick();

private slots:
    void LV1_Click();
    void cmdChangeSession_Click();
    void cmdSetDatabasePath_Click();
    void cmdCreateCompany_Click();
    void cmdBackup_Click();
    void cmdRestore_Click();
    void cmdClose_Click();
    void lblYoutube_Click();
    void lblYoutube1_Click();

private:
    void buildForm();
    void connectList();
    QLayout *commandTiles();
    QLabel *videoLink(const char *name, const QString &text, void (frmCompanyMaster::*open)());
    void Form_Load();
    bool findAndScan();
    bool listFolderOfBox();
    void chooseDataFolder();
    void refreshSelected();
    void setPathBoxEditable(bool editable);
    bool openCompany(QTreeWidgetItem *row);
    // Opens a screen that works on a chosen company for the selected row.
    void openForSelectedCompany(const char *screen);

    QTreeWidget *LV1 = nullptr;
    QLineEdit *txtDefaultPath = nullptr;
    QLineEdit *txtSearch = nullptr;
    bool m_listing = false;

    data::Session &m_session;
};
