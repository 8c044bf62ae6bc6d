#include "entryboxes.h"

#include "platform/core/numbers.h"

namespace rates {
namespace {

constexpr std::array<const char *, BoxCount> boxNames = {
    "txtQty",    "txtFatPercentage", "txtCLRPercentage", "txtSNFPercentage", "txtSNFAddition",
    "txtFATKg",  "txtSNFKg",         "txtFatRate",       "txtSNFRate",       "txtFatAmt",
    "txtSNFAmt", "txtMilkRate",      "txtSubtotal",      "txtAccountID",
};

} // namespace

QString EntryBoxes::boxName(Box box)
{
    return QLatin1String(boxNames[size_t(box)]);
}

std::optional<Box> EntryBoxes::boxByName(QStringView name)
{
    for (int i = 0; i < BoxCount; ++i) {
        if (name == QLatin1String(boxNames[size_t(i)]))
            return Box(i);
    }
    return std::nullopt;
}

double EntryBoxes::value(Box box) const
{
    return numbers::valOf(text(box));
}

void EntryBoxes::setText(Box box, const QString &text)
{
    m_texts[size_t(box)] = text;
    m_filled.set(size_t(box));
}

QList<Box> EntryBoxes::filled() const
{
    QList<Box> boxes;
    for (int i = 0; i < BoxCount; ++i) {
        if (m_filled.test(size_t(i)))
            boxes.append(Box(i));
    }
    return boxes;
}

} // namespace rates
