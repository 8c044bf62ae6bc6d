/*
 * Fills the entry boxes from an account's last milk line, found by transaction type, shift, milk
 * type and account. Readings are copied first, if the settings ask for it, then the rates that the
 * milk type's formula set selects. Without such a line, the milk rate can come from the settings
 * instead.
 */
#include "previousrates.h"

#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"

namespace rates {
namespace {

double numberIn(const platform::RecordSet &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    // A Null column throws instead of counting as 0; boxes written before it keep their new text.
    if (v.isNull())
        throw platform::RuntimeError::invalidUseOfNull();
    return v.typeId() == QMetaType::QString ? numbers::valOf(v.toString()) : v.toDouble();
}

void copyRate(EntryBoxes &boxes, Box box, const platform::RecordSet &row, const char *column)
{
    // Three decimals, so a stored 7.5 shows as 7.500.
    boxes.setText(box, numbers::formatFixed(numberIn(row, column), 3));
}

void copyBuffaloRates(EntryBoxes &boxes, const platform::RecordSet &row, const RateSettings &s)
{
    if (is(s.BuffaloMilkPurchaseSet, u"Set 5")) {
        copyRate(boxes, Box::FatRate, row, "FatRate");
        copyRate(boxes, Box::SNFRate, row, "SNFRate");
    } else if (is(s.BuffaloMilkPurchaseSet, u"Set 7")) {
        copyRate(boxes, Box::SNFRate, row, "SNFRate");
    } else {
        copyRate(boxes, Box::MilkRate, row, "MilkRate");
    }
}

// Unlike buffalo milk, which falls back to the milk rate, a cow set not listed here copies
// nothing.
void copyCowRates(EntryBoxes &boxes, const platform::RecordSet &row, const RateSettings &s)
{
    const TextSetting &set = s.CowMilkPurchaseSet;
    if (is(set, u"Set 1") || is(set, u"Set 2") || is(set, u"Set 4") || is(set, u"Set 10")) {
        copyRate(boxes, Box::MilkRate, row, "MilkRate");
    } else if (is(set, u"Set 3") || is(set, u"Set 5")) {
        copyRate(boxes, Box::FatRate, row, "FatRate");
        copyRate(boxes, Box::SNFRate, row, "SNFRate");
    }
}

} // namespace

void applyPreviousRates(RateQueries &queries, EntryBoxes &boxes, double accountId,
                        RateSettings &settings, const QString &transactionType)
{
    const platform::RecordSet row =
        queries.lastMilkLine(transactionType, boxes.shift, boxes.milkType, accountId);
    if (row.isEmpty()) {
        if (settings.ratesFromSettings() && (boxes.isBuffalo() || boxes.isCow())) {
            const double rate = numberOf(boxes.isBuffalo() ? settings.ON1 : settings.ON2);
            boxes.setText(Box::MilkRate, numbers::plainNumber(rate));
        }
        return;
    }
    if (settings.copiesPreviousReadings()) {
        boxes.setText(Box::FatPercentage, numbers::plainNumber(numberIn(row, "FatPercentage")));
        boxes.setText(Box::CLRPercentage, numbers::plainNumber(numberIn(row, "CLRPercentage")));
        boxes.setText(Box::SNFAddition, numbers::plainNumber(numberIn(row, "SNFAddition")));
    }
    if (boxes.isBuffalo()) {
        // Read again through the caller's reference, so the caller also goes on with the fresh
        // settings.
        settings = queries.settings();
        copyBuffaloRates(boxes, row, settings);
    } else if (boxes.isCow() && boxes.value(Box::CLRPercentage) != 0) {
        // The CLR tested is the box's, including one just copied above; at 0 both rates and
        // settings stay as they were.
        settings = queries.settings();
        copyCowRates(boxes, row, settings);
    }
}

} // namespace rates
