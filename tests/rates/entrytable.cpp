/*
 * Turns short "Name=value" texts into rate entries and settings, and checks an entry's boxes
 * against such texts. pairsOf does the splitting for all of them, and shortBox maps the short
 * names to boxes. A test builds its input with entry and settingsFrom, lets the rate code work on
 * it, then passes the boxes to compareBoxes. Unknown names end the program, so a typing mistake in
 * a table cannot pass unnoticed.
 */
#include "entrytable.h"

#include <QStringList>

#include <utility>

using rates::Box;
using rates::RateSettings;

namespace ratetest {
namespace {

const std::pair<const char *, Box> shortNames[] = {
    {"Qty", Box::Qty},           {"FAT", Box::FatPercentage},   {"CLR", Box::CLRPercentage},
    {"SNF", Box::SNFPercentage}, {"SNFAdd", Box::SNFAddition},  {"FatKg", Box::FATKg},
    {"SNFKg", Box::SNFKg},       {"FatRate", Box::FatRate},     {"SNFRate", Box::SNFRate},
    {"FatAmt", Box::FatAmt},     {"SNFAmt", Box::SNFAmt},       {"Rate", Box::MilkRate},
    {"Amount", Box::Subtotal},   {"AccountID", Box::AccountID},
};

// "A=1; B=2" into name/value pairs; blanks around either are dropped.
QList<std::pair<QString, QString>> pairsOf(const QString &text)
{
    QList<std::pair<QString, QString>> pairs;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first equals sign splits, so "A=1=2" gives A the value "1=2". A part without
        // one becomes a name with an empty value, and a part without a name is dropped.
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
        // The match is exact and minds case: "FAT" is found, "Fat" is not.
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
    // Comes after the texts are set, so that setting them does not count as filling when
    // compareBoxes asks wasFilled.
    e.clearFilled();
    return e;
}

RateSettings settingsFrom(const QString &pairs)
{
    const QStringList columns = RateSettings::columnNames();
    QVariantMap row;
    // Puts every column into the row as Null first, so settings a test leaves out are present but
    // Null.
    for (const QString &column : columns)
        row.insert(column, QVariant());
    for (const auto &[name, value] : pairsOf(pairs)) {
        if (!columns.contains(name))
            qFatal("unknown setting %s", qPrintable(name));
        // When a name is given twice, the last value wins.
        row[name] = value == QLatin1String("Null") ? QVariant() : QVariant(value);
    }
    return RateSettings::fromOptions(data::Options::fromRow(row));
}

QString compareBoxes(const rates::EntryBoxes &boxes, const QString &expected, const QString &kept)
{
    for (const auto &[name, value] : pairsOf(expected)) {
        const QString shown = boxes.text(shortBox(name));
        // Compares texts, not numbers: "7" and "7.0" differ.
        if (shown != value)
            return name + QStringLiteral(" shows \"") + shown + QStringLiteral("\", expected \"") +
                   value + QLatin1Char('"');
        // The right text alone is not enough, since it may have been there from the start; the box
        // must also have been written.
        if (!boxes.wasFilled(shortBox(name)))
            return name + QStringLiteral(" was expected to be written");
    }
    // Only the names matter here, so "SNF; CLR" without values is enough.
    for (const auto &[name, value] : pairsOf(kept)) {
        if (boxes.wasFilled(shortBox(name)))
            return name + QStringLiteral(" was written (\"") + boxes.text(shortBox(name)) +
                   QStringLiteral("\") but must keep its text");
    }
    return {};
}

} // namespace ratetest
