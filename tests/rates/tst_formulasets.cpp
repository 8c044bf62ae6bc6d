/*
 * Runs computeSetRate on typed entry boxes and compares the texts it leaves there with worked
 * results. The chosen body depends on the set name, the milk type and whether CLR is filled in, so
 * most sets appear in several variants. Four helper functions add the rows, workedExamples_data
 * calls them after declaring the columns, and workedExamples runs each row. Separate tests cover
 * the reading of set names, Null settings, overflow and an entry without a milk type. The expected
 * texts fix the number of decimals and the rounding as well as the value, so a change in the order
 * of rounding shows up here.
 */
#include "entrytable.h"
#include "platform/core/runtimeerror.h"
#include "rates/formulasets.h"
#include "support/testmain.h"

#include <QTest>

using namespace rates;

// Every worked example of the formula sets, by set, milk type and variant:
// the boxes as typed, then the texts the boxes show after the set ran.
class TestFormulaSets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test ties a data function to its test by the _data suffix, so the two names have to
    // change together.
    void workedExamples_data();
    void workedExamples();
    void setNames_data();
    void setNames();
    void nullSettingStopsBeforeWriting_data();
    void nullSettingStopsBeforeWriting();
    void set15NullRateKeepsKilograms();
    void overflowStopsTheSet_data();
    void overflowStopsTheSet();
    void noMilkTypeWritesNothing();
};

