// The readings of the screen with devices on the collection form: the
// analyzer's reading into the boxes, the weighing panel and the scale's
// weight into the litres.
#include "collectionform.h"
#include "collectionform_p.h"

#include "devices.h"

#include "data/captions.h"
#include "data/session.h"
#include "platform/core/numbers.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace milk_purchase {

using namespace collection;

void CollectionForm::setAddedWater(const QString &text)
{
    m_addedWater = text;
    if (lblAddedWater)
        lblAddedWater->setText(text.isEmpty() ? QString()
                                              : QStringLiteral("Added Water :  ") + text +
                                                    QStringLiteral(" %"));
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

} // namespace milk_purchase
