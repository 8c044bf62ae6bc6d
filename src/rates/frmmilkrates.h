#pragma once

#include "ratechart.h"

#include "ui/screen.h"

namespace data {
class Session;
}

// The rate chart screen: the chart of one milk type as an editable grid,
// FAT down the first column, SNF (or CLR) across, the rate per litre in each
// cell. Save replaces the milk type's chart with the grid; the import panel
// fills the cells from a workbook laid out as the grid. The axes, the reading
// and the writing are the chart service's (ratechart.h).
class frmMilkRates : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmMilkRates(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cboMilkType_Click();
    void cmdSave_Click();
    void cmdExcel_Click();
    void cmdSelectExcelFile_Click();
    void cmdImportData_Click();
    void cmdBack_Click();

private:
    void buildLayout();
    QWidget *importPanel();
    void placeImportPanel();
    void Form_Load();
    void ApplyLanguageCaptions();
    void FillGrid();
    void showChart(const rates::ChartGrid &chart);
    void showCells(const rates::ChartGrid &chart);
    bool importWorkbook(const QString &path, rates::ChartGrid &chart);
    rates::ChartGrid gather() const;
    QString milkType() const;
    bool Grid_KeyDown(QKeyEvent *event);
    void commitEdit();

    data::Session &m_session;
    // False when the axis settings could not give a chart: nothing is shown,
    // and Save must not replace the stored chart with an empty one.
    bool m_chartShown = false;

    QLabel *lblRateList = nullptr;
    QComboBox *cboMilkType = nullptr;
    QWidget *gridArea = nullptr;
    QTableWidget *Grid = nullptr;
    QFrame *fraImport = nullptr;
    QLineEdit *txtChallanDBPath = nullptr;
    QPushButton *cmdSelectExcelFile = nullptr;
    QPushButton *cmdImportData = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};
