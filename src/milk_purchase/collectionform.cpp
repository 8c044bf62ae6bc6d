#include "collectionform.h"
#include "collectionform_p.h"

#include "daylistview.h"
#include "devices.h"

#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"
#include "ui/datepickers.h"
#include "ui/entryopen.h"
#include "ui/farmercodebox.h"
#include "ui/keyboard.h"
#include "ui/keyfilters.h"
#include "ui/mainwindow.h"
#include "ui/trap.h"
#include "viewer/reportcontrol.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using platform::MsgIcon;
using rates::Box;
namespace desktop = platform::desktop;

namespace milk_purchase {

using namespace collection;

CollectionForm::CollectionForm(data::Session &session, Variant variant, const char *name,
                               QWidget *parent, FormProfile profile)
    : ui::DayEntryScreen(name, profile.title, ui::ErrorBox::Information, session,
                         {profile.rightsEntry, profile.transactionType, profile.numberCheckColumn,
                          QStringLiteral("Vch No. Already exists")},
                         parent),
      m_variant(variant), m_profile(std::move(profile)),
      m_engine((session.openCompany(), session.company())), m_saver(&milk_purchase::SaveEntry)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    connectCodeBox();
    if (!m_profile.farmerExtras)
        lblAverageFat->hide();
    m_dayList->setKind({m_profile.transactionType, m_profile.rightsEntry, m_profile.saleStrip});
    if (m_variant == Variant::WithDevices)
        connectDevices();
    connect(m_dayList, &DayListView::openEntry, this, &CollectionForm::openListed);
    connect(m_dayList, &DayListView::entryDeleted, this, &CollectionForm::listedEntryDeleted);
    // Enter in the code box looks the farmer up first; where the focus goes
    // next depends on what it found.
    setActsOnEnter(txtPartyCode);
    claimKeys({Qt::Key_Space});
    Form_Load();
}

void CollectionForm::connectCodeBox()
{
    if (!m_profile.farmerSearch) {
        // F3 in the code box opens the farmer screen, whatever the main
        // window's menu gives the key.
        claimKeys({Qt::Key_F3});
        return;
    }
    m_codeBox = new ui::FarmerCodeBox(
        session().company(), txtPartyCode, fraLV, lvwTemp, [this] { return m_accountId; }, this);
    connect(m_codeBox, &ui::FarmerCodeBox::farmerChosen, this, &CollectionForm::SelectFarmer);
    connect(m_codeBox, &ui::FarmerCodeBox::notFound, this, &CollectionForm::farmerNotFound);
    connect(m_dayList, &DayListView::listFocused, m_codeBox, &ui::FarmerCodeBox::hideSearchList);
}

void CollectionForm::connectDevices()
{
    m_devices = new CollectionDevices(session().company(), this);
    connect(m_devices, &CollectionDevices::readingDecoded, this, &CollectionForm::readingDecoded);
    connect(m_devices, &CollectionDevices::weightChanged, lblWeight, &QLabel::setText);
    connect(m_devices, &CollectionDevices::weightSteady, this, &CollectionForm::weightSteady);
    connect(m_devices, &CollectionDevices::portFailed, this, &CollectionForm::portFailed);
}

CollectionForm::~CollectionForm()
{
    if (m_devices)
        m_devices->closeAll();
}

int CollectionForm::ShiftIndexAt(const QTime &time)
{
    return data::ShiftIndexAt(time);
}

void CollectionForm::Form_Load()
{
    runTrapped([this] {
        setNew();
        dbModule::OnEntryFormLoad();
        // The shift and milk-type items come with the regional captions;
        // the stored words are taken from the item's position.
        ApplyLanguageCaptions(this, milk_purchase::ApplyLanguageCaptions(m_profile.titleKey));
        if (!session().openCompany())
            return;
        ResetFieldColours();
        cboShift->setCurrentIndex(0);
        cboMilkType->setCurrentIndex(0);
        dtpDate->setDate(modVoucherModify::InitDatePicker(*dtpDate));
        m_transactionType = m_profile.transactionType;
        if (m_devices)
            m_devices->closeAll();
        m_engine.reloadSettings();
        SetInputCaptions();
        m_dayList->setUserPosition(session().userPosition());
        m_dayList->applyListColumns(session().company());
        cboShift->setCurrentIndex(ShiftIndexAt(QTime::currentTime()));
        proposeNumber();
        if (m_devices)
            m_devices->setUp();
        refreshDayList();
    });
}

