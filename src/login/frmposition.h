#pragma once

#include "positionstore.h"

#include "ui/screen.h"

namespace data {
class Session;
}

// The positions and rights screen: lists the positions, adds, shows, updates
// and deletes them, with a grid of nine modules by five rights. It checks no
// right itself; who reaches it is decided by the main window and the users
// screen.
class frmPosition : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmPosition(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void LV1_DblClick();
    void txtSearch_Change();
    void txtPositionName_LostFocus();

private:
    void buildForm();
    void positionFrame();
    QGroupBox *searchFrame();
    void Form_Load();
    void ClearTextBoxes();
    void BuildRightsGrid();
    void fitGridRows();
    void FillPositionList(const QList<positions::Position> &list);
    void LoadPosition(const positions::Position &position);
    positions::Rights gridRights() const;
    void showAll();
    void toIdle();
    void setFramesEnabled(bool enabled);
    bool adding() const;
    bool nameGiven();

    QLineEdit *txtPositionName = nullptr;
    QLineEdit *txtPositionID = nullptr;
    QLineEdit *txtSearch = nullptr;
    QTableWidget *Grid = nullptr;
    QTreeWidget *LV1 = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdClose = nullptr;
    QGroupBox *fraPosition = nullptr;
    QGroupBox *fraRights = nullptr;

    data::Session &m_session;
};
