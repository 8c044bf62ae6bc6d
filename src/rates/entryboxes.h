#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <bitset>
#include <optional>

namespace rates {

// The boxes of a milk entry screen that the rate routines read and write.
// The milk purchase, device-less purchase and milk sale screens hold boxes
// of these names (boxName()).
enum class Box
{
    Qty,           // txtQty: litres
    FatPercentage, // txtFatPercentage: FAT %
    CLRPercentage, // txtCLRPercentage: CLR reading
    SNFPercentage, // txtSNFPercentage: SNF %
    SNFAddition,   // txtSNFAddition
    FATKg,         // txtFATKg
    SNFKg,         // txtSNFKg
    FatRate,       // txtFatRate
    SNFRate,       // txtSNFRate
    FatAmt,        // txtFatAmt
    SNFAmt,        // txtSNFAmt
    MilkRate,      // txtMilkRate: milk rate per litre
    Subtotal,      // txtSubtotal: the amount of the entry
    AccountID,     // txtAccountID: the chosen farmer or party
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
    // The control name of a box: "txtQty", "txtFatPercentage", ...
    static QString boxName(Box box);
    static std::optional<Box> boxByName(QStringView name);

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