// SNF or CLR in the same place, by the input method of the settings.
void CollectionForm::SetInputCaptions()
{
    const bool clr = m_engine.settings().readsClr();
    lblSNFCaption->setVisible(!clr);
    lblCLRCaption->setVisible(clr);
    milk_purchase::SetInputCaptions(this, session().company());
}

void CollectionForm::clearEntry()
{
    for (QLineEdit *box : std::as_const(m_boxes))
        box->clear();
    m_accountId = 0;
    m_transactionType.clear();
    m_unseen = {};
    m_milk6Percentage.clear();
    setAddedWater(QString());
    imgPhoto->clear();
    for (QLabel *label : {lblDay, lblMsg, lblFarmerName, lblPrintName, lblMobile})
        label->clear();
    // The screen without devices also forgets the farmer's average.
    if (m_variant == Variant::WithoutDevices)
        lblAverageFat->clear();
    m_shownCode.clear();
}

void CollectionForm::ResetFieldColours()
{
    for (QLineEdit *box : std::as_const(m_boxes))
        setBase(box, modVoucherModify::FieldBackColor());
    setBase(cboMilkType, modVoucherModify::FieldBackColor());
}

// Back to a new entry: Save offered by the Add right, whatever the mode
// before (a user with Modify but not Add may not save new entries).
void CollectionForm::setNewEntryMode()
{
    m_transactionType = m_profile.transactionType;
    txtVchNo->setFocusPolicy(Qt::StrongFocus);
    runTrapped([this] { setNew(); });
    proposeNumber();
}

void CollectionForm::startNewEntry()
{
    clearEntry();
    setNewEntryMode();
}

void CollectionForm::focusIn(QWidget *widget)
{
    auto *box = qobject_cast<QLineEdit *>(widget);
    if (!box)
        return;
    ResetFieldColours();
    setBase(box, modVoucherModify::FocusBackColor());
    box->selectAll();
    if (!m_codeBox)
        return;
    if (box == txtPartyCode)
        m_codeBox->showSearchList();
    else if (box == txtQty || box == txtFatPercentage || box == txtCLRPercentage ||
             box == txtSNFPercentage || box == txtMilkRate)
        m_codeBox->hideSearchList();
}

void CollectionForm::focusOut(QWidget *widget)
{
    if (widget == cboShift)
        cboShift_LostFocus();
    else if (widget == cboMilkType)
        cboMilkType_LostFocus();
    else if (widget == txtFatPercentage || widget == txtSNFPercentage)
        RescalePercentage(static_cast<QLineEdit *>(widget));
}

void CollectionForm::cboShift_LostFocus()
{
    proposeNumber();
    refreshDayList();
}

void CollectionForm::refreshDayList()
{
    m_dayList->refresh(session().company(), dtpDate->date(),
                       modVoucherModify::ShiftKey(cboShift->currentIndex()));
}

bool CollectionForm::previewKey(QWidget *target, QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (m_codeBox ? m_codeBox->previewKey(target, event)
                  : target == txtPartyCode && txtPartyCode_Key(event->key()))
        return true;
    if (m_dayList->previewKey(target, event))
        return true;
    const int key = event->key();
    if (m_devices && key == Qt::Key_Space) {
        // Space with the panel open takes the weight and ends the weighing,
        // so no later reading can overwrite litres the clerk corrects.
        if (fraWeight->isVisible()) {
            takeWeight();
            hideWeighingPanel();
            return true;
        }
        if (target == txtQty)
            return txtQty_Key(key);
        return false;
    }
    if (!ui::isEnter(event->key()))
        return false;
    // The box's own Enter runs first; the shared keyboard then moves on.
    if (target == txtMilkRate)
        txtMilkRate_Enter();
    else if (m_devices && target == txtQty)
        return txtQty_Key(key);
    return false;
}

