#include "fonts_p.h"

#include "design_p.h"

namespace platform::report {

namespace {

// The Noto family of the first character in an Indian script, if any.
QString scriptFamily(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x0900)
            continue;
        switch (c.script()) {
        case QChar::Script_Devanagari:
            return QStringLiteral("Noto Sans Devanagari");
        case QChar::Script_Bengali:
            return QStringLiteral("Noto Sans Bengali");
        case QChar::Script_Gurmukhi:
            return QStringLiteral("Noto Sans Gurmukhi");
        case QChar::Script_Gujarati:
            return QStringLiteral("Noto Sans Gujarati");
        case QChar::Script_Oriya:
            return QStringLiteral("Noto Sans Oriya");
        case QChar::Script_Tamil:
            return QStringLiteral("Noto Sans Tamil");
        case QChar::Script_Telugu:
            return QStringLiteral("Noto Sans Telugu");
        case QChar::Script_Kannada:
            return QStringLiteral("Noto Sans Kannada");
        case QChar::Script_Malayalam:
            return QStringLiteral("Noto Sans Malayalam");
        default:
            break;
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
