// The entry's number and its farmer on the collection form: the proposal and
// check of the entry number, and the farmer found by his code.
#include "collectionform.h"
#include "collectionform_p.h"

#include "devices.h"
#include "farmerselection.h"

#include "data/captions.h"
#include "data/lookups.h"
#include "data/numbering.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "ui/farmercodebox.h"
#include "ui/keyboard.h"
#include "ui/photo.h"
#include "ui/screens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace milk_purchase {

using namespace collection;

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
    qint64 found = 0;
    bool failed = false;
    runTrapped([&] {
        failed = true;
        found = data::AccountOfCode(session().company(), numbers::valOf(txtPartyCode->text()));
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
    SelectFarmer(found);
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

} // namespace milk_purchase
