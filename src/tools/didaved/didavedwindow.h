#pragma once

#include <QWidget>

class QLayout;
class QLineEdit;
class QTreeWidget;

namespace didaved {

// The one window of the refresh tool: the company data files found below a
// data folder, and the rebuild of the chosen one in place.
class DidavedWindow : public QWidget
{
    Q_OBJECT

public:
    // programFolder: where the tool stands, the data folder it starts in.
    explicit DidavedWindow(const QString &programFolder, QWidget *parent = nullptr);

    // Adds the rows of every company data file at or below folder.
    void ListFolders(const QString &strFolder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void makeFileList();
    QLayout *pathHeading();
    void Form_Load(const QString &programFolder);
    void LV1_Click();
    void LV1_KeyDown(int key);
    void txtDefaultPath_KeyDown(int key);
    void chooseFolder();
    // Lists a folder the operator gave; false (and the box) when it is none.
    bool listGivenFolder(const QString &folder);
    void unlockPath();
    void lockPath();
    void refreshChosenFile();

    QLineEdit *txtDefaultPath = nullptr;
    QTreeWidget *LV1 = nullptr;
    QLineEdit *txtSearch = nullptr;
};

} // namespace didaved
