#pragma once

#include "ui/screen.h"

namespace data {
class Session;
}

// The numbering screen: shows the numbering mode of each entry type and
// changes it, renumbering the stored entries of the type when asked.
class frmVoucherNumbering : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmVoucherNumbering(data::Session &session, QWidget *parent = nullptr);

    static QString TransactionTypeOf(const QString &listEntry);

private slots:
    void Form_Load();
    void lstVoucherType_Click(QListWidgetItem *item);
    void cmdChange_Click();
    void cmdOK_Click();
    void cmdClose_Click();

private:
    void buildControls();
    void ClearTextBoxes();
    // The question before a renumbering; true on Yes.
    bool askRenumber(const QString &present, const QString &desired) const;
    QLineEdit *txtVoucherNumbering = nullptr;
    QComboBox *cboVoucherNumbering = nullptr;
    QPushButton *cmdOK = nullptr;
    QString m_chosenType; // the list entry last clicked; empty until then

    data::Session &m_session;
};
