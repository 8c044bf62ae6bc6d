#pragma once

#include "ui/screen.h"

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

// The data folder settings: the data folder, the automatic backup folder and
// its switch, kept in the Path row of the company register file.
class frmChangeDatabasePath : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmChangeDatabasePath(QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdChange_Click();
    void cmdChange1_Click();
    void cmdSave_Click();
    void cmdClose_Click();

private:
    void buildForm();
    void Form_Load();
    void selectNewPath(QLineEdit *box);
    void folderKey(QLineEdit *box, int key);
    void checkFolder(QLineEdit *box);
    void setEditable(QLineEdit *box, bool editable);
    template <class F> void trapped(F &&handler);

    QLineEdit *txtPath = nullptr;
    QLineEdit *txtBackupPath = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdChange1 = nullptr;
    QCheckBox *chkAutoBackup = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;
};
