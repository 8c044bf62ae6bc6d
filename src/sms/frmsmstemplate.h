#pragma once

#include "ui/screen.h"

namespace data {
class Session;
}

// The SMS template screen: the message templates of every screen that
// sends SMS, with their enabled and default flags, and the three parts of
// the SMS gateway request. It also opens the SMS log.
class frmSMSTemplate : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmSMSTemplate(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void LV1_DblClick();
    void LV1_ItemCheck(QTreeWidgetItem *item);
    void LV2_DblClick();
    void txtMessage_Change();
    void cmdOK_Click();
    void cmdSaveNew_Click();
    void cmdDelete_Click();
    void cmdCloseMessage_Click();
    void cmdClose_Click();
    void cmdSMSAPI_Click();
    void cmdCloseAPI_Click();
    void lblhelp_Click();
    void cmdCloseHelp_Click();
    void cmdOK1_Click();
    void cmdSMSLog_Click();

private:
    void buildForm();
    QGroupBox *buildEditor();
    QGroupBox *buildGateway();
    QGroupBox *buildHelp();
    void Form_Load();
    void LoadTemplateList();
    void AddTemplateRows(const QString &key);
    void LoadFieldList();
    void ClearTextBoxes();
    void LoadGatewayParts();
    void SaveGatewayParts();
    void saveTemplate(qint64 id);
    qint64 messageId() const;
    // Runs a handler; a failure shows its description alone.

    QTreeWidget *LV1 = nullptr;
    QPushButton *cmdSMSAPI = nullptr;

    QGroupBox *fraMessage = nullptr;
    QLabel *lblMessageType = nullptr;
    QPlainTextEdit *txtMessage = nullptr;
    QListWidget *LV2 = nullptr;
    QCheckBox *chkSetDefault = nullptr;
    QLabel *lblLength = nullptr;
    QLabel *lblSMS = nullptr;
    QPushButton *cmdSaveNew = nullptr;
    QPushButton *cmdDelete = nullptr;
    QLineEdit *txtMessageID = nullptr;
    QLineEdit *txtMessageType = nullptr;

    QGroupBox *fraSMSAPI = nullptr;
    QLineEdit *txtPart1 = nullptr;
    QLineEdit *txtPart2 = nullptr;
    QLineEdit *txtPart3 = nullptr;
    QPushButton *lblhelp = nullptr;

    QGroupBox *fraHelp = nullptr;
    QToolButton *cmdCloseHelp = nullptr;

    bool m_filling = false; // the list is being filled: its boxes write nothing

    data::Session &m_session;
};
