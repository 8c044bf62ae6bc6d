#pragma once

#include "ui/screen.h"

namespace data {
class Session;
}
namespace settings {
class CompanyChooser;
}
class QLabel;

// Restores a company's data file from a backup the clerk chooses, after
// asking, naming the company. The company is the one the program last
// opened, created or carried into a new year, or one picked from the
// register.
class frmRestore : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmRestore(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdBrowse_Click();
    void cmdRestore_Click();
    void cmdSelectCompany_Click();
    void cmdExit_Click();

private:
    void buildLayout();
    void Form_Load();

    data::Session &m_session;
    settings::CompanyChooser *m_chooser = nullptr;
    QLabel *Label1_1 = nullptr; // the chosen backup file
};
