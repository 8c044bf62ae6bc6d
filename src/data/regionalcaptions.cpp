/*
 * Collects a screen's font name, font size and label texts from the language pack into one value.
 * The font parts are read through attempt(), which turns an exception into an unset optional, so
 * one failing part does not stop the others. The labels are then gathered control by control,
 * under the control's object name.
 */
#include "regionalcaptions.h"

#include "captions.h"

#include <exception>

namespace data {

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
            missing == WithoutCaption::English ? std::optional<QString>(data::CaptionOrEnglish(key))
                                               : attempt([&] { return LanguageText(key); });
        if (text)
            captions.labels.insert(QLatin1String(control.control), *text);
    }
    return captions;
}

} // namespace data
