#pragma once

#include "ui/screen.h"

namespace data {
class Session;
}

// The login: checks a user of the open company, records the login, writes
// the main window's caption and switches it to the state with a company
// open. Its loading makes the day's automatic copies of the company file.
// Loading errors reach whoever shows the screen.
class frmLogin : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmLogin(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdLogin_Click();
    void cmdCancel_Click();

private:
    void buildForm();
    void Form_Load();
    void signIn();

    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLabel *lblH1 = nullptr;
    QLabel *lblH2 = nullptr;

    data::Session &m_session;
};