namespace {

const QString B = QStringLiteral("Buffalo");
const QString C = QStringLiteral("Cow");

// The order of the values must stay that of the columns in workedExamples_data, since Qt Test
// assigns them by position. kept names the boxes that the set is expected to leave as they were.
void row(const char *name, const QString &milk, const QString &set, const QString &settings,
         const QString &in, const QString &out, const QString &kept = {})
{
    QTest::newRow(name) << milk << set << settings << in << out << kept;
}

void sets1to6()
{
    const QString clr28 = QStringLiteral("Qty=10; FAT=6.5; CLR=28; SNFAdd=0; Rate=40");
    // SNF is 28 / 4 + 6.5 × 0.2 + 0 = 8.3. The rate of 40 is split 60 to 40 over standard milk of
    // 6.5 fat and 8.5 SNF: 24 / 6.5 = 3.692 and 16 / 8.5 = 1.882. The amounts then use these
    // rounded rates, 0.83 × 1.882 = 1.562.
    row("set 1, buffalo, CLR 28", B, "Set 1", {}, clr28,
        "FatKg=0.650; SNF=8.300; SNFKg=0.830; FatRate=3.692; SNFRate=1.882; FatAmt=2.400; "
        "SNFAmt=1.562; Amount=3.96",
        "Rate");
    row("set 1, buffalo, SNF typed", B, "Set 1", {}, "Qty=10; FAT=6.5; SNF=8.5; Rate=40",
        "FatKg=0.650; SNFKg=0.850; FatRate=3.692; SNFRate=1.882; FatAmt=2.400; SNFAmt=1.600; "
        "Amount=4.00",
        "SNF; Rate");
    const QString cow28 =
        QStringLiteral("Qty=10; FAT=4; CLR=28; SNFAdd=0; Rate=40; FatAmt=1; SNFAmt=2");
    // The amount is 0.4 × 20 + 0.78 × 13.333 = 18.40, worked out without writing the part amounts.
    // The typed 1 and 2 are there to show that FatAmt and SNFAmt stay untouched.
    row("set 1, cow, CLR 28", C, "Set 1", {}, cow28,
        "FatKg=0.400; SNF=7.800; SNFKg=0.780; FatRate=20.000; SNFRate=13.333; Amount=18.40",
        "FatAmt; SNFAmt; Rate");
    row("set 2, cow, CLR 28", C, "Set 2", {}, cow28, "SNFRate=15.385; Amount=20.00",
        "FatAmt; SNFAmt");
    const QString noFat = QStringLiteral("Qty=10; FAT=0; CLR=28; SNFAdd=0.6; Rate=40");
    // Without fat, SNF is 28 / 4 + 0.6 = 7.6. Set 2 ends at 1.32 although its SNFAmt is 1.430,
    // while set 1 ends at 1.43 for the same boxes, so the two sets cannot share one way of adding
    // up.
    row("set 2, buffalo, CLR without fat", B, "Set 2", {}, noFat,
        "SNF=7.600; SNFKg=0.760; FatAmt=0.000; SNFAmt=1.430; Amount=1.32");
    row("set 1, buffalo, CLR without fat", B, "Set 1", {}, noFat, "SNFAmt=1.430; Amount=1.43");
    // Neither SNF nor CLR is typed here: the SNF variant is the one taken when CLR is empty. The
    // rate is fat times fat rate, 6.5 × 6 = 39, and no kilograms are written.
    row("set 3, buffalo, SNF typed", B, "Set 3", {}, "FAT=6.5; FatRate=6; Qty=10",
        "Rate=39.000; Amount=390.00", "FatKg; SNFKg; FatAmt; SNFAmt; FatRate");
    row("set 3, buffalo, SNF typed, 12.5 litres", B, "Set 3", {}, "FAT=6.8; FatRate=6.25; Qty=12.5",
        "Rate=42.500; Amount=531.25");
    row("set 3, cow, CLR 28", C, "Set 3", {},
        "Qty=10; FAT=4; CLR=28; SNFAdd=0; FatRate=300; SNFRate=200",
        "FatKg=0.400; SNF=7.800; SNFKg=0.780; FatAmt=120.000; SNFAmt=156.000; Amount=276.00; "
        "Rate=27.600",
        "FatRate; SNFRate");
    // With no litres there is nothing to divide the amount by, so this set leaves the old rate in
    // its box. Sets 5, 8, 21 and 27 do the same, whereas sets 7, 10 for cow and 15 write 0.00.
    row("set 3, cow, no litres", C, "Set 3", {}, "FAT=4; CLR=28; FatRate=300; SNFRate=200; Rate=27",
        "FatKg=0.000; SNFKg=0.000; FatAmt=0.000; SNFAmt=0.000; Amount=0.00", "Rate");
    const QString set4 = QStringLiteral("Qty=10; FAT=4; CLR=28; SNFAdd=0; Rate=45");
    const QString set4Out =
        QStringLiteral("FatRate=4.154; SNFRate=2.118; FatAmt=1.662; SNFAmt=1.652; Amount=3.31");
    // The setting replaces the rate only when it holds a value other than 0. With Null or 0, as in
    // the next two rows, the typed 45 is used and its box is not rewritten, so the other results
    // are equal.
    row("set 4, cow, rate setting 45", C, "Set 4", "ON2=45", "Qty=10; FAT=4; CLR=28; SNFAdd=0",
        "Rate=45; " + set4Out);
    row("set 4, cow, rate setting Null", C, "Set 4", "ON2=Null", set4, set4Out, "Rate");
    row("set 4, cow, rate setting 0", C, "Set 4", "ON2=0", set4, set4Out, "Rate");
    const QString set5 = QStringLiteral("Qty=12; FAT=6.5; CLR=30; FatRate=300; SNFRate=200");
    row("set 5, buffalo, CLR 30", B, "Set 5", {}, set5,
        "FatKg=0.780; SNF=9.425; SNFKg=1.131; FatAmt=234.000; SNFAmt=226.200; Amount=460.20; "
        "Rate=38.350");
    row("set 5, cow, CLR 30", C, "Set 5", {}, set5, "SNF=9.425; Amount=460.20; Rate=38.350");
    // Set 5 derives SNF from CLR even when CLR is empty, so the typed 8.8 is replaced by 1.925.
    // That is the 9.425 of the rows above less 30 / 4 = 7.5.
    row("set 5, buffalo, SNF typed", B, "Set 5", {},
        "Qty=12; FAT=6.5; SNF=8.8; FatRate=300; SNFRate=200",
        "SNF=1.925; SNFKg=0.231; SNFAmt=46.200; Amount=280.20; Rate=23.350");
    row("set 5, no litres", B, "Set 5", {}, "FAT=6.5; CLR=30; FatRate=300; SNFRate=200; Rate=38",
        "FatKg=0.000; SNFKg=0.000; FatAmt=0.000; SNFAmt=0.000; Amount=0.00", "Rate");
    // This amount is shown with three decimals, unlike the two decimals of sets 1 to 5, and no
    // other box is written.
    row("set 6, buffalo, three-decimal amount", B, "Set 6", {}, "Qty=10; Rate=40.125",
        "Amount=401.250", "FatKg; SNFKg; FatRate; SNFRate; FatAmt; SNFAmt; Rate");
    row("set 6, cow, 12.5 litres", C, "Set 6", {}, "Qty=12.5; Rate=38.4", "Amount=480.000");
}

void fallbackAndNoBody()
{
    // The fallback serves buffalo entries without CLR whose set has no formulas for them. It takes
    // the milk rate as the price of a kilogram of fat and gives SNF no value: 0.6825 × 50 =
    // 34.125. The amount shows 34.13, so this tie goes up and not to the even digit.
    row("fallback, set 26 with SNF typed", B, "Set 26", {}, "Qty=10.5; FAT=6.5; Rate=50",
        "FatKg=0.6825; SNFKg=0.000; FatRate=50.000; SNFRate=0.000; FatAmt=34.125; SNFAmt=0.000; "
        "Amount=34.13",
        "Rate; SNF");
    row("fallback, 7.2 fat", B, "Set 26", {}, "Qty=10; FAT=7.2; Rate=48.5",
        "FatKg=0.7200; FatAmt=34.920; Amount=34.92");
    row("fallback, set 2 with SNF typed", B, "Set 2", {}, "Qty=10; FAT=7.2; Rate=48.5",
        "Amount=34.92");
    row("fallback, set 4 for buffalo", B, "Set 4", {}, "Qty=10; FAT=7.2; Rate=48.5",
        "Amount=34.92");
    // Set names are compared with their exact case, so this one counts as unknown and ends in the
    // fallback, not in the set 27 formulas.
    row("fallback, set in small letters", B, "set 27", {}, "Qty=10; FAT=7.2; Rate=48.5",
        "Amount=34.92");
    row("fallback, set 13", B, "Set 13", {}, "Qty=10; FAT=7.2; Rate=48.5", "Amount=34.92");
    row("fallback, set 18", B, "Set 18", {}, "Qty=10; FAT=7.2; Rate=48.5", "Amount=34.92");
    row("fallback, set Null", B, "Null", {}, "Qty=10; FAT=7.2; Rate=48.5", "Amount=34.92");
    // No body: the price of other milk must not stay in the boxes.
    const QString stale = QStringLiteral("Qty=10; FAT=4; CLR=28; Rate=40; Amount=400.00; FatKg=9");
    const QString zero = QStringLiteral("Rate=0.000; Amount=0.00");
    // Cow milk has no fallback: without a matching body the price is set to zero. The same happens
    // to buffalo milk when CLR is filled in.
    row("no body, cow SNF typed, set 1", C, "Set 1", {}, "Qty=10; FAT=4; Rate=40; Amount=400.00",
        zero, "FatKg");
    row("no body, buffalo CLR, set 6", B, "Set 6", {}, stale, zero, "FatKg");
    row("no body, buffalo CLR, set 4", B, "Set 4", {}, stale, zero, "FatKg");
    // The blank makes the name unknown. The kilograms typed as 9 stay, since only the rate and the
    // amount are cleared.
    row("no body, cow, set with a trailing blank", C, "Set 27 ", {}, stale, zero, "FatKg");
    row("no body, buffalo CLR, set 14", B, "Set 14", {}, stale, zero, "FatKg");
    row("no body, buffalo, set 11", B, "Set 11", {}, stale, zero, "FatKg");
    row("no body, cow CLR, set 16", C, "Set 16", {}, stale, zero, "FatKg");
    row("no body, cow SNF typed, set 26", C, "Set 26", {}, "Qty=10; FAT=4; Rate=40", zero);
}

void sets7to15()
{
    const QString b7 = QStringLiteral("Qty=12; FAT=6.8; SNFAdd=0.5; FatRate=1.5; ");
    // The SNF box receives kilograms here, not a percentage: (29 / 4 + 6.8 × 0.2 + 0.5) × 12 / 100
    // = 1.093. SNFKg then applies the litres once more, 1.093 × 12 / 100 = 0.13. SNFAmt is the
    // unrounded product 1.093 × 45.882, which is why it has six decimals.
    row("set 7, buffalo, CLR 29", B, "Set 7", {}, b7 + "CLR=29",
        "SNFRate=45.882; SNF=1.093; SNFKg=0.13; SNFAmt=50.149026; FatKg=0.816; FatAmt=73.440; "
        "Amount=123.59; Rate=10.30",
        "FatRate");
    // CLR counts as 0, so the typed 9.1 is overwritten: (6.8 × 0.2 + 0.5) × 12 / 100 = 0.223.
    row("set 7, buffalo, SNF typed", B, "Set 7", {}, b7 + "SNF=9.1",
        "SNF=0.223; SNFKg=0.03; SNFAmt=10.231686; FatAmt=73.440; Amount=83.67; Rate=6.97");
    row("set 7, buffalo, no litres", B, "Set 7", {}, "FAT=6.8; SNFAdd=0.5; FatRate=1.5; CLR=29",
        "SNFRate=45.882; SNF=0.000; SNFKg=0.00; SNFAmt=0; FatKg=0.000; FatAmt=0.000; Amount=0.00; "
        "Rate=0.00");
    const QString c27 =
        QStringLiteral("FAT=4.2; CLR=27; SNFAdd=0.4; FatRate=310; SNFRate=205; Rate=1; ");
    row("set 7, cow, CLR 27", C, "Set 7", {}, c27 + "Qty=12",
        "FatKg=0.504; FatAmt=156.240; SNF=8.200; SNFAmt=201.720; SNFKg=0.984; Amount=357.96; "
        "Rate=29.83");
    // The SNF amount uses the unrounded kilograms, 0.9588 × 205 = 196.554. The displayed 0.959
    // would give 196.595.
    row("set 8, cow, CLR 27", C, "Set 8", {}, c27 + "Qty=12",
        "SNF=7.990; SNFAmt=196.554; SNFKg=0.959; Amount=352.79; Rate=29.399");
    row("set 8, cow, no litres", C, "Set 8", {}, c27,
        "FatKg=0.000; FatAmt=0.000; SNF=7.990; SNFAmt=0.000; SNFKg=0.000; Amount=0.00", "Rate");
    const QString c9 = QStringLiteral("FAT=4.2; CLR=27; FatRate=310; SNFRate=205; ");
    // SNFKg is SNF times litres without the division by 100, 8.1 × 9.5 = 76.95. The division comes
    // in the amount, 76.95 × 205 / 100 = 157.7475.
    row("set 9, cow, 9.5 litres", C, "Set 9", {}, c9 + "Qty=9.5",
        "FatKg=0.399; SNF=8.100; SNFKg=76.95; SNFAmt=157.7475; FatAmt=123.690; Amount=281.44; "
        "Rate=29.63");
    // 355.50 / 12 is exactly 29.625, and the tie goes to the even digit, 29.62.
    row("set 9, cow, 12 litres, rate tie to even", C, "Set 9", {}, c9 + "Qty=12",
        "SNFKg=97.20; SNFAmt=199.26; FatAmt=156.240; Amount=355.50; Rate=29.62");
    // The SNF addition is scaled by the litres: 27 / 4 + 4.2 × 0.2 + 0.4 × 11 / 100 = 7.634. The
    // SNF amount is not scaled by them, 7.634 × 205 / 100 = 15.6497.
    row("set 10, cow, 11 litres", C, "Set 10", {}, c27 + "Qty=11",
        "SNF=7.634; SNFKg=0.84; SNFAmt=15.6497; FatKg=0.462; FatAmt=143.220; Amount=158.87; "
        "Rate=14.44");
    row("set 10, cow, 1 litre", C, "Set 10", {}, c27 + "Qty=1",
        "SNF=7.594; SNFKg=0.08; SNFAmt=15.5677; FatKg=0.042; FatAmt=13.020; Amount=28.59; "
        "Rate=28.59");
    // Because the SNF amount does not depend on the litres, an amount of 15.56 remains even with
    // none, and only the rate becomes 0.00.
    row("set 10, cow, no litres", C, "Set 10", {}, c27,
        "SNF=7.590; SNFAmt=15.5595; Amount=15.56; Rate=0.00");
    const QString fatUnit = QStringLiteral("Qty=12.5; FAT=6.8; Rate=7.2; SNF=9; CLR=28");
    // The rate is per litre and per unit of fat: 12.5 × 6.8 × 7.2 = 612. OT14=N keeps the typed
    // 7.2 although ON1 holds 7.5.
    row("set 10, buffalo, rate as typed", B, "Set 10", "OT14=N; ON1=7.5", fatUnit, "Amount=612.00",
        "Rate; FatKg; SNFKg; SNF; FatAmt; SNFAmt; FatRate; SNFRate");
    row("set 10, buffalo, SNF typed, rate from settings", B, "Set 10", "OT14=Y; ON1=7.5",
        "Qty=12.5; FAT=6.8; Rate=7.2", "Rate=7.5; Amount=637.50");
    row("set 11, cow, rate from settings", C, "Set 11", "OT14=Y; ON2=7.5",
        "Qty=12.5; FAT=6.8; Rate=7.2", "Rate=7.5; Amount=637.50");
    // OT14 must be a capital Y, so the small letter leaves the typed rate in force.
    row("set 11, cow, CLR, OT14 in small letters", C, "Set 11", "OT14=y; ON2=7.5", fatUnit,
        "Amount=612.00", "Rate");
    const QString b12 = QStringLiteral("FAT=6.8; SNF=9.1; FatRate=320; SNFRate=240");
    row("set 12, buffalo", B, "Set 12", {}, b12 + "; Qty=12", "Rate=32.020; Amount=384.24",
        "FatKg; SNFKg; FatAmt; SNFAmt; FatRate; SNFRate");
    row("set 12, buffalo, no litres", B, "Set 12", {}, b12, "Rate=32.020; Amount=0.00");
    // The typed rates of 1 and the addition of 9 are decoys: cow milk takes these three values
    // from the settings, while the buffalo rows above use the typed rates.
    row("set 12, cow, rates from the settings", C, "Set 12",
        "BillFooter2=310; BillFooter3=205; DefaultSNFAdditionCow=0.5",
        "Qty=12; FAT=4.2; SNF=8.5; CLR=27; FatRate=1; SNFRate=1; SNFAdd=9",
        "Rate=20.554; Amount=246.65");
    const QString b15 = QStringLiteral("Qty=12; FAT=6.8; FatAmt=1; SNFAmt=2; ");
    const QString out15 = QStringLiteral(
        "FatKg=0.816; SNFKg=1.020; FatAmt=342.72; SNFAmt=218.4; Amount=561.12; Rate=46.76");
    // With CLR the setting is a rate per unit of fat: 7 × 6.5 = 45.5 is the full rate, and 45.5 ×
    // 60 / 6.5 = 420 for a kilogram of fat gives 0.816 × 420 = 342.72.
    row("set 15, buffalo, CLR 28", B, "Set 15", "ON1=7", b15 + "CLR=28", "SNF=8.500; " + out15);
    row("set 15, buffalo, SNF typed, setting 45.5", B, "Set 15", "ON1=45.5", b15 + "SNF=8.5", out15,
        "SNF");
    // With SNF typed the setting already is the full rate, so 45.5 gives the results of the CLR
    // row, and 7 gives a far smaller price: 0.816 × 7 × 60 / 6.5 = 52.726.
    row("set 15, buffalo, SNF typed, setting 7", B, "Set 15", "ON1=7", b15 + "SNF=8.5",
        "FatAmt=52.7261538461538; SNFAmt=33.6; Amount=86.33; Rate=7.19");
    // ON1=99 would change the amount if cow milk read the buffalo setting.
    row("set 15, cow, CLR 28", C, "Set 15", "ON2=7; ON1=99", b15 + "CLR=28",
        "Amount=561.12; Rate=46.76", "FatAmt; SNFAmt");
    row("set 15, cow, SNF typed", C, "Set 15", "ON2=45.5", b15 + "SNF=8.5", out15);
    // SNF is kept to one decimal here: one CLR less than 28 lowers 8.5 to 8.25, and the tie goes
    // to the even 8.2.
    row("set 15, CLR 27, SNF tie to even", B, "Set 15", "ON1=7", b15 + "CLR=27",
        "SNF=8.200; SNFKg=0.984; Amount=553.41; Rate=46.12");
    row("set 15, no litres", B, "Set 15", "ON1=7", "FAT=6.8; CLR=28",
        "FatKg=0.000; SNFKg=0.000; FatAmt=0; SNFAmt=0; Amount=0.00; Rate=0.00");
}

void sets16to27()
{
    const QString s16 = QStringLiteral("FAT=6.4; SNF=8.7; FatRate=520; SNFRate=310; Qty=12.4");
    const QString kept16 = QStringLiteral("FatKg; SNFKg; FatAmt; SNFAmt; FatRate; SNFRate");
    // The rate is the sum of both shares per litre: 6.4 × 520 / 100 + 8.7 × 310 / 100 = 60.25.
    row("set 16, buffalo", B, "Set 16", {}, s16, "Rate=60.250; Amount=747.10", kept16);
    row("set 16, cow", C, "Set 16", {}, s16, "Rate=60.250; Amount=747.10", kept16);
    const QString s21 =
        QStringLiteral("Qty=12.3; FAT=6.7; SNFAdd=0.5; FatRate=480; SNFRate=320; Rate=9; ");
    // Each kilogram figure is rounded before it is priced: 0.8241 becomes 0.824, and 0.824 × 480 =
    // 395.52.
    row("set 21, buffalo, CLR 29", B, "Set 21", {}, s21 + "CLR=29",
        "FatKg=0.824; SNF=9.090; SNFKg=1.118; FatAmt=395.520; SNFAmt=357.760; Amount=753.28; "
        "Rate=61.242",
        "FatRate; SNFRate");
    row("set 21, cow, CLR 29", C, "Set 21", {}, s21 + "CLR=29", "Amount=753.28; Rate=61.242");
    row("set 21, buffalo, SNF typed", B, "Set 21", {}, s21 + "SNF=9.0",
        "SNF=1.840; SNFKg=0.226; SNFAmt=72.320; Amount=467.84; Rate=38.036");
    row("set 21, no litres", B, "Set 21", {},
        "FAT=6.7; SNFAdd=0.5; FatRate=480; SNFRate=320; Rate=9; CLR=29",
        "FatKg=0.000; SNFKg=0.000; FatAmt=0.000; SNFAmt=0.000; Amount=0.00", "Rate");
    const QString s22 = QStringLiteral("Qty=12.3; FAT=6.7; SNFAdd=0.5; CLR=29");
    // Kilograms are cut to two decimals, not rounded: 1.11807 becomes 1.11. The SNF rate is cut to
    // 305.88 in the same way, and 1.11 × 305.88 = 339.527. The rate box shows the setting of 65,
    // not the amount divided by the litres.
    row("set 22, buffalo, CLR 29", B, "Set 22", "ON1=65", s22,
        "FatKg=0.820; SNF=9.090; SNFKg=1.110; FatRate=600.000; SNFRate=305.880; FatAmt=492.000; "
        "SNFAmt=339.527; Amount=831.53; Rate=65.00");
    row("set 22, cow reads the buffalo rate", C, "Set 22", "ON1=65; ON2=50", s22,
        "FatRate=600.000; SNFRate=305.880; Amount=831.53; Rate=65.00");
    // A Null setting counts as 0 in this set, while set 23 reports an error for it.
    row("set 22, rate setting Null", B, "Set 22", "ON1=Null", s22,
        "FatKg=0.820; SNF=9.090; SNFKg=1.110; FatRate=0.000; SNFRate=0.000; FatAmt=0.000; "
        "SNFAmt=0.000; "
        "Amount=0.00; Rate=0.00");
    const QString s23 = QStringLiteral("Qty=12.3; FAT=6.7; SNF=9.1");
    const QString out23 = QStringLiteral("FatKg=0.8241; SNFKg=1.1193; Amount=83.69; Rate=6.804");
    // The setting is split 60 to 40 as in set 1: 650 × 0.6 / 6.5 = 60 and 650 × 0.4 / 8.5 = 30.59.
    // The kilograms keep four decimals, and the price is built from them.
    row("set 23, buffalo, setting 650", B, "Set 23", "ON1=650", s23,
        "FatRate=60.000; SNFRate=30.590; " + out23, "SNF; FatAmt; SNFAmt");
    row("set 23, cow, CLR plays no part", C, "Set 23", "ON2=650", s23 + "; CLR=28",
        "FatRate=60.000; SNFRate=30.590; " + out23, "SNF");
    // A setting of 0 means that the typed rates apply. They equal those derived from 650, so the
    // same results are expected.
    row("set 23, setting 0 keeps the rate boxes", B, "Set 23", "ON1=0",
        s23 + "; FatRate=60.000; SNFRate=30.590", out23, "FatRate; SNFRate");
    const QString s24 = QStringLiteral("Qty=12.3; FAT=6.7; SNFAdd=0.5; CLR=29; ");
    const QString out24 = QStringLiteral(
        "FatKg=0.820; SNF=9.090; SNFKg=1.110; SNFRate=28.230; FatRate=55.380; FatAmt=45.412; "
        "SNFAmt=31.335; Amount=76.75");
    // Both rates are cut to two decimals, 240 / 8.5 = 28.23, before they meet the kilograms.
    row("set 24, buffalo, rate 600", B, "Set 24", {}, s24 + "Rate=600", out24, "Rate");
    row("set 24, cow, rate 600", C, "Set 24", {}, s24 + "Rate=600", out24, "Rate");
    // 92.4 × 6.5 is 600.6, and the fraction is dropped. From there on the figures are those of a
    // rate of 600.
    row("set 25, whole rate of 92.4 × 6.5", B, "Set 25", {}, s24 + "Rate=92.4", out24, "Rate");
    row("set 24, empty rate box", B, "Set 24", {}, s24,
        "SNFRate=0.000; FatRate=0.000; FatAmt=0.000; SNFAmt=0.000; Amount=0.00");
    row("set 25, empty rate box", C, "Set 25", {}, s24,
        "SNFRate=0.000; FatRate=0.000; Amount=0.00");
    const QString s26 =
        QStringLiteral("Qty=10.5; FAT=6.5; CLR=28.5; SNFAdd=0.5; FatRate=600; SNFRate=400");
    const QString out26 = QStringLiteral("SNF=8.710; FatKg=0.683; SNFKg=0.915; FatAmt=409.800; "
                                         "SNFAmt=366.000; Amount=775.80; Rate=73.886");
    // SNFAdd has no share in this set: the expected values fit 28.5 × 0.26 + 6.5 × 0.2 = 8.71, and
    // the row with 8 litres fits 27 × 0.26 + 4.1 × 0.2 = 7.84.
    row("set 26, buffalo", B, "Set 26", {}, s26, out26, "SNFAdd; FatRate; SNFRate");
    row("set 26, cow", C, "Set 26", {}, s26, out26);
    row("set 26, 8 litres", C, "Set 26", {}, "Qty=8; FAT=4.1; CLR=27; FatRate=520; SNFRate=310",
        "SNF=7.840; FatKg=0.328; SNFKg=0.627; FatAmt=170.560; SNFAmt=194.370; Amount=364.93; "
        "Rate=45.616");
    const QString s27 = QStringLiteral("Qty=10.5; FAT=6.5; SNF=9.0; FatRate=600; SNFRate=400");
    const QString out27 = QStringLiteral(
        "FatKg=0.683; SNFKg=0.945; FatAmt=409.800; SNFAmt=378.000; Amount=787.80; Rate=75.029");
    // The amount is based on the rounded kilograms in the box, 0.683 × 600 = 409.80, and not on
    // 0.6825 × 600 = 409.50.
    row("set 27, buffalo, read-back fat kg", B, "Set 27", {}, s27, out27, "SNF; FatRate; SNFRate");
    row("set 27, cow, CLR 28.5 keeps SNF", C, "Set 27", {}, s27 + "; CLR=28.5", out27, "SNF");
    row("set 27, no litres", B, "Set 27", {}, "FAT=6.5; SNF=9.0; FatRate=600; SNFRate=400; Rate=70",
        "FatKg=0.000; SNFKg=0.000; FatAmt=0.000; SNFAmt=0.000; Amount=0.00", "Rate");
    row("set 27, empty SNF box", C, "Set 27", {}, "Qty=10.5; FAT=6.5; FatRate=600; SNFRate=400",
        "SNFKg=0.000; SNFAmt=0.000; Amount=409.80");
    row("set 27, empty rate boxes", B, "Set 27", {}, "Qty=10.5; FAT=6.5; SNF=9.0",
        "FatAmt=0.000; SNFAmt=0.000; Amount=0.00; Rate=0.000");
}

} // namespace

