#include "ratesettings.h"

#include "numbers.h"
#include "vberror.h"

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
        return valOf(v.toString());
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
        throw VbError::invalidUseOfNull();
    return *setting;
}

double numberOf(const TextSetting &setting)
{
    if (!setting)
        throw VbError::invalidUseOfNull();
    return valOf(*setting);
}

RateSettings RateSettings::read(const platform::Database &db)
{
    return fromRecord(db.query(QStringLiteral("SELECT * FROM Options")));
}

RateSettings RateSettings::fromRecord(const platform::RecordSet &o)
{
    RateSettings s;
    const auto text = [&o](const char *name) { return textOf(o.value(QString::fromLatin1(name))); };
    const auto number = [&o](const char *name) { return numberFrom(o.value(QString::fromLatin1(name))); };
    s.GetMilkRates = text("GetMilkRates");
    s.OT11 = text("OT11");
    s.OT12 = text("OT12");
    s.BuffaloMilkPurchaseSet = text("BuffaloMilkPurchaseSet");
    s.CowMilkPurchaseSet = text("CowMilkPurchaseSet");
    s.OT15 = text("OT15");
    s.OT6 = text("OT6");
    s.DefaultSNFAddition = number("DefaultSNFAddition");
    s.DefaultSNFAdditionCow = number("DefaultSNFAdditionCow");
    s.BillFooter4 = text("BillFooter4");
    s.MaintainBillingDetails = text("MaintainBillingDetails");
    s.BillFooter2 = text("BillFooter2");
    s.BillFooter3 = text("BillFooter3");
    s.OT14 = text("OT14");
    s.ON1 = number("ON1");
    s.ON2 = number("ON2");
    s.ON6 = number("ON6");
    s.ON7 = number("ON7");
    s.ON8 = number("ON8");
    s.ON9 = number("ON9");
    s.ON10 = number("ON10");
    s.PartyLastPrice = text("PartyLastPrice");
    s.OT1 = text("OT1");
    s.BFatMin = number("BFatMin");
    s.BFatMax = number("BFatMax");
    s.BFatInterval = number("BFatInterval");
    s.BSNFMin = number("BSNFMin");
    s.BSnfMax = number("BSnfMax");
    s.BSnfInterval = number("BSnfInterval");
    s.CFatMin = number("CFatMin");
    s.CFatMax = number("CFatMax");
    s.CFatInterval = number("CFatInterval");
    s.CSNFMin = number("CSNFMin");
    s.CSNFMax = number("CSNFMax");
    s.CSNFInterval = number("CSNFInterval");
    return s;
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
