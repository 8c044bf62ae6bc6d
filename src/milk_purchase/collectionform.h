#pragma once

#include "aftersave.h"
#include "data/options.h"
#include "data/rights.h"
#include "milkentry.h"
#include "purchasecaptions.h"

#include "rates/rateengine.h"
#include "ui/screen.h"

#include <QDateTime>
#include <QList>
#include <QTime>

#include <functional>
#include <optional>

namespace data {
class Session;
}
namespace ui {
class FarmerCodeBox;
}

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace milk_purchase {

class CollectionDevices;
class DayListView;
struct AnalyzerReading;

// What a screen built on the collection form records and how it differs.
// The defaults are the milk purchase screens'; the milk sale screen gives
// its own values.
struct FormProfile
{
    QString transactionType = QLatin1String(MilkPurchaseType);
    data::RightsEntry rightsEntry = data::rights::MilkPurchase;
    QString title = QStringLiteral("MILK PURCHASE");
    // The language pack's key of the regional title beside it (lblX10).
    const char *titleKey = MilkPurchaseTitleKey;
    PostingRule posting = PostingRule::CreditByOptions;
    // The VoucherNumbering column (a fixed name) that gates the typed-number
    // check and greys the number box of a stored entry ("Not Required").
    QString numberCheckColumn = QStringLiteral("Purchase");
    // The setting of the SNF put in when a party is chosen; none: the farmer
    // selection's own (OT22).
    QString (data::Options::*defaultSnf)() const = nullptr;
    // The code box's search list and its name and mobile lookups; without
    // it Enter finds the code alone and F3 opens the farmer screen.
    bool farmerSearch = true;
    // The pour checks and the kilogram completion before a save.
    bool checksPour = true;
    // The farmer's average FAT line and the spoken name.
    bool farmerExtras = true;
    // The list's strip: the milk sale's four figures.
    bool saleStrip = false;
    // The steps after a committed save; unset: RunAfterSave of the variant.
    std::function<void(data::Session &, const MilkEntry &, qint64)> afterSave;
};

// The milk collection screen: the clerk enters one farmer's pour (date,
// shift, entry number, farmer code, litres, FAT, SNF or CLR, milk type, rate
// and amount) and saves it. The screen with devices adds the analyzer and the
// weighing scale (the litres from the weighing panel, the added water); the
// screen without devices is the same form without them.
//
// The form gathers and shows. Prices come from the rate engine, which writes
// its results into a copy of the boxes; exactly the boxes it filled are
// copied back. Numbering, the save and the reading of a stored entry are the
// save service's (milkentry.h); the after-save steps are aftersave.h's.
//
// The screen is in update mode only while a stored entry that was read in
// full is shown: txtVoucherID then holds its non-zero id and Save reads
// "&Update". Every other way back (a save, a bill lock, a failed load) is a
// new entry with Save offered by the Add right.
class CollectionForm : public ui::Screen
{
    Q_OBJECT

public:
    CollectionForm(data::Session &session, Variant variant, const char *name,
                   QWidget *parent = nullptr, FormProfile profile = {});
    ~CollectionForm() override;

    Variant variant() const { return m_variant; }
    const FormProfile &profile() const { return m_profile; }

    // Shows a stored milk purchase for update when the View right allows.
    // An entry that cannot be read in full (or id 0) leaves the screen a new
    // entry.
    void ShowStoredEntry(qint64 voucherId);

    // The shift the clock proposes when the screen opens: 0 (Morning)
    // before noon, else 1 (Evening), whatever the locale's time format.
    static int ShiftIndexAt(const QTime &time);

    // The new text of a FAT or SNF box typed without its decimal point
    // (650 → 6.5); nullopt leaves the box as it is.
    static std::optional<QString> RescaledPercentage(const QString &text);

    // The devices of the screen with devices; nullptr without.
    CollectionDevices *devices() const { return m_devices; }

    // The save service the form calls; tests put a recording fake here.
    using Saver = std::function<SaveResult(const platform::Database &, const MilkEntry &, SaveMode,
                                           const QDateTime &)>;
    void setSaver(Saver saver) { m_saver = std::move(saver); }

    bool previewKey(QWidget *target, QKeyEvent *event) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdSave_Click();
    void cmdClose_Click();
    void SelectFarmer(qint64 accountId);
    void farmerNotFound();
    void readingDecoded(const milk_purchase::AnalyzerReading &reading);
    void weightSteady(const QString &litres);
    void portFailed(const QString &message);

private:
    // Layout (collectionlayout.cpp)
    void buildLayout();
    void createControls();
    QLineEdit *addBox(const char *name, bool numeric);
    QLabel *addLabel(const char *name);
    QWidget *entryFrame();
    QWidget *farmerPanel();
    QWidget *weighingPanel();
    QWidget *hiddenPanel();

    // Opening and clearing
    void Form_Load();
    void SetInputCaptions();
    void ClearEntry();
    void ResetFieldColours();
    void setNewEntryMode();
    bool isStoredEntry() const;
    void NextEntryNumber();
    void showPhoto(const QString &stored);
    bool may(data::Action action) const;

    // Field behaviour
    void focusIn(QWidget *box);
    void focusOut(QWidget *box);
    void dtpDate_LostFocus();
    void cboShift_LostFocus();
    void cboMilkType_LostFocus();
    void txtVchNo_LostFocus();
    void RescalePercentage(QLineEdit *box);
    void txtMilkRate_Enter();
    bool txtQty_Key(int key);
    void takeWeight();
    void hideWeighingPanel();
    void RefreshDayList();

    // The rate engine on the boxes
    rates::EntryBoxes gatherBoxes() const;
    void copyBack(const rates::EntryBoxes &boxes, const QList<rates::Box> &filled);
    bool applyOutcome(const rates::EntryBoxes &boxes, const rates::RateOutcome &outcome);
    void RecalculateEntry();
    MilkEntry gatherEntry() const;
    void showEntry(const MilkEntry &entry);
    void clearFarmer();
    bool txtPartyCode_Key(int key);

    data::Session &m_session;
    const Variant m_variant;
    const FormProfile m_profile;
    rates::RateEngine m_engine;
    Saver m_saver;
    ui::FarmerCodeBox *m_codeBox = nullptr;
    CollectionDevices *m_devices = nullptr;
    DayListView *m_dayList = nullptr;
    QString m_shownCode; // PartyCode of the farmer chosen last
    bool m_saving = false;
    bool m_portFailedShown = false;

    QList<QLineEdit *> m_boxes; // every text box, the hidden ones included
    QList<QLabel *> m_labels;

    QDateEdit *dtpDate = nullptr;
    QComboBox *cboShift = nullptr;
    QComboBox *cboMilkType = nullptr;
    QLineEdit *txtVchNo = nullptr;
    QLineEdit *txtPartyCode = nullptr;
    QLineEdit *txtQty = nullptr;
    QLineEdit *txtFatPercentage = nullptr;
    QLineEdit *txtCLRPercentage = nullptr;
    QLineEdit *txtSNFPercentage = nullptr;
    QLineEdit *txtMilkRate = nullptr;
    QLineEdit *txtSubtotal = nullptr;
    // the hidden value panel
    QLineEdit *txtVoucherID = nullptr;
    QLineEdit *txtAccountID = nullptr;
    QLineEdit *txtTransactionType = nullptr;
    QLineEdit *txtSNFAddition = nullptr;
    QLineEdit *txtFatRate = nullptr;
    QLineEdit *txtSNFRate = nullptr;
    QLineEdit *txtFATKg = nullptr;
    QLineEdit *txtSNFKg = nullptr;
    QLineEdit *txtFatAmt = nullptr;
    QLineEdit *txtSNFAmt = nullptr;
    QLineEdit *txtMilk6Percentage = nullptr;
    QLineEdit *txtAddedWater = nullptr;

    QLabel *lblHeader = nullptr;
    QLabel *lblX10 = nullptr; // the regional title
    QLabel *lblDay = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *lblFarmerName = nullptr;
    QLabel *lblPrintName = nullptr;
    QLabel *lblMobile = nullptr;
    QLabel *lblAverageFat = nullptr;
    QLabel *lblMsg = nullptr;
    QLabel *lblAddedWater = nullptr;
    QLabel *lblSNFAmt = nullptr;
    QLabel *imgPhoto = nullptr;
    QWidget *lblSNFCaption = nullptr; // the SNF caption's pair of labels
    QWidget *lblCLRCaption = nullptr;
    QLabel *lblWeight = nullptr;

    QFrame *fraLV = nullptr;
    QTreeWidget *lvwTemp = nullptr;
    QFrame *fraWeight = nullptr;
    QWidget *fraDayList = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;
};

} // namespace milk_purchase