void TestFormulaSets::workedExamples_data()
{
    // The columns have to exist before a helper adds its first row.
    QTest::addColumn<QString>("milk");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("kept");
    sets1to6();
    fallbackAndNoBody();
    sets7to15();
    sets16to27();
}

void TestFormulaSets::workedExamples()
{
    QFETCH(QString, milk);
    QFETCH(QString, set);
    QFETCH(QString, settings);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QString, kept);
    // The set as stored: "Null" stands for a Null column, blanks are kept.
    RateSettings s = ratetest::settingsFrom(settings);
    const TextSetting stored = set == QLatin1String("Null") ? TextSetting() : TextSetting(set);
    // Both milk types get the same set, so the row's milk type alone decides which variant runs.
    // This comes after settingsFrom so that the row's set wins.
    s.BuffaloMilkPurchaseSet = stored;
    s.CowMilkPurchaseSet = stored;
    EntryBoxes boxes = ratetest::entry(milk, input);
    computeSetRate(boxes, s);
    const QString difference = ratetest::compareBoxes(boxes, expected, kept);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestFormulaSets::setNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("set");
    QTest::newRow("set 1") << "Set 1" << 1;
    QTest::newRow("set 27") << "Set 27" << 27;
    // The name must match exactly, with a capital S, one blank and no leading zero. Anything else
    // gives 0, as do numbers for which computeSetRate has no formulas.
    QTest::newRow("small letters") << "set 5" << 0;
    QTest::newRow("trailing blank") << "Set 5 " << 0;
    QTest::newRow("two blanks") << "Set  5" << 0;
    QTest::newRow("leading zero") << "Set 05" << 0;
    QTest::newRow("set 13 has no formulas") << "Set 13" << 0;
    QTest::newRow("set 14 only for the chart") << "Set 14" << 0;
    QTest::newRow("set 20") << "Set 20" << 0;
}

