#pragma once

#include "ui/screen.h"

// The SMS log: the messages sent through the SMS gateway in a range of days,
// and those that failed with why, filtered by number, text and the result
// (the gateway's answer or the failure), the newest first. It only reads.
class frmSMSLog : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmSMSLog(QWidget *parent = nullptr);

private slots:
    void cmdOK_Click();

private:
    void buildForm();
    void Form_Load();
    void LoadLog();
    void PrepareGrid();

    QDateEdit *dtpFromDate = nullptr;
    QDateEdit *dtpToDate = nullptr;
    QLineEdit *txtSearch = nullptr;
    QLineEdit *txtSearch1 = nullptr;
    QLineEdit *txtSearch2 = nullptr;
    QTableWidget *Grid = nullptr;
};
