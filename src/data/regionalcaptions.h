#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The language pack's font and texts for a screen's controls, read as
// values; the screen layer puts them on the controls.
namespace data {

// One control that a screen labels from the language pack, found by its
// object name.
struct RegionalCaption
{
    const char *control;
    const char *key = nullptr; // the pack's column of its text; none: the font only
    int sizeStep = 0;          // points over the pack's size (a heading is larger)
    bool sized = true;         // false: takes the pack's family and keeps its size
};

// Where the pack gives no text for a control (no pack, no active row, an
// empty caption): the control keeps its own, or shows the English word of
// the key (for headings and lists, which never show an empty caption).
enum class WithoutCaption
{
    Pack,    // the pack's text as it reads, "" included; an unreadable key keeps the control's
    English, // the English word (data::CaptionOrEnglish)
};

// The pack's font and texts for a screen's controls. Every part is read on
// its own: a part the pack cannot give is unset (a text: absent), and its
// controls keep what they had.
struct RegionalCaptions
{
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    QList<RegionalCaption> controls;
    QMap<QString, QString> labels; // control name → its text
};

RegionalCaptions ReadRegionalCaptions(const QList<RegionalCaption> &controls,
                                      WithoutCaption missing = WithoutCaption::Pack);

} // namespace data
