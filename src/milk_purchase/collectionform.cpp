#include "collectionform.h"

#include "daylistview.h"
#include "devices.h"
#include "farmerselection.h"

#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/lookups.h"
#include "data/numbering.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "platform/desktop/desktop.h"
#include "ui/datepickers.h"
#include "ui/entryopen.h"
#include "ui/farmercodebox.h"
#include "ui/keyboard.h"
#include "ui/keyfilters.h"
#include "ui/mainwindow.h"
#include "ui/photo.h"
#include "ui/screens.h"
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

using platform::DbError;
using platform::MsgIcon;
using rates::Box;
namespace desktop = platform::desktop;

namespace milk_purchase {

namespace {

constexpr QSize PhotoSize(120, 140);
const QColor ComputedColour(0xE0, 0xE0, 0xE0);

void setBase(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// The error trap of the form's handlers: the rate routines' run-time errors
// and the engine's errors end the handler with the "Information Message
// No. : " box.
template <class F> void runTrapped(F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const platform::NumberedError &error) {
        ui::ShowError(ui::ErrorBox::Information, error);
    } catch (const std::exception &error) {
        desktop::showInformationError(5, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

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
    if (m_profile.farmerSearch) {
        m_codeBox = new ui::FarmerCodeBox(
            session.company(), txtPartyCode, fraLV, lvwTemp, [this] { return m_accountId; }, this);
        connect(m_codeBox, &ui::FarmerCodeBox::farmerChosen, this, &CollectionForm::SelectFarmer);
        connect(m_codeBox, &ui::FarmerCodeBox::notFound, this, &CollectionForm::farmerNotFound);
        connect(m_dayList, &DayListView::listFocused, m_codeBox,
                &ui::FarmerCodeBox::hideSearchList);
    } else {
        // F3 in the code box opens the farmer screen, whatever the main
        // window's menu gives the key.
        claimKeys({Qt::Key_F3});
    }
    if (!m_profile.farmerExtras)
        lblAverageFat->hide();
    m_dayList->setKind({m_profile.transactionType, m_profile.rightsEntry, m_profile.saleStrip});
    if (m_variant == Variant::WithDevices) {
        m_devices = new CollectionDevices(session.company(), this);
        connect(m_devices, &CollectionDevices::readingDecoded, this,
                &CollectionForm::readingDecoded);
        connect(m_devices, &CollectionDevices::weightChanged, lblWeight, &QLabel::setText);
        connect(m_devices, &CollectionDevices::weightSteady, this, &CollectionForm::weightSteady);
        connect(m_devices, &CollectionDevices::portFailed, this, &CollectionForm::portFailed);
    }
    connect(m_dayList, &DayListView::openEntry, this, &CollectionForm::openListed);
    connect(m_dayList, &DayListView::entryDeleted, this, &CollectionForm::listedEntryDeleted);
    // Enter in the code box looks the farmer up first; where the focus goes
    // next depends on what it found.
    setActsOnEnter(txtPartyCode);
    claimKeys({Qt::Key_Space});
    Form_Load();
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

void CollectionForm::proposeNumber()
{
    if (m_transactionType != m_profile.transactionType || isStored())
        return;
    runTrapped([this] {
        const NumberProposal proposal = milk_purchase::NextEntryNumber(
            session().company(), dtpDate->date(),
            modVoucherModify::ShiftKey(cboShift->currentIndex()), m_profile.transactionType);
        switch (proposal.kind) {
        case NumberProposal::Kind::Number:
            txtVchNo->setText(QString::number(proposal.number));
            break;
        case NumberProposal::Kind::NotRequired:
            showNumberNotRequired();
            break;
        case NumberProposal::Kind::Typed:
            break;
        }
    });
}

// The box's grey gives way to the field colour at the next focus change,
// as every box's colour does.
void CollectionForm::showNumberNotRequired()
{
    setBase(txtVchNo, ComputedColour);
    txtVchNo->setFocusPolicy(Qt::ClickFocus);
}

bool CollectionForm::numberTaken(const QString &vchNo)
{
    return numbering::EntryNumberTaken(session().company(), m_transactionType, vchNo,
                                       m_profile.numberCheckColumn);
}

// A farmer without a picture to show leaves the photo empty.
void CollectionForm::showPhoto(const QString &stored)
{
    imgPhoto->clear();
    ui::ShowFarmerPhoto(imgPhoto, stored, PhotoSize);
}

// ---- the rate engine on the boxes

// The box that shows a value of the rate engine; nullptr for the values the
// clerk does not see.
QLineEdit *CollectionForm::shownBox(Box box) const
{
    const std::pair<Box, QLineEdit *> shown[] = {{Box::Qty, txtQty},
                                                 {Box::FatPercentage, txtFatPercentage},
                                                 {Box::CLRPercentage, txtCLRPercentage},
                                                 {Box::SNFPercentage, txtSNFPercentage},
                                                 {Box::MilkRate, txtMilkRate},
                                                 {Box::Subtotal, txtSubtotal}};
    for (const auto &[shownAs, edit] : shown) {
        if (shownAs == box)
            return edit;
    }
    return nullptr;
}

QString CollectionForm::boxText(Box box) const
{
    if (box == Box::AccountID)
        return m_accountId == 0 ? QString() : QString::number(m_accountId);
    if (QLineEdit *edit = shownBox(box))
        return edit->text();
    return m_unseen.text(box);
}

void CollectionForm::setBoxText(Box box, const QString &text)
{
    if (box == Box::AccountID)
        m_accountId = qint64(numbers::valOf(text));
    else if (QLineEdit *edit = shownBox(box))
        edit->setText(text);
    else
        m_unseen.setText(box, text);
}

void CollectionForm::setAddedWater(const QString &text)
{
    m_addedWater = text;
    if (lblAddedWater)
        lblAddedWater->setText(text.isEmpty() ? QString()
                                              : QStringLiteral("Added Water :  ") + text +
                                                    QStringLiteral(" %"));
}

rates::EntryBoxes CollectionForm::gatherBoxes() const
{
    rates::EntryBoxes boxes;
    for (int i = 0; i < rates::BoxCount; ++i)
        boxes.setText(Box(i), boxText(Box(i)));
    boxes.clearFilled();
    boxes.milkType = modVoucherModify::MilkTypeKey(cboMilkType->currentIndex());
    boxes.shift = modVoucherModify::ShiftKey(cboShift->currentIndex());
    return boxes;
}

void CollectionForm::copyBack(const rates::EntryBoxes &boxes, const QList<Box> &filled)
{
    for (Box box : filled)
        setBoxText(box, boxes.text(box));
}

// Copies what a rate routine wrote; false (after its box) when it stopped
// on an error, so the caller goes no further.
bool CollectionForm::applyOutcome(const rates::EntryBoxes &boxes, const rates::RateOutcome &outcome)
{
    copyBack(boxes, outcome.filled);
    if (!outcome.error)
        return true;
    desktop::showInformationError(outcome.error->number, outcome.error->description);
    return false;
}

// The fat and SNF kilograms follow the litres and readings. A rate that
// works them out writes them each time; under one that does not, the ones
// in hand (a stored entry's) would outlive a change of the litres, so they
// are emptied and the save works them out from the boxes as they are then.
void CollectionForm::recalculate(rates::EntryBoxes &boxes)
{
    const rates::RateOutcome outcome = m_engine.RecalculateEntry(boxes);
    if (m_profile.checksPour) {
        for (const Box kg : {Box::FATKg, Box::SNFKg})
            if (!outcome.filled.contains(kg))
                setBoxText(kg, QString());
    }
    applyOutcome(boxes, outcome);
}

void CollectionForm::RecalculateEntry()
{
    runTrapped([this] {
        rates::EntryBoxes boxes = gatherBoxes();
        recalculate(boxes);
    });
}

// ---- field behaviour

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

// The milk type's defaults from the settings, read afresh: SNF addition,
// fat and SNF rate, and the settings' milk rate where the type is priced by
// formula sets. Each box is written as soon as it is known, so a Null
// setting stops the handler with what came before it kept.
void CollectionForm::cboMilkType_LostFocus()
{
    const QString type = modVoucherModify::MilkTypeKey(cboMilkType->currentIndex());
    if (type.isEmpty())
        return;
    runTrapped([&] {
        const bool buffalo = type == QLatin1String(rates::MilkTypeBuffalo);
        m_engine.reloadSettings();
        const rates::RateSettings &s = m_engine.settings();
        setBoxText(Box::SNFAddition,
                   numbers::plainNumber(
                       rates::numberOf(buffalo ? s.DefaultSNFAddition : s.DefaultSNFAdditionCow)));
        setBoxText(Box::FatRate,
                   numbers::plainNumber(rates::numberOf(buffalo ? s.BillFooter4 : s.BillFooter2)));
        setBoxText(Box::SNFRate, numbers::plainNumber(rates::numberOf(
                                     buffalo ? s.MaintainBillingDetails : s.BillFooter3)));
        using rates::RateMethod;
        const bool setWise = s.rateMethod() == RateMethod::SetWise ||
                             (s.rateMethod() == RateMethod::Separate &&
                              s.separateMethod(buffalo) == RateMethod::SetWise);
        if (s.ratesFromSettings() && setWise)
            txtMilkRate->setText(numbers::plainNumber(rates::numberOf(buffalo ? s.ON1 : s.ON2)));
        rates::EntryBoxes boxes = gatherBoxes();
        // Sets 24 and 25 take the settings' milk rate on the screen with
        // devices; an error there ends the handler before the recalculation.
        if (m_variant == Variant::WithDevices && !applyOutcome(boxes, m_engine.CheckRate(boxes)))
            return;
        boxes = gatherBoxes();
        recalculate(boxes);
    });
}

std::optional<QString> CollectionForm::RescaledPercentage(const QString &text)
{
    const double v = numbers::valOf(text);
    for (const double scale : {10000.0, 1000.0, 100.0}) {
        if (v > scale)
            return numbers::plainNumber(v / scale);
    }
    if (v > 19)
        return numbers::plainNumber(v / 10);
    return std::nullopt;
}

void CollectionForm::RescalePercentage(QLineEdit *box)
{
    try {
        if (const std::optional<QString> text = RescaledPercentage(box->text()))
            box->setText(*text);
    } catch (const platform::RuntimeError &error) {
        desktop::showErrorNo(error.number(), error.description());
    }
}

// Enter in the code box: the farmer of the typed text is looked up, unless
// the box still shows the chosen farmer's own code. True when the key is
// done with (the focus was placed here).
// Enter in the milk rate box turns a typed rate into the amount: on fat
// units while a farmer's own fat-basis rate is in force, else Qty × Rate
// (unrounded) when the settings allow changing rates at entry time.
void CollectionForm::txtMilkRate_Enter()
{
    runTrapped([this] {
        m_engine.reloadSettings();
        const rates::RateSettings &s = m_engine.settings();
        const double qty = numbers::valOf(txtQty->text());
        const double fat = numbers::valOf(txtFatPercentage->text());
        const double rate = numbers::valOf(txtMilkRate->text());
        if (m_engine.FatBasisRate()) {
            double units = rates::isSet(s.ON9) ? fat * (qty / *s.ON9) : qty * fat;
            if (rates::isSet(s.ON8))
                units = numbers::wholeUnits(units);
            txtSubtotal->setText(numbers::formatFixed(numbers::roundHalfEven(rate * units, 2), 2));
            return;
        }
        if (s.ON10 && *s.ON10 == 1)
            txtSubtotal->setText(numbers::plainNumber(qty * rate));
    });
}

// Keys of the litres box on the screen with devices: Space opens the
// weighing panel (scale on); Enter with the panel open takes the weight
// into an empty box, keeps litres typed there, and ends the weighing either
// way. True when the key is done with.
bool CollectionForm::txtQty_Key(int key)
{
    if (key == Qt::Key_Space) {
        bool scaleOn = false;
        runTrapped([&] { scaleOn = session().options().scaleInUse(); });
        if (scaleOn) {
            fraWeight->show();
            m_devices->startWeighing();
        }
        return true;
    }
    if (fraWeight->isVisible()) {
        if (txtQty->text().isEmpty())
            takeWeight();
        hideWeighingPanel();
    }
    return false;
}

void CollectionForm::takeWeight()
{
    txtQty->setText(numbers::plainNumber(numbers::valOf(lblWeight->text())));
}

void CollectionForm::hideWeighingPanel()
{
    fraWeight->hide();
    m_devices->stopWeighing();
}

void CollectionForm::weightSteady(const QString &litres)
{
    txtQty->setText(litres);
    fraWeight->hide();
}

void CollectionForm::readingDecoded(const AnalyzerReading &reading)
{
    const auto put = [](QLineEdit *box, const std::optional<QString> &text) {
        if (text)
            box->setText(*text);
    };
    put(txtFatPercentage, reading.fat);
    put(txtSNFPercentage, reading.snf);
    put(txtCLRPercentage, reading.clr);
    if (reading.addedWater && m_variant == Variant::WithDevices)
        setAddedWater(*reading.addedWater);
    if (reading.milkType)
        cboMilkType->setCurrentIndex(*reading.milkType == QLatin1String(rates::MilkTypeCow) ? 1
                                                                                            : 0);
    RecalculateEntry();
}

void CollectionForm::portFailed(const QString &message)
{
    desktop::message(message, desktop::programTitle(), MsgIcon::Critical);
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

// ---- farmer, save, stored entry

// The farmer chosen by the code box: labels, photo, average FAT, last rates,
// the duplicate warning, the default SNF and the devices.
void CollectionForm::SelectFarmer(qint64 accountId)
{
    runTrapped([&] {
        const std::optional<FarmerSelection> farmer = milk_purchase::SelectFarmer(
            session().company(), accountId, dtpDate->date(),
            modVoucherModify::ShiftKey(cboShift->currentIndex()),
            modVoucherModify::MilkTypeKey(cboMilkType->currentIndex()), m_profile.transactionType);
        if (!farmer)
            return;
        m_accountId = accountId;
        lblFarmerName->setText(farmer->name);
        lblPrintName->setText(farmer->printName);
        lblMobile->setText(farmer->mobile);
        txtPartyCode->setText(farmer->code);
        m_shownCode = farmer->code;
        showPhoto(farmer->photo);
        if (m_profile.farmerExtras)
            lblAverageFat->setText(farmer->averageFat);
        // The warning is worked out afresh for every farmer, so one farmer's
        // warning never stays on the next.
        lblMsg->setText(farmer->duplicateWarning);
        m_engine.setSettings(farmer->rateSettings());
        if (farmer->options.previousRates) {
            rates::EntryBoxes boxes = gatherBoxes();
            if (!applyOutcome(boxes, m_engine.ApplyPreviousRates(boxes, double(accountId))))
                return;
        }
        QString defaultSnf = farmer->options.defaultSnf;
        if (m_profile.defaultSnf)
            defaultSnf = (session().options().*m_profile.defaultSnf)();
        if (!defaultSnf.isEmpty())
            txtSNFPercentage->setText(defaultSnf);
        if (m_devices)
            m_devices->openForFarmer();
        if (m_profile.farmerExtras)
            desktop::speak(farmer->spokenText);
    });
}

// Keys of the code box without the search list: Enter looks the typed code
// up among all accounts (farmers and other parties); F3 opens the farmer
// screen. True when the key is done with.
bool CollectionForm::txtPartyCode_Key(int key)
{
    if (key == Qt::Key_F3) {
        screens::open(QLatin1String(screens::frmAccounts));
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    std::optional<qint64> found;
    bool failed = false;
    runTrapped([&] {
        failed = true;
        const double code = numbers::valOf(txtPartyCode->text());
        const platform::RecordSet rs = session().openRecordset(
            QStringLiteral("SELECT AccountID FROM Account WHERE PartyCode = ? "
                           "ORDER BY AccountID LIMIT 1"),
            {code});
        if (!rs.isEmpty())
            found = rs.value(0).toLongLong();
        failed = false;
    });
    if (failed)
        return true;
    if (!found) {
        // The party chosen before no longer matches the box: forget it, so
        // the code saved and the account posted can never differ.
        clearFarmer();
        desktop::message(QStringLiteral("No Party Found of this Code"), desktop::programTitle(),
                         MsgIcon::Information);
        txtPartyCode->setFocus(Qt::OtherFocusReason);
        txtPartyCode->selectAll();
        return true;
    }
    SelectFarmer(*found);
    ui::moveFocus(this, txtPartyCode, ui::Move::NextBox);
    return true;
}

// A lookup that found nothing forgets the farmer chosen before, so the code
// in the box and the account saved can never differ.
void CollectionForm::farmerNotFound()
{
    clearFarmer();
    if (m_codeBox)
        m_codeBox->hideSearchList();
    // Enter goes on from the entry number box, which lands back in the code
    // box.
    txtVchNo->setFocus(Qt::OtherFocusReason);
}

void CollectionForm::clearFarmer()
{
    m_accountId = 0;
    m_shownCode.clear();
    for (QLabel *label : {lblFarmerName, lblPrintName, lblMobile})
        label->clear();
    imgPhoto->clear();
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
    bool done = false;
    qint64 slipNotTaken = 0;
    runTrapped([&] {
        rates::EntryBoxes boxes = gatherBoxes();
        if (m_profile.checksPour)
            CompleteEntry(boxes);
        copyBack(boxes, boxes.filled());
        MilkEntry entry = gatherEntry();
        const SaveResult result =
            m_saver(session().company(), entry, SaveMode::Screen, QDateTime::currentDateTime());
        switch (result.status) {
        case SaveResult::Status::InvalidFarmer:
            refuseParty(txtPartyCode);
            return;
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
        case SaveResult::Status::Saved: {
            lblTime->setText(result.time);
            if (result.renumberedTo) {
                tellRenumbered(entry.vchNo, *result.renumberedTo);
                entry.vchNo = QString::number(*result.renumberedTo);
            }
            // The entry is stored: whatever the slip, SMS or WhatsApp do, the
            // screen moves on to the next entry, except when the printer did
            // not take the slip: then the stored entry stays on the screen,
            // not taken for printed, to be saved and printed again.
            modReportControl::PrintRun slip;
            if (m_profile.afterSave)
                m_profile.afterSave(session(), entry, result.voucherId);
            else
                RunAfterSave(session(), m_variant, entry, result.voucherId);
            if (slip.stopped())
                slipNotTaken = result.voucherId;
            break;
        }
        }
        done = true;
    });
    if (done && slipNotTaken) {
        // Only ever as the stored entry, never as typed boxes a second save
        // would store again.
        showStoredEntry(slipNotTaken);
        if (!isStored())
            slipNotTaken = 0;
    }
    if (done) {
        if (!slipNotTaken) {
            clearEntry();
            setNewEntryMode();
        }
        refreshDayList();
        if (m_devices) {
            hideWeighingPanel();
            m_devices->closeAfterSave();
        }
        // The slip may have opened in a window of its own: the keys stay
        // with it until the clerk comes back here.
        focusBox(txtVchNo);
    }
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
        const platform::RecordSet numbering =
            session().openRecordset(QStringLiteral("SELECT ") + m_profile.numberCheckColumn +
                                    QStringLiteral(" FROM VoucherNumbering"));
        if (!numbering.isEmpty() && numbering.value(0).toString() == QLatin1String("Not Required"))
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
