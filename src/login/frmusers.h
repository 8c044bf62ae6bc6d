#pragma once

#include "ui/screen.h"

namespace data {
class Session;
}

// The users screen: adds a user, finds one by name to change or delete it,
// and lets a super user open the positions screen.
class frmUsers : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmUsers(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdPosition_Click();

private:
    void buildForm();
    void Form_Load();
    void ClearTextBoxes();
    void FillPositions();
    void LoadUser(qint64 id, const QString &name, const QString &position);
    void startAdding();
    void saveNew();
    void search();
    void saveUpdate();
    void toStart();
    bool requiredFilled();
    bool isSuperUser() const;

    QLineEdit *txtUserName = nullptr;
    QComboBox *cboPosition = nullptr;
    QPushButton *cmdPosition = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDelete = nullptr;
    QGroupBox *fraUser = nullptr;

    bool m_adding = false;
    qint64 m_userId = 0;
    QString m_foundName;

    data::Session &m_session;
};
