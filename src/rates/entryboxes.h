#pragma once

#include <QList>
#include <QString>

#include <array>
#include <bitset>

namespace rates {

// The values of a milk entry that the rate routines read and write. The
// milk purchase, device-less purchase and milk sale screens show the inputs
// and the price in boxes (txtQty, ..., txtSubtotal) and keep the rest.
enum class Box
{
    Qty,           // litres
    FatPercentage, // FAT %
    CLRPercentage, // CLR reading
    SNFPercentage, // SNF %
    SNFAddition,
    FATKg,
    SNFKg,
    FatRate,
    SNFRate,
    FatAmt,
    SNFAmt,
    MilkRate,  // milk rate per litre
    Subtotal,  // the amount of the entry
    AccountID, // the chosen farmer or party
};
inline constexpr int BoxCount = int(Box::AccountID) + 1;

inline constexpr auto MilkTypeBuffalo = "Buffalo";
inline constexpr auto MilkTypeCow = "Cow";

// One milk entry as its screen shows it: the text of every box, plus the
// stored words of the chosen milk type ("Buffalo", "Cow", or empty) and
// shift ("Morning", "Evening", or empty). The screen takes those words from
// the position of the chosen list item, never from its caption.
//
// The rate routines work on the texts: a value they compute is written as
// text through its display format and read back from that text by the next
// step. Every box they write is remembered, so the screen can copy exactly
// those back into its widgets.
class EntryBoxes
{
public:
    const QString &text(Box box) const { return m_texts[size_t(box)]; }
    // The number at the start of the box's text (valOf).
    double value(Box box) const;
    // Writes a box and remembers it as filled.
    void setText(Box box, const QString &text);

    QString milkType;
    QString shift;

    bool isBuffalo() const { return milkType == QLatin1String(MilkTypeBuffalo); }
    bool isCow() const { return milkType == QLatin1String(MilkTypeCow); }

    // The boxes written since the last clearFilled(), in box order.
    QList<Box> filled() const;
    bool wasFilled(Box box) const { return m_filled.test(size_t(box)); }
    void clearFilled() { m_filled.reset(); }

private:
    std::array<QString, BoxCount> m_texts;
    std::bitset<BoxCount> m_filled;
};

} // namespace rates
