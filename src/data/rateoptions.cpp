/*
 * Reads the rate settings out of the options row into a RateOptions value. Two tables pair a
 * column name with the member that receives it, one for texts and one for numbers. rateOptions()
 * walks both and passes each stored cell through textSetting or numberSetting, while columnNames()
 * lists the names from the same pairs, so one new pair here serves both.
 */
#include "options.h"

#include "platform/core/numbers.h"

// The settings the rate routines read, as stored: a column the clerk never
// set stays empty (Null), so a rate routine can tell it from a zero.
namespace data {

TextSetting textSetting(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

NumberSetting numberSetting(const QVariant &value)
{
    // Only Null means unset. An empty text is not Null to QVariant, so it goes on to valOf and
    // comes back as a set number.
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString)
        return numbers::valOf(value.toString());
    return value.toDouble();
}

namespace {

using TextColumn = std::pair<const char *, TextSetting RateOptions::*>;
using NumberColumn = std::pair<const char *, NumberSetting RateOptions::*>;

const TextColumn rateTextColumns[] = {
    {"GetMilkRates", &RateOptions::GetMilkRates},
    {"OT11", &RateOptions::OT11},
    {"OT12", &RateOptions::OT12},
    {"BuffaloMilkPurchaseSet", &RateOptions::BuffaloMilkPurchaseSet},
    {"CowMilkPurchaseSet", &RateOptions::CowMilkPurchaseSet},
    {"OT15", &RateOptions::OT15},
    {"OT6", &RateOptions::OT6},
    {"BillFooter4", &RateOptions::BillFooter4},
    {"MaintainBillingDetails", &RateOptions::MaintainBillingDetails},
    {"BillFooter2", &RateOptions::BillFooter2},
    {"BillFooter3", &RateOptions::BillFooter3},
    {"OT14", &RateOptions::OT14},
    {"PartyLastPrice", &RateOptions::PartyLastPrice},
    {"OT1", &RateOptions::OT1},
};

// The members of one table share a type, so a name paired with the wrong member still compiles:
// "BFatMin" beside &RateOptions::BFatMax would quietly fill the maximum.
const NumberColumn rateNumberColumns[] = {
    {"DefaultSNFAddition", &RateOptions::DefaultSNFAddition},
    {"DefaultSNFAdditionCow", &RateOptions::DefaultSNFAdditionCow},
    {"ON1", &RateOptions::ON1},
    {"ON2", &RateOptions::ON2},
    {"ON6", &RateOptions::ON6},
    {"ON7", &RateOptions::ON7},
    {"ON8", &RateOptions::ON8},
    {"ON9", &RateOptions::ON9},
    {"ON10", &RateOptions::ON10},
    {"BFatMin", &RateOptions::BFatMin},
    {"BFatMax", &RateOptions::BFatMax},
    {"BFatInterval", &RateOptions::BFatInterval},
    {"BSNFMin", &RateOptions::BSNFMin},
    {"BSnfMax", &RateOptions::BSnfMax},
    {"BSnfInterval", &RateOptions::BSnfInterval},
    {"CFatMin", &RateOptions::CFatMin},
    {"CFatMax", &RateOptions::CFatMax},
    {"CFatInterval", &RateOptions::CFatInterval},
    {"CSNFMin", &RateOptions::CSNFMin},
    {"CSNFMax", &RateOptions::CSNFMax},
    {"CSNFInterval", &RateOptions::CSNFInterval},
};

} // namespace

QStringList RateOptions::columnNames()
{
    QStringList names;
    for (const auto &[name, member] : rateTextColumns)
        names << QLatin1String(name);
    for (const auto &[name, member] : rateNumberColumns)
        names << QLatin1String(name);
    return names;
}

RateOptions Options::rateOptions() const
{
    RateOptions r;
    for (const auto &[name, member] : rateTextColumns)
        r.*member = textSetting(stored(QString::fromLatin1(name)));
    for (const auto &[name, member] : rateNumberColumns)
        r.*member = numberSetting(stored(QString::fromLatin1(name)));
    return r;
}

} // namespace data