bool CollectionForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        focusIn(widget);
        break;
    case QEvent::FocusOut:
        if (ui::leftForAnotherBox(static_cast<QFocusEvent *>(event)))
            focusOut(widget);
        break;
    case QEvent::KeyRelease:
        // Every key released in an input of the price recomputes it.
        if (widget == txtQty || widget == txtFatPercentage || widget == txtCLRPercentage ||
            widget == txtSNFPercentage)
            RecalculateEntry();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (widget == lblWeight) {
            // Taking the weight ends the weighing: the poll stops with it.
            takeWeight();
            hideWeighingPanel();
            return true;
        }
        break;
    default:
        break;
    }
    return ui::DayEntryScreen::eventFilter(watched, event);
}

MilkEntry CollectionForm::gatherEntry() const
{
    MilkEntry entry;
    entry.voucherId = voucherId();
    entry.transactionType =
        m_transactionType.isEmpty() ? m_profile.transactionType : m_transactionType;
    entry.posting = m_profile.posting;
    entry.vchNo = txtVchNo->text();
    entry.date = dtpDate->date();
    entry.shift = modVoucherModify::ShiftKey(cboShift->currentIndex());
    entry.milkType = modVoucherModify::MilkTypeKey(cboMilkType->currentIndex());
    entry.accountId = m_accountId;
    entry.partyCode = txtPartyCode->text();
    entry.accountName = lblFarmerName->text();
    entry.printName = lblPrintName->text();
    entry.mobile = lblMobile->text();
    entry.boxes = gatherBoxes();
    entry.milk6Percentage = m_milk6Percentage;
    if (m_variant == Variant::WithDevices)
        entry.addedWater = m_addedWater;
    return entry;
}

