/*
 * Looks up each listed control by object name and gives it the caption set's font and, for a
 * QLabel, its text.
 */
#include "regionalcaptions.h"

#include <QLabel>

namespace ui {

void ApplyRegionalCaptions(QWidget *screen, const RegionalCaptions &captions)
{
    for (const RegionalCaption &control : captions.controls) {
        const QString name = QLatin1String(control.control);
        auto *widget = screen->findChild<QWidget *>(name);
        if (!widget)
            continue;
        // Starting from the control's own font keeps its weight and whatever the captions leave
        // unset.
        QFont font = widget->font();
        if (captions.fontName)
            font.setFamily(*captions.fontName);
        // Qt accepts only point sizes above 0: size 9 with step -2 gives 7, while size 2 keeps the
        // old size.
        if (control.sized && captions.fontSize && *captions.fontSize + control.sizeStep > 0)
            font.setPointSizeF(*captions.fontSize + control.sizeStep);
        widget->setFont(font);
        auto *label = qobject_cast<QLabel *>(widget);
        const auto text = captions.labels.constFind(name);
        if (label && text != captions.labels.cend())
            label->setText(*text);
    }
}

void ApplyRegionalCaptions(QWidget *screen, std::initializer_list<RegionalCaption> controls,
                           WithoutCaption missing)
{
    ApplyRegionalCaptions(screen, ReadRegionalCaptions(QList<RegionalCaption>(controls), missing));
}

} // namespace ui