void TestFormulaSets::setNames()
{
    QFETCH(QString, text);
    QFETCH(int, set);
    QCOMPARE(setNumber(text), set);
}

void TestFormulaSets::nullSettingStopsBeforeWriting_data()
{
    QTest::addColumn<QString>("milk");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("input");
    // In each of these rows the Null setting is needed for the price, and the set has to read it
    // before it writes its first box.
    QTest::newRow("set 10 buffalo, rate setting Null")
        << B << "BuffaloMilkPurchaseSet=Set 10; OT14=Y; ON1=Null"
        << "Qty=10; FAT=6.5";
    QTest::newRow("set 11 cow, rate setting Null")
        << C << "CowMilkPurchaseSet=Set 11; OT14=Y; ON2=Null"
        << "Qty=10; FAT=4";
    QTest::newRow("set 12 cow, fat rate Null")
        << C
        << "CowMilkPurchaseSet=Set 12; BillFooter2=Null; BillFooter3=205; DefaultSNFAdditionCow=0.5"
        << "Qty=10; FAT=4";
    QTest::newRow("set 12 cow, SNF addition Null")
        << C
        << "CowMilkPurchaseSet=Set 12; BillFooter2=310; BillFooter3=205; DefaultSNFAdditionCow=Null"
        << "Qty=10; FAT=4";
    QTest::newRow("set 23 buffalo, rate setting Null")
        << B << "BuffaloMilkPurchaseSet=Set 23; ON1=Null"
        << "Qty=10; FAT=6.5; SNF=9";
}

