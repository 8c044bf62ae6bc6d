#include "regionalcaptions.h"

#include "data/captions.h"

#include <QLabel>

#include <exception>

namespace ui {

namespace {

// Runs one reading step; a failing step leaves its part unset.
template <class F> auto attempt(F &&step) -> std::optional<decltype(step())>
{
    try {
        return step();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

RegionalCaptions ReadRegionalCaptions(const QList<RegionalCaption> &controls,
                                      WithoutCaption missing)
{
    using modVoucherModify::LanguageText;
    RegionalCaptions captions;
    captions.controls = controls;
    captions.fontName = attempt([] { return LanguageText(QStringLiteral("FontName")); });
    // A size that is no number leaves the controls' sizes as they are.
    if (const auto size = attempt([] { return LanguageText(QStringLiteral("FontSize")); })) {
        bool number = false;
        const double points = size->trimmed().toDouble(&number);
        if (number)
            captions.fontSize = points;
    }
    for (const RegionalCaption &control : controls) {
        if (!control.key)
            continue;
        const QString key = QLatin1String(control.key);
        const std::optional<QString> text =
            missing == WithoutCaption::English
                ? std::optional<QString>(modVoucherModify::CaptionOrEnglish(key))
                : attempt([&] { return LanguageText(key); });
        if (text)
            captions.labels.insert(QLatin1String(control.control), *text);
    }
    return captions;
}

void ApplyRegionalCaptions(QWidget *screen, const RegionalCaptions &captions)
{
    for (const RegionalCaption &control : captions.controls) {
        const QString name = QLatin1String(control.control);
        auto *widget = screen->findChild<QWidget *>(name);
        if (!widget)
            continue;
        QFont font = widget->font();
        if (captions.fontName)
            font.setFamily(*captions.fontName);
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