void CollectionForm::cmdSave_Click()
{
    // One save at a time: a second Enter or click while the first runs (a
    // box of the after-save steps is open) must not store the entry again.
    if (saving())
        return;
    if (m_accountId == 0) {
        refuseParty(txtPartyCode);
        return;
    }
    // A value no pour can have is sent back to its box before anything is
    // written; an empty box still stores 0.
    if (const std::optional<PourFault> fault =
            m_profile.checksPour ? CheckPourValues(gatherBoxes()) : std::nullopt) {
        desktop::message(fault->message, desktop::programTitle(), MsgIcon::Warning);
        if (QLineEdit *edit = shownBox(fault->box))
            edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    runSave([this] { saveEntry(); });
}

void CollectionForm::saveEntry()
{
    std::optional<qint64> slipNotTaken;
    runTrapped([&] { slipNotTaken = storeEntry(); });
    if (slipNotTaken)
        moveOnAfterSave(*slipNotTaken);
}

std::optional<qint64> CollectionForm::storeEntry()
{
    rates::EntryBoxes boxes = gatherBoxes();
    if (m_profile.checksPour)
        CompleteEntry(boxes);
    copyBack(boxes, boxes.filled());
    const MilkEntry entry = gatherEntry();
    const SaveResult result =
        m_saver(session().company(), entry, SaveMode::Screen, QDateTime::currentDateTime());
    switch (result.status) {
    case SaveResult::Status::InvalidFarmer:
        refuseParty(txtPartyCode);
        return std::nullopt;
    case SaveResult::Status::BillLocked:
        desktop::message(QStringLiteral("This entry has been posted in Bill No. : ") +
                             result.billNo + QStringLiteral(" and can not be updated"),
                         desktop::programTitle(), MsgIcon::None);
        break;
    case SaveResult::Status::EntryMissing:
        // Deleted from another window meanwhile: writing it back would
        // bring back an entry whose deletion is already logged.
        refuseDeletedMeanwhile();
        break;
    case SaveResult::Status::Saved:
        return afterStored(entry, result);
    }
    return 0;
}

// The entry is stored: whatever the slip, SMS or WhatsApp do, the screen
// moves on to the next entry, except when the printer did not take the
// slip: then the stored entry (its id returned) stays on the screen, not
// taken for printed, to be saved and printed again.
qint64 CollectionForm::afterStored(MilkEntry entry, const SaveResult &result)
{
    lblTime->setText(result.time);
    if (result.renumberedTo) {
        tellRenumbered(entry.vchNo, *result.renumberedTo);
        entry.vchNo = QString::number(*result.renumberedTo);
    }
    modReportControl::PrintRun slip;
    if (m_profile.afterSave)
        m_profile.afterSave(session(), entry, result.voucherId);
    else
        RunAfterSave(session(), m_variant, entry, result.voucherId);
    return slip.stopped() ? result.voucherId : 0;
}

void CollectionForm::moveOnAfterSave(qint64 slipNotTaken)
{
    if (slipNotTaken) {
        // Only ever as the stored entry, never as typed boxes a second save
        // would store again.
        showStoredEntry(slipNotTaken);
        if (!isStored())
            slipNotTaken = 0;
    }
    if (!slipNotTaken) {
        clearEntry();
        setNewEntryMode();
    }
    refreshDayList();
    if (m_devices) {
        hideWeighingPanel();
        m_devices->closeAfterSave();
    }
    // The slip may have opened in a window of its own: the keys stay with
    // it until the clerk comes back here.
    focusBox(txtVchNo);
}

void CollectionForm::cmdClose_Click()
{
    runTrapped([this] {
        if (m_codeBox && m_codeBox->isListShown()) {
            m_codeBox->hideSearchList();
            txtPartyCode->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (m_dayList->isAverageShown()) {
            m_dayList->lblClose_Click();
            return;
        }
        if (fraWeight && fraWeight->isVisible()) {
            hideWeighingPanel();
            txtQty->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (m_devices)
            m_devices->closeAll();
        dbModule::OnEntryFormUnload();
        close();
    });
}

// Shown only once read in full; the shown values are the stored ones (no
// recalculation). A missing part of the entry leaves a new entry.
bool CollectionForm::loadStored(qint64 voucherId)
{
    bool shown = false;
    runTrapped([&] {
        if (!may(data::Action::View))
            return;
        const std::optional<MilkEntry> stored =
            voucherId == 0 ? std::nullopt : LoadStoredEntry(session().company(), voucherId);
        clearEntry();
        if (fraWeight)
            hideWeighingPanel();
        if (!stored || stored->voucherId == 0) {
            setNewEntryMode();
            return;
        }
        showEntry(*stored);
        if (NumberNotRequired(session().company(), m_profile.numberCheckColumn))
            showNumberNotRequired();
        const QVariant transport = modVoucherModify::VoucherField(session().company(), voucherId,
                                                                  QStringLiteral("Transport"));
        if (!transport.isNull())
            lblTime->setText(transport.toString());
        showPhoto(modVoucherModify::AccountField(session().company(), stored->accountId,
                                                 QStringLiteral("OM1"))
                      .toString());
        shown = true;
    });
    return shown;
}

// The stored entry in hand from here on: a save updates it.
void CollectionForm::showEntry(const MilkEntry &e)
{
    m_transactionType = e.transactionType;
    dtpDate->setDate(e.date);
    txtVchNo->setText(numbers::plainNumber(numbers::valOf(e.vchNo)));
    m_accountId = e.accountId;
    txtPartyCode->setText(
        e.partyCode.isEmpty() ? QString() : numbers::plainNumber(numbers::valOf(e.partyCode)));
    m_shownCode = txtPartyCode->text();
    lblFarmerName->setText(e.accountName);
    lblPrintName->setText(e.printName);
    lblMobile->setText(e.mobile);
    for (const Box box : {Box::Qty, Box::FatPercentage, Box::CLRPercentage, Box::MilkRate,
                          Box::SNFAddition, Box::FatRate, Box::SNFRate, Box::SNFPercentage,
                          Box::SNFKg, Box::SNFAmt, Box::FATKg, Box::FatAmt})
        setBoxText(box, numbers::formatFixed(numbers::valOf(e.boxes.text(box)), 3));
    txtSubtotal->setText(numbers::formatFixed(numbers::valOf(e.boxes.text(Box::Subtotal)), 2));
    m_milk6Percentage = numbers::formatFixed(numbers::valOf(e.milk6Percentage), 2);
    if (e.shift == QLatin1String("Morning") || e.shift == QLatin1String("Evening"))
        cboShift->setCurrentIndex(e.shift == QLatin1String("Morning") ? 0 : 1);
    if (e.milkType == QLatin1String(rates::MilkTypeBuffalo) ||
        e.milkType == QLatin1String(rates::MilkTypeCow))
        cboMilkType->setCurrentIndex(e.milkType == QLatin1String(rates::MilkTypeCow) ? 1 : 0);
    if (m_variant == Variant::WithDevices && e.addedWater)
        setAddedWater(*e.addedWater);
    setStored(e.voucherId);
}

} // namespace milk_purchase