void TestFormulaSets::nullSettingStopsBeforeWriting()
{
    QFETCH(QString, milk);
    QFETCH(QString, settings);
    QFETCH(QString, input);
    EntryBoxes boxes = ratetest::entry(milk, input);
    try {
        computeSetRate(boxes, ratetest::settingsFrom(settings));
        // QFAIL records the failure and leaves the test if the set runs through without an error.
        QFAIL("no error");
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), 94);
    }
    // No box may be filled, so that a failed calculation cannot leave a mix of old and new
    // figures.
    QVERIFY(boxes.filled().isEmpty());
}

void TestFormulaSets::set15NullRateKeepsKilograms()
{
    EntryBoxes boxes = ratetest::entry(B, "Qty=12; FAT=6.8; CLR=28");
    // ON1 is not given, and this set reads it only after the kilograms are done. The three boxes
    // written by then stay: 12 × 6.8 / 100 = 0.816, SNF 8.5, and 12 × 8.5 / 100 = 1.02.
    QVERIFY_THROWS_EXCEPTION(
        platform::RuntimeError,
        computeSetRate(boxes, ratetest::settingsFrom("BuffaloMilkPurchaseSet=Set 15")));
    const QString difference = ratetest::compareBoxes(boxes, "FatKg=0.816; SNF=8.500; SNFKg=1.020",
                                                      "FatAmt; SNFAmt; Amount; Rate");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestFormulaSets::overflowStopsTheSet_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("written"); // the boxes the set wrote before the error
    // 1e300 × 1e300 is beyond the largest double, about 1.8e308, so the first product already
    // fails and nothing is written.
    QTest::newRow("set 27, fat kilograms")
        << "Set 27"
        << "Qty=1e300; FAT=1e300; SNF=9; FatRate=600; SNFRate=400"
        << "";
    // The kilograms are ordinary numbers and are written first. The error comes with 1e308 × 6.5,
    // and the typed rate and amount stay.
    QTest::newRow("set 25, whole rate of a rate past the largest double")
        << "Set 25"
        << "Qty=10; FAT=6.5; CLR=28; Rate=1e308; Amount=400.00"
        << "FatKg=0.650; SNF=8.300; SNFKg=0.830";
}

