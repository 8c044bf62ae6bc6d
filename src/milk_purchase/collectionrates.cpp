// The rate engine on the collection form's boxes: the engine works on a copy
// of the boxes, and exactly the boxes it filled are copied back.
#include "collectionform.h"
#include "collectionform_p.h"

#include "data/captions.h"
#include "platform/core/numbers.h"

#include <QComboBox>
#include <QLineEdit>

using rates::Box;
namespace desktop = platform::desktop;

namespace milk_purchase {

using namespace collection;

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

} // namespace milk_purchase
