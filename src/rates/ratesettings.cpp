#include "ratesettings.h"

#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"

namespace rates {
namespace {

TextSetting textOf(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// SQLite keeps what was stored: a number column may hand back a text, which
// then reads as its leading number.
NumberSetting numberFrom(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString)
        return numbers::valOf(v.toString());
    return v.toDouble();
}

} // namespace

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
    return numbers::valOf(*setting);
}

namespace {

using TextColumn = std::pair<const char *, TextSetting RateSettings::*>;
using NumberColumn = std::pair<const char *, NumberSetting RateSettings::*>;

const TextColumn textColumns[] = {
    {"GetMilkRates", &RateSettings::GetMilkRates},
    {"OT11", &RateSettings::OT11},
    {"OT12", &RateSettings::OT12},
    {"BuffaloMilkPurchaseSet", &RateSettings::BuffaloMilkPurchaseSet},
    {"CowMilkPurchaseSet", &RateSettings::CowMilkPurchaseSet},
    {"OT15", &RateSettings::OT15},
    {"OT6", &RateSettings::OT6},
    {"BillFooter4", &RateSettings::BillFooter4},
    {"MaintainBillingDetails", &RateSettings::MaintainBillingDetails},
    {"BillFooter2", &RateSettings::BillFooter2},
    {"BillFooter3", &RateSettings::BillFooter3},
    {"OT14", &RateSettings::OT14},
    {"PartyLastPrice", &RateSettings::PartyLastPrice},
    {"OT1", &RateSettings::OT1},
};

const NumberColumn numberColumns[] = {
    {"DefaultSNFAddition", &RateSettings::DefaultSNFAddition},
    {"DefaultSNFAdditionCow", &RateSettings::DefaultSNFAdditionCow},
    {"ON1", &RateSettings::ON1},
    {"ON2", &RateSettings::ON2},
    {"ON6", &RateSettings::ON6},
    {"ON7", &RateSettings::ON7},
    {"ON8", &RateSettings::ON8},
    {"ON9", &RateSettings::ON9},
    {"ON10", &RateSettings::ON10},
    {"BFatMin", &RateSettings::BFatMin},
    {"BFatMax", &RateSettings::BFatMax},
    {"BFatInterval", &RateSettings::BFatInterval},
    {"BSNFMin", &RateSettings::BSNFMin},
    {"BSnfMax", &RateSettings::BSnfMax},
    {"BSnfInterval", &RateSettings::BSnfInterval},
    {"CFatMin", &RateSettings::CFatMin},
    {"CFatMax", &RateSettings::CFatMax},
    {"CFatInterval", &RateSettings::CFatInterval},
    {"CSNFMin", &RateSettings::CSNFMin},
    {"CSNFMax", &RateSettings::CSNFMax},
    {"CSNFInterval", &RateSettings::CSNFInterval},
};

} // namespace

QStringList RateSettings::columnNames()
{
    QStringList names;
    for (const auto &[name, member] : textColumns)
        names << QLatin1String(name);
    for (const auto &[name, member] : numberColumns)
        names << QLatin1String(name);
    return names;
}

RateSettings RateSettings::read(const platform::Database &db)
{
    return fromOptions(data::Options::read(db));
}

RateSettings RateSettings::fromOptions(const data::Options &options)
{
    options.requireRow();
    RateSettings s;
    for (const auto &[name, member] : textColumns)
        s.*member = textOf(options.stored(QString::fromLatin1(name)));
    for (const auto &[name, member] : numberColumns)
        s.*member = numberFrom(options.stored(QString::fromLatin1(name)));
    return s;
}

RateMethod RateSettings::rateMethod() const
{
    const std::pair<QStringView, RateMethod> words[] = {
        {u"Set Wise", RateMethod::SetWise},
        {u"List Wise", RateMethod::ListWise},
        {u"Seperate", RateMethod::Separate},
        {u"Combined", RateMethod::Combined},
    };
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
    r.ON1 = numberFrom(row.value(u"ON1"));
    r.OT1 = textOf(row.value(u"OT1"));
    r.ON2 = numberFrom(row.value(u"ON2"));
    r.OT2 = textOf(row.value(u"OT2"));
    r.ON3 = numberFrom(row.value(u"ON3"));
    r.ON4 = numberFrom(row.value(u"ON4"));
    return r;
}

} // namespace rates
