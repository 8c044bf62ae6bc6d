#pragma once

#include "passbookmodel.h"

#include "ui/layouting.h"
#include "ui/periodscreen.h"

#include <optional>

namespace ui {
class FarmerCodeBox;
}

// The farmer pass book: one farmer's milk bought and sold (day by day, or
// entry by entry with Show Details), the totals strip, and from there the
// pass book page and the daily slip. The lists, the strip and the prints
// all come from the pass book of the last query, which a change of farmer
// or a refused query drops, so nothing on the screen or on paper mixes two
// farmers or two periods.
class frmFarmerPassBook : public ui::PeriodScreen
{
    Q_OBJECT

public:
    explicit frmFarmerPassBook(data::Session &session, QWidget *parent = nullptr);

    void cmdOK_Click() override;

    bool previewKey(QWidget *target, QKeyEvent *event) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public:
    // The pass book of the last successful query; none before one, or
    // after a change of farmer or a refused query.
    const std::optional<passbook::PassBook> &passBook() const { return m_book; }

private slots:
    void cmdPrintSlip_Click();
    void LV1_DblClick();

private:
    void cmdPrint_Click() override;
    void buildForm();
    ui::Row makeTopRow();
    void makeFarmerLabels();
    ui::Grid makeTotalsStrip();
    void makeSearchList();
    void connectCodeBox();
    void Form_Load();
    // The choice of Direct Print is kept, then the screen closes.
    void cmdClose_Click() override;
    void placeSearchList();
    void clearStatement();
    void showFarmer(qint64 accountId);
    void setFarmerLabels(const passbook::Farmer &farmer);
    void showPassBook(const passbook::PassBook &book);
    void showPanel(const passbook::Panel &panel);
    passbook::PassBook readWithProgress(const passbook::Farmer &farmer, const QDate &from,
                                        const QDate &to, bool detailed);

    std::optional<passbook::PassBook> m_book;

    QLineEdit *txtPartyCode = nullptr;
    QCheckBox *chkDetailed = nullptr, *chkDirectPrint = nullptr;
    QLabel *lblFarmerName = nullptr, *lblPrintName = nullptr, *lblMobile = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTreeWidget *LV1 = nullptr, *LV3 = nullptr;
    QFrame *fraLV = nullptr;
    QTreeWidget *lvwTemp = nullptr;
    ui::FarmerCodeBox *m_codeBox = nullptr;
    // The totals strip, in the order of passbook::Panel's shown values.
    QLineEdit *txtAverageRate = nullptr, *txtTotal3 = nullptr, *txtTotal4 = nullptr,
              *txtTotalReceipt = nullptr, *txtTotal6 = nullptr, *txtTotal5 = nullptr,
              *txtTotal1 = nullptr, *txtTotal2 = nullptr, *txtTotal11 = nullptr,
              *txtTotal12 = nullptr;
};
