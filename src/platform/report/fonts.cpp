#include "fonts_p.h"

#include "design_p.h"

namespace platform::report {

namespace {

// The Noto family of each Indian script.
struct ScriptFamily
{
    QChar::Script script;
    const char *family;
};

constexpr ScriptFamily ScriptFamilies[] = {
    {QChar::Script_Devanagari, "Noto Sans Devanagari"},
    {QChar::Script_Bengali, "Noto Sans Bengali"},
    {QChar::Script_Gurmukhi, "Noto Sans Gurmukhi"},
    {QChar::Script_Gujarati, "Noto Sans Gujarati"},
    {QChar::Script_Oriya, "Noto Sans Oriya"},
    {QChar::Script_Tamil, "Noto Sans Tamil"},
    {QChar::Script_Telugu, "Noto Sans Telugu"},
    {QChar::Script_Kannada, "Noto Sans Kannada"},
    {QChar::Script_Malayalam, "Noto Sans Malayalam"},
};

// The Noto family of the first character in an Indian script, if any.
QString scriptFamily(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x0900)
            continue;
        const QChar::Script script = c.script();
        for (const ScriptFamily &known : ScriptFamilies) {
            if (known.script == script)
                return QLatin1String(known.family);
        }
    }
    return {};
}

} // namespace

QFont makeFont(const TextStyle &style, const QString &text)
{
    QFont font;
    if (style.family.isEmpty()) {
        const QString script = scriptFamily(text);
        if (script.isEmpty())
            font.setFamilies({defaultFamily()});
        else
            font.setFamilies({script, defaultFamily()});
    } else {
        font.setFamilies({style.family});
    }
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // Unhinted outlines measure the same at every resolution, so the layout
    // made at one resolution holds on the page drawn at another.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace platform::report
