#pragma once

#include "companychooser.h"

// Restores a company's data file from a backup the clerk chooses, after
// asking, naming the company. The company is the one the program last
// opened, created or carried into a new year, unless the company list hands
// another, or one picked from the register.
class frmRestore : public settings::CompanyFileScreen
{
    Q_OBJECT

public:
    explicit frmRestore(data::Session &session, QWidget *parent = nullptr);

private slots:
    void cmdBrowse_Click();
    void cmdRestore_Click();
    void cmdExit_Click();

private:
    void buildLayout();
    void Form_Load();

    QLabel *Label1_1 = nullptr; // the chosen backup file
};
