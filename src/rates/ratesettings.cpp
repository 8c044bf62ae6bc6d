/*
 * Gives the stored option texts and numbers their meaning for pricing, and keeps Null apart from 0
 * and from empty text. The flag and method tests go through one exact word comparison, so an
 * unknown or Null setting switches its feature off instead of failing. Values needed for
 * arithmetic go through numberOf, which throws on Null.
 */
#include "ratesettings.h"

#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"

namespace rates {

bool is(const TextSetting &setting, QStringView word)
{
    return setting.has_value() && *setting == word;
}

bool isSet(const NumberSetting &setting)
{
    return setting.has_value() && *setting != 0.0;
}

double numberOf(const NumberSetting &setting)
{
    if (!setting)
        throw platform::RuntimeError::invalidUseOfNull();
    return *setting;
}

double numberOf(const TextSetting &setting)
{
    if (!setting)
        throw platform::RuntimeError::invalidUseOfNull();
    // Only Null throws; text that does not start with a number is read as 0.
    return numbers::valOf(*setting);
}

RateSettings RateSettings::read(const platform::Database &db)
{
    return fromOptions(data::Options::read(db));
}

RateSettings RateSettings::fromOptions(const data::Options &options)
{
    // requireRow comes first, so a missing row throws instead of yielding a record full of Nulls.
    return RateSettings{options.requireRow().rateOptions()};
}

RateMethod RateSettings::rateMethod() const
{
    const std::pair<QStringView, RateMethod> words[] = {
        {u"Set Wise", RateMethod::SetWise},
        {u"List Wise", RateMethod::ListWise},
        {u"Seperate", RateMethod::Separate},
        {u"Combined", RateMethod::Combined},
    };
    // Falling out of the loop means no method: "set wise" or "Separate" matches none of the words.
    for (const auto &[word, method] : words) {
        if (is(GetMilkRates, word))
            return method;
    }
    return RateMethod::None;
}

RateMethod RateSettings::separateMethod(bool buffalo) const
{
    const TextSetting &own = buffalo ? OT11 : OT12;
    if (is(own, u"Set Wise"))
        return RateMethod::SetWise;
    if (is(own, u"List Wise"))
        return RateMethod::ListWise;
    // "Combined" and "Seperate" also end here, so one milk type cannot choose either as its own
    // method.
    return RateMethod::None;
}

bool RateSettings::readsClr() const
{
    return is(OT15, u"FAT/CLR");
}

bool RateSettings::derivesSnfFromClr() const
{
    return is(OT6, u"Y");
}

bool RateSettings::ratesFromSettings() const
{
    return is(OT14, u"Y");
}

bool RateSettings::copiesPreviousReadings() const
{
    return is(OT1, u"Y");
}

FarmerRates FarmerRates::fromRecord(const platform::RecordSet &row)
{
    FarmerRates r;
    r.ON1 = data::numberSetting(row.value(u"ON1"));
    r.OT1 = data::textSetting(row.value(u"OT1"));
    r.ON2 = data::numberSetting(row.value(u"ON2"));
    r.OT2 = data::textSetting(row.value(u"OT2"));
    r.ON3 = data::numberSetting(row.value(u"ON3"));
    r.ON4 = data::numberSetting(row.value(u"ON4"));
    return r;
}

} // namespace rates
