#pragma once

#include "daylist.h"
#include "purchasecaptions.h"

#include "data/entrytypes.h"
#include "data/rights.h"
#include "platform/db/database.h"
#include "ui/daylist.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>

namespace milk_purchase {

// The day's list of the collection screens: the list LV1 of the entries of
// one date and shift, the totals strip under it and the milk-wise average
// panel (shown by cmdAverage). The screen embeds it, calls refresh after
// its load, a save and the departure from the date or shift box, and hands
// its keys here first (previewKey). Double-click or Enter on a row asks the
// screen to open the entry; the Delete key deletes the entry after the
// user's right, the bill lock and a confirmation, then lists the day again.
// What a screen's list is of: the entry type it lists, the entry whose
// Delete right the Delete key asks, and whether the strip is the milk sale's
// four figures (total litres, plain-mean FAT, FAT kg, amount) without the
// SNF figures and the average panel.
struct DayListKind
{
    QString transactionType = entrytypes::word(entrytypes::Type::MilkPurchase);
    data::RightsEntry rightsEntry = data::rights::MilkPurchase;
    bool saleStrip = false;
};

class DayListView : public QWidget
{
    Q_OBJECT

public:
    explicit DayListView(QWidget *parent = nullptr);

    void setKind(const DayListKind &kind);

    QTreeView *list() const { return LV1; }

    // RefreshDayList: lists the date and shift word again and fills the strip
    // and the panel, in one reset of the list. A failure shows the
    // "Information Message No. : " box and leaves the list empty.
    void refresh(const platform::Database &db, const QDate &date, const QString &shift);
    // The headings, widths and alignment by the company's FAT/SNF or FAT/CLR
    // reading (removes every row); a failure shows the box.
    void applyListColumns(const platform::Database &db);
    void setHeadings(const QList<DayListHeading> &headings);

    // The position whose "Delete" right of "Milk Purchase" the Delete key asks.
    void setUserPosition(const QString &position) { m_position = position; }

    // Empties the strip and the panel (the screen's clear); the rows stay.
    void clearFigures();

    bool isAverageShown() const;
    void cmdAverage_Click();
    void lblClose_Click();

    // Enter on a row opens it; true when handled. An empty list leaves Enter
    // to the screen's keyboard.
    bool previewKey(QWidget *target, QKeyEvent *event);
    // The Delete-key routine on the current row.
    void LV1_KeyDown(int key);
    void LV1_DblClick();

signals:
    void openEntry(qint64 voucherId);
    // The entry is gone and the list shows the day again; a screen showing
    // that entry for update goes back to a new entry.
    void entryDeleted(qint64 voucherId);
    // The list took the focus: the screen hides its farmer search list.
    void listFocused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildStrip();
    QFrame *buildAveragePanel();
    void showFigures(const DayList &day);
    // The current row's voucher id and texts; nullopt without a current row.
    std::optional<DayListRow> currentRow() const;
    void paintAverageButton(bool panelShown);
    void deleteCurrent();

    QTreeView *LV1 = nullptr;
    ui::DayRowsModel *m_model = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *cmdAverage = nullptr;
    QLineEdit *txtTotalQty = nullptr, *txtAvgFat = nullptr, *txtTotalFatKG = nullptr,
              *txtAvgSNF = nullptr, *txtTotalSNFKg = nullptr, *txtTotalAmount = nullptr;
    QFrame *fraAverage = nullptr;
    QLabel *lblClose = nullptr;
    QLineEdit *txtAvgFatBM = nullptr, *txtAvgCLRBM = nullptr, *txtAvgSNFBM = nullptr,
              *txtBMLtr = nullptr, *txtAvgFatCM = nullptr, *txtAvgCLRCM = nullptr,
              *txtAvgSNFCM = nullptr, *txtCMLtr = nullptr;

    platform::Database m_db; // of the last refresh
    QDate m_date;
    QString m_shift;
    QString m_position;
    DayListKind m_kind;
};

// Puts the language pack's captions on a screen's controls found by object
// name (lblX1 ... lblX11, cboShift, cboMilkType, lblPrintName, lblMsg); a
// control the screen lacks is passed over, an unset part leaves its
// controls as they were.
void ApplyLanguageCaptions(QWidget *screen, const LanguageCaptions &captions);
// Shows and hides a screen's input captions and inputs by object name.
void ApplyInputCaptions(QWidget *screen, const InputCaptions &captions);
// SetInputCaptions on a screen, the box shown on a failure.
void SetInputCaptions(QWidget *screen, const platform::Database &db);

} // namespace milk_purchase
