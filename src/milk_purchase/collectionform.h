#pragma once

#include "aftersave.h"
#include "data/entrytypes.h"
#include "data/options.h"
#include "data/rights.h"
#include "milkentry.h"
#include "purchasecaptions.h"

#include "rates/rateengine.h"
#include "ui/dayentryscreen.h"

#include <QDateTime>
#include <QList>
#include <QTime>

#include <functional>
#include <optional>

namespace ui {
class FarmerCodeBox;
}

namespace milk_purchase {

class CollectionDevices;
class DayListView;
struct AnalyzerReading;

// What a screen built on the collection form records and how it differs.
// The defaults are the milk purchase screens'; the milk sale screen gives
// its own values.
struct FormProfile
{
    QString transactionType = entrytypes::word(entrytypes::Type::MilkPurchase);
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
// The screen is in update mode (Stored, the entry's non-zero id in hand,
// Save reading "&Update" and offered by the Modify right) only while a stored
// entry that was read in full is shown. Every other way back (a save, a bill
// lock, a failed load) is a new entry with Save offered by the Add right.
// The values the rate engine computes but the clerk never sees are kept with
// the chosen farmer's account in the form, not in boxes.
class CollectionForm : public ui::DayEntryScreen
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
    void ShowStoredEntry(qint64 voucherId) { showStoredEntry(voucherId); }

    // The account of the chosen farmer or party; 0 for none.
    qint64 accountId() const { return m_accountId; }
    // The entry as the screen holds it: what a save would store.
    MilkEntry gatherEntry() const;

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
    bool loadStored(qint64 voucherId) override;
    // Every box and unseen value empty; date, shift and milk type stay so
    // the next pour keeps them.
    void clearEntry() override;
    void refreshDayList() override;
    // A number is proposed only for a new entry: a stored entry keeps its
    // own.
    void proposeNumber() override;
    bool numberTaken(const QString &vchNo) override;
    void startNewEntry() override;
    // The number box takes its look from the proposal.
    void dateEntered() override {}
    void showNumberNotRequired() override;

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
    void createInputs();
    void createLabels();
    void createSearchList();
    QLineEdit *addBox(const char *name, bool numeric);
    QWidget *entryFrame();
    QWidget *farmerPanel();
    QWidget *weighingPanel();
    QWidget *dayListFrame();

    // Opening and clearing
    void connectCodeBox();
    void connectDevices();
    void Form_Load();
    void SetInputCaptions();
    void ResetFieldColours();
    void setNewEntryMode();

    // Field behaviour
    void focusIn(QWidget *box);
    void focusOut(QWidget *box);
    void cboShift_LostFocus();

    // The rate engine on the boxes (collectionrates.cpp)
    QLineEdit *shownBox(rates::Box box) const;
    QString boxText(rates::Box box) const;
    void setBoxText(rates::Box box, const QString &text);
    rates::EntryBoxes gatherBoxes() const;
    void copyBack(const rates::EntryBoxes &boxes, const QList<rates::Box> &filled);
    bool applyOutcome(const rates::EntryBoxes &boxes, const rates::RateOutcome &outcome);
    // The rate of the boxes as they are; see the definition for the kilograms.
    void recalculate(rates::EntryBoxes &boxes);
    void RecalculateEntry();
    void cboMilkType_LostFocus();
    void RescalePercentage(QLineEdit *box);
    void txtMilkRate_Enter();

    // The readings of the devices (collectionreadings.cpp)
    void setAddedWater(const QString &text);
    bool txtQty_Key(int key);
    void takeWeight();
    void hideWeighingPanel();

    // The entry's number and farmer (collectionlookup.cpp)
    void showPhoto(const QString &stored);
    void clearFarmer();
    bool txtPartyCode_Key(int key);

    // The save and the stored entry
    void showEntry(const MilkEntry &entry);
    // The save after its checks, with the Save button off.
    void saveEntry();
    // The store of the entry and what its outcome shows: nullopt when the
    // screen does not move on; else the id of a stored entry whose slip the
    // printer did not take (0 for none).
    std::optional<qint64> storeEntry();
    qint64 afterStored(MilkEntry entry, const SaveResult &result);
    void moveOnAfterSave(qint64 slipNotTaken);

    const Variant m_variant;
    const FormProfile m_profile;
    rates::RateEngine m_engine;
    Saver m_saver;
    ui::FarmerCodeBox *m_codeBox = nullptr;
    CollectionDevices *m_devices = nullptr;
    DayListView *m_dayList = nullptr;
    QString m_shownCode; // PartyCode of the farmer chosen last
    bool m_portFailedShown = false;

    QList<QLineEdit *> m_boxes; // every text box

    // The entry's state that the clerk does not see.
    qint64 m_accountId = 0;     // the chosen farmer or party
    QString m_transactionType;  // the voucher type the entry is stored as
    rates::EntryBoxes m_unseen; // the rate engine's values without a box
    QString m_milk6Percentage;  // kept from a stored entry
    QString m_addedWater;       // the analyzer's added water (with devices)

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
    QLabel *imgPhoto = nullptr;
    QWidget *lblSNFCaption = nullptr; // the SNF caption's pair of labels
    QWidget *lblCLRCaption = nullptr;
    QLabel *lblWeight = nullptr;

    QFrame *fraLV = nullptr;
    QTreeWidget *lvwTemp = nullptr;
    QFrame *fraWeight = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;
};

} // namespace milk_purchase
