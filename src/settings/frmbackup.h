#pragma once

#include "companychooser.h"

// Backs up a company's data file into a compressed file in a folder the
// clerk picks. The company is the one the program last opened, created or
// carried into a new year, unless the company list hands another.
class frmBackup : public settings::CompanyFileScreen
{
    Q_OBJECT

public:
    explicit frmBackup(data::Session &session, QWidget *parent = nullptr);

private slots:
    void cmdBrowse_Click();
    void cmdCreateBackup_Click();
    void Command1_Click();

private:
    void buildLayout();
    void Form_Load();

    QLineEdit *txtPath = nullptr;
};
