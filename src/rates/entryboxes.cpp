/*
 * Marks a box as filled on every write, even when its text stays the same, and lists the marked
 * boxes in enum order.
 */
#include "entryboxes.h"

#include "platform/core/numbers.h"

namespace rates {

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
