#pragma once

#include "backuprestore.h"

#include "ui/screen.h"

namespace data {
class Session;
}
namespace settings {
class CompanyChooser;
}
class QLineEdit;

// Backs up a company's data file into a compressed file in a folder the
// clerk picks. The company is the one the program last opened, created or
// carried into a new year, unless the company list hands another.
class frmBackup : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmBackup(data::Session &session, QWidget *parent = nullptr);

    // The company to back up, as the company list's row names it.
    void setCompany(const QString &folder, const QString &name);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdBrowse_Click();
    void cmdCreateBackup_Click();
    void cmdSelectCompany_Click();
    void Command1_Click();

private:
    void buildLayout();
    void Form_Load();

    data::Session &m_session;
    settings::CompanyChooser *m_chooser = nullptr;
    QLineEdit *txtPath = nullptr;
};