void TestFormulaSets::overflowStopsTheSet()
{
    QFETCH(QString, set);
    QFETCH(QString, input);
    QFETCH(QString, written);
    EntryBoxes boxes = ratetest::entry(B, input);
    try {
        computeSetRate(boxes, ratetest::settingsFrom("BuffaloMilkPurchaseSet=" + set));
        QFAIL("no error");
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), 6);
        QCOMPARE(e.description(), QStringLiteral("Overflow"));
    }
    const QString difference = ratetest::compareBoxes(
        boxes, written, QStringLiteral("Rate; Amount; FatRate; SNFRate; FatAmt; SNFAmt"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The texts in written are separated by semicolons, so their number is one more than the
    // semicolons. The count also catches boxes that are named neither in written nor in the kept
    // list, such as FatKg in the set 27 row.
    QCOMPARE(boxes.filled().size(), written.isEmpty() ? 0 : written.count(QLatin1Char(';')) + 1);
}

void TestFormulaSets::noMilkTypeWritesNothing()
{
    // Both milk types have a working set, so the empty milk type is what stops the calculation.
    // The old price stays, whereas a buffalo or cow entry without a matching body has it zeroed.
    EntryBoxes boxes = ratetest::entry(QString(), "Qty=10; FAT=6.5; Rate=40; Amount=400.00");
    computeSetRate(
        boxes, ratetest::settingsFrom("BuffaloMilkPurchaseSet=Set 27; CowMilkPurchaseSet=Set 27"));
    QVERIFY(boxes.filled().isEmpty());
}

ORVANTA_TEST(TestFormulaSets)
#include "tst_formulasets.moc"
