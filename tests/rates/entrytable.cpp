#include "entrytable.h"

#include "rates/numbers.h"

#include <QStringList>

#include <utility>

using rates::Box;
using rates::RateSettings;

namespace ratetest {
namespace {

const std::pair<const char *, Box> shortNames[] = {
    {"Qty", Box::Qty},         {"FAT", Box::FatPercentage}, {"CLR", Box::CLRPercentage},
    {"SNF", Box::SNFPercentage}, {"SNFAdd", Box::SNFAddition}, {"FatKg", Box::FATKg},
    {"SNFKg", Box::SNFKg},     {"FatRate", Box::FatRate},   {"SNFRate", Box::SNFRate},
    {"FatAmt", Box::FatAmt},   {"SNFAmt", Box::SNFAmt},     {"Rate", Box::MilkRate},
    {"Amount", Box::Subtotal}, {"AccountID", Box::AccountID},
};

const std::pair<const char *, rates::TextSetting RateSettings::*> textSettings[] = {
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

const std::pair<const char *, rates::NumberSetting RateSettings::*> numberSettings[] = {
    {"DefaultSNFAddition", &RateSettings::DefaultSNFAddition},
    {"DefaultSNFAdditionCow", &RateSettings::DefaultSNFAdditionCow},
    {"ON1", &RateSettings::ON1},
    {"ON2", &RateSettings::ON2},
    {"ON6", &RateSettings::ON6},
    {"ON7", &RateSettings::ON7},
    {"ON8", &RateSettings::ON8},
    {"ON9", &RateSettings::ON9},
    {"ON10", &RateSettings::ON10},
};

// "A=1; B=2" into name/value pairs; blanks around either are dropped.
QList<std::pair<QString, QString>> pairsOf(const QString &text)
{
    QList<std::pair<QString, QString>> pairs;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString name = part.left(eq < 0 ? part.size() : eq).trimmed();
        if (!name.isEmpty())
            pairs.append({name, eq < 0 ? QString() : part.mid(eq + 1).trimmed()});
    }
    return pairs;
}

} // namespace

Box shortBox(QStringView name)
{
    for (const auto &[text, box] : shortNames) {
        if (name == QLatin1String(text))
            return box;
    }
    qFatal("unknown box %s", qPrintable(name.toString()));
}

rates::EntryBoxes entry(const QString &milkType, const QString &boxes)
{
    rates::EntryBoxes e;
    e.milkType = milkType;
    for (const auto &[name, value] : pairsOf(boxes))
        e.setText(shortBox(name), value);
    e.clearFilled();
    return e;
}

void applySettings(RateSettings &settings, const QString &text)
{
    for (const auto &[name, value] : pairsOf(text)) {
        bool found = false;
        for (const auto &[column, member] : textSettings) {
            if (name == QLatin1String(column)) {
                settings.*member = value == QLatin1String("Null") ? rates::TextSetting() : value;
                found = true;
            }
        }
        for (const auto &[column, member] : numberSettings) {
            if (name == QLatin1String(column)) {
                settings.*member = value == QLatin1String("Null") ? rates::NumberSetting()
                                                                  : rates::valOf(value);
                found = true;
            }
        }
        if (!found)
            qFatal("unknown setting %s", qPrintable(name));
    }
}

RateSettings settingsFrom(const QString &pairs)
{
    RateSettings settings;
    applySettings(settings, pairs);
    return settings;
}

QString compareBoxes(const rates::EntryBoxes &boxes, const QString &expected, const QString &kept)
{
    for (const auto &[name, value] : pairsOf(expected)) {
        const QString shown = boxes.text(shortBox(name));
        if (shown != value)
            return name + QStringLiteral(" shows \"") + shown + QStringLiteral("\", expected \"") + value
                + QLatin1Char('"');
        if (!boxes.wasFilled(shortBox(name)))
            return name + QStringLiteral(" was expected to be written");
    }
    for (const auto &[name, value] : pairsOf(kept)) {
        if (boxes.wasFilled(shortBox(name)))
            return name + QStringLiteral(" was written (\"") + boxes.text(shortBox(name))
                + QStringLiteral("\") but must keep its text");
    }
    return {};
}

} // namespace ratetest
