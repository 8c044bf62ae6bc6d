#pragma once

#include "ui/screen.h"

// The data folder settings: the data folder, the automatic backup folder and
// its switch, kept in the Path row of the company register file.
class frmChangeDatabasePath : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmChangeDatabasePath(QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdSave_Click();

private:
    void buildForm();
    QGroupBox *backupFrame();
    void Form_Load();
    void selectNewPath(QLineEdit *box);
    void folderKey(QLineEdit *box, int key);
    void checkFolder(QLineEdit *box);
    void setEditable(QLineEdit *box, bool editable);

    QLineEdit *txtPath = nullptr;
    QLineEdit *txtBackupPath = nullptr;
    QCheckBox *chkAutoBackup = nullptr;
};
