/*
 * Works out the captions of the collection screens, which labels and boxes they show, and the
 * columns of their day list, and returns it all as plain data without touching a widget.
 * SetInputCaptions and SetListColumns read the Options row at each call and leave the choice to
 * InputCaptionsFor and DayListHeadings, which depend on their arguments alone.
 */
#include "purchasecaptions.h"

#include "data/captions.h"
#include "data/session.h"

#include <QVariant>

namespace milk_purchase {

namespace {

// Regional labels and the pack column of each; the title's column is the
// screen's. The title and the name line stand 5 points over the rest; the
// lists take the pack's family only.
const data::RegionalCaption RegionalLabels[] = {
    {"lblX1", "Code"},
    {"lblX2", "Litre"},
    {"lblX3", "Fat"},
    {"lblX4", "SNF"},
    {"lblX5", "MilkType"},
    {"lblX6", "MilkRate"},
    {"lblX7", "NetAmount"},
    {"lblX8", "Date"},
    {"lblX9", "Shift"},
    {"lblX11", "CLR"},
    {"lblPrintName", nullptr, 5},
    {"lblMsg", nullptr, 5},
    {.control = "cboShift", .sized = false},
    {.control = "cboMilkType", .sized = false},
};

// Each caption exists twice under one number: label(4, true) gives "lblV4" for English, label(4,
// false) gives "lblX4" for the regional text.
QString label(int number, bool english)
{
    return QLatin1String(english ? "lblV" : "lblX") + QString::number(number);
}

// Null matches no word, and the comparison is exact, case included.
bool isSetting(const QVariant &value, const char *word)
{
    return !value.isNull() && value.toString() == QLatin1String(word);
}

} // namespace

LanguageCaptions ApplyLanguageCaptions(const char *titleKey)
{
    QList<data::RegionalCaption> controls = {{"lblX10", titleKey, 5}};
    for (const data::RegionalCaption &control : RegionalLabels)
        controls << control;
    LanguageCaptions captions;
    // The cast assigns only the base part of captions; the two item lists are filled separately
    // below.
    static_cast<data::RegionalCaptions &>(captions) =
        data::ReadRegionalCaptions(controls, data::WithoutCaption::English);
    captions.shiftItems = data::ShiftCaptions();
    captions.milkTypeItems = data::MilkTypeCaptions();
    return captions;
}

// The loop must run first, because the reading's branch replaces some of its entries. A reading
// that matches neither branch leaves label 11 and both percentage boxes out of the result.
InputCaptions InputCaptionsFor(const QVariant &mainLanguage, const QVariant &milkReading)
{
    InputCaptions result;
    auto &shown = result.visible;
    const bool english = isSetting(mainLanguage, "English");
    for (int i = 1; i <= 9; ++i) {
        shown.insert(label(i, true), english);
        shown.insert(label(i, false), !english);
    }
    if (milkReading.isNull() || isSetting(milkReading, "FAT/SNF")) {
        shown.insert(QStringLiteral("lblV11"), false);
        shown.insert(QStringLiteral("lblX11"), false);
        shown.insert(QStringLiteral("txtCLRPercentage"), false);
        shown.insert(QStringLiteral("txtSNFPercentage"), true);
    } else if (isSetting(milkReading, "FAT/CLR")) {
        // Hides both SNF captions, one of which the loop has just shown; CLR takes their place in
        // the chosen language.
        shown.insert(QStringLiteral("lblV4"), false);
        shown.insert(QStringLiteral("lblX4"), false);
        shown.insert(QStringLiteral("txtCLRPercentage"), true);
        shown.insert(QStringLiteral("txtSNFPercentage"), false);
        shown.insert(label(11, true), english);
        shown.insert(label(11, false), !english);
    }
    return result;
}

InputCaptions SetInputCaptions(const platform::Database &db)
{
    const data::Options options = data::Options::read(db).requireRow();
    return InputCaptionsFor(options.mainLanguage(), options.milkReading());
}

// Both layouts add up to 14200: with CLR shown, its 1200 comes from Name (1000) and SNF % (200). A
// width of 0 keeps a column in its position, so column indexes are the same in both.
QList<DayListHeading> DayListHeadings(bool fatClr)
{
    constexpr Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    return {
        {QStringLiteral("ID"), 0, left},
        {QStringLiteral("Entry "), 1000, left},
        {QStringLiteral("Milk"), 800, left},
        {QStringLiteral("Code"), 1000, centre},
        {QStringLiteral("Name"), fatClr ? 2500 : 3500, left},
        {QStringLiteral("Qty"), 1200, right},
        {QStringLiteral("Fat %"), 1200, right},
        {QStringLiteral("Fat Kg."), 1200, right},
        {QStringLiteral("CLR"), fatClr ? 1200 : 0, right},
        {QStringLiteral("SNF %"), fatClr ? 1200 : 1400, right},
        {QStringLiteral("Rate"), 1400, right},
        {QStringLiteral("Net Amt."), 1500, right},
    };
}

std::optional<QList<DayListHeading>> SetListColumns(const platform::Database &db)
{
    const QString reading = data::Options::read(db).requireRow().milkReading();
    if (reading == QLatin1String("FAT/SNF"))
        return DayListHeadings(false);
    if (reading == QLatin1String("FAT/CLR"))
        return DayListHeadings(true);
    // Here an empty reading gives no headings, whereas InputCaptionsFor treats Null as FAT/SNF.
    return std::nullopt;
}

} // namespace milk_purchase
