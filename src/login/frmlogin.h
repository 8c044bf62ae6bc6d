#pragma once

#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The login: checks a user of the open company, records the login, writes
// the main window's caption and switches it to the state with a company
// open. Its loading makes the day's automatic copies of the company file.
// Loading errors reach whoever shows the screen.
class frmLogin : public QWidget
{
    Q_OBJECT

public:
    explicit frmLogin(QWidget *parent = nullptr);

private slots:
    void cmdLogin_Click();
    void cmdCancel_Click();

private:
    void buildForm();
    void Form_Load();
    void signIn();
    bool previewKey(QWidget *target, QKeyEvent *event);

    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdLogin = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblH1 = nullptr;
    QLabel *lblH2 = nullptr;
};
