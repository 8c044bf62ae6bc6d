/*
 * Checks that the rate engine finds a price by milk type, FAT and SNF or CLR, and that it fills
 * the entry boxes with that price, the kilograms and the amounts. Each row of lookups_data
 * supplies options and typed boxes, goes through LookupListRate or LookupCombinedRate, and is then
 * compared box by box with the expected texts. Qt Test calls init before each row, so the chart is
 * set up again each time and no test may count on cells added by another. Two further tests check
 * that a Null value comes back in outcome.error.
 */
#include "entrytable.h"
#include "ratedb.h"
#include "rates/rateengine.h"
#include "support/testmain.h"

#include <QTest>

using namespace rates;

// The list-wise and combined chart lookups on a small rate chart.
class TestChartLookup : public ratetest::EngineTest
{
    Q_OBJECT

private slots:
    void init();
    void lookups_data();
    void lookups();
    void nullAdditionIsReported();
    void nullChartRateIsReported();
};

namespace {

const QString B = QStringLiteral("Buffalo");
const QString C = QStringLiteral("Cow");

// Passes the values in the column order of lookups_data, because Qt Test matches them by position
// and type. The QString parameters also turn the plain literals into the type that QFETCH asks
// for.
void row(const char *name, bool combined, const QString &options, const QString &milk,
         const QString &in, const QString &out, const QString &kept = {})
{
    QTest::newRow(name) << combined << options << milk << in << out << kept;
}

} // namespace

void TestChartLookup::init()
{
    makeFixture();
    // Rows are FAT, columns SNF (or CLR under "FAT/CLR"), as the chart
    // screen writes them.
    m_db->addChartCell(B, 6.5, 28, 52.5);
    // FAT 6.5 has a different price in each column, so the price alone shows which key was
    // searched: 52.5 for CLR 28, 51 for SNF 8.9, 50.25 for 8.8, 52 for 8.5 and 29 for 0.
    m_db->addChartCell(B, 6.5, 8.9, 51);
    m_db->addChartCell(B, 6.5, 8.8, 50.25);
    m_db->addChartCell(B, 6.5, 8.5, 52);
    m_db->addChartCell(B, 6.2, 8.5, 48);
    m_db->addChartCell(B, 6.8, 8.5, 53);
    m_db->addChartCell(B, 6.5, 0, 29);
    m_db->addChartCell(B, 3.25, 8.5, 40);
    m_db->addChartCell(C, 4.0, 8.1, 37.5);
    m_db->addChartCell(C, 4.2, 8.5, 0);
}

void TestChartLookup::lookups_data()
{
    QTest::addColumn<bool>("combined");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("milk");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("kept");
    const QString clr28 =
        QStringLiteral("Qty=10; FAT=6.5; CLR=28; FatRate=500; SNFRate=300; FatAmt=1; SNFAmt=2");
    row("list A, matched by CLR", false, "OT15=FAT/CLR", B, clr28,
        "FatKg=0.650; SNF=8.900; SNFKg=0.890; FatAmt=325.000; SNFAmt=267.000; Rate=52.5; "
        "Amount=525.00");
    row("list B, SNF derived from CLR", false, "OT6=Y", B, clr28,
        "SNF=8.900; FatAmt=325.000; SNFAmt=267.000; Rate=51; Amount=510.00");
    row("list C, SNF typed", false, "", B, "Qty=10; FAT=6.5; SNF=8.5; FatRate=500; SNFRate=300",
        "FatKg=0.650; SNFKg=0.850; FatAmt=325.000; SNFAmt=255.000; Rate=52; Amount=520.00", "SNF");
    // FAT is brought to one decimal before the search, with ties going to the even digit: 6.25
    // becomes 6.2 here and 6.75 becomes 6.8 in the next row.
    row("list, FAT 6.25 finds row 6.2", false, "", B, "Qty=10; FAT=6.25; SNF=8.5",
        "Rate=48; Amount=480.00", "FAT");
    row("list, FAT 6.75 finds row 6.8", false, "", B, "Qty=10; FAT=6.75; SNF=8.5",
        "Rate=53; Amount=530.00", "FAT");
    // An empty CLR box counts as 0, yet SNF is still derived: 0 / 4 + 6.5 × 0.2 + 0.6 = 1.9.
    row("list A, CLR 0 searches column 0", false, "OT15=FAT/CLR", B, "Qty=10; FAT=6.5",
        "SNF=1.900; Rate=29; Amount=290.00");
    // A cell holding 0 counts as found and shows Rate=0, while a missing cell shows 0.000.
    row("list, cell saved empty", false, "", C, "Qty=10; FAT=4.2; SNF=8.5; Rate=30; Amount=300.00",
        "Rate=0; Amount=0.00");
    row("list, no such cell clears a stale price", false, "", B,
        "Qty=10; FAT=7.1; SNF=8.5; FatRate=500; Rate=52.5; Amount=525.00",
        "FatKg=0.710; FatAmt=355.000; Rate=0.000; Amount=0.00");
    // 3.25 is searched as 3.2, so the price of 40 stored under 3.25 is out of reach.
    row("list, two-decimal axis never matched", false, "", B, "Qty=10; FAT=3.25; SNF=8.5; Rate=40",
        "Rate=0.000; Amount=0.00");
    row("list, no milk type word", false, "", "", "Qty=10; FAT=6.5; SNF=8.5; Rate=52",
        "Rate=0.000; Amount=0.00");
    // The addition comes from the settings: 28 / 4 + 6.5 × 0.2 + 0.5 = 8.8, which selects 50.25
    // even though OT15 names CLR. FatAmt and SNFAmt keep their old 1 and 2.
    row("combined 1, buffalo set 14", true,
        "OT6=Y; BuffaloMilkPurchaseSet=Set 14; DefaultSNFAddition=0.5; OT15=FAT/CLR", B, clr28,
        "FatKg=0.650; SNF=8.800; SNFKg=0.880; Rate=50.25; Amount=502.50", "FatAmt; SNFAmt");
    row("combined 2, cow set 14", true,
        "OT6=Y; CowMilkPurchaseSet=Set 14; DefaultSNFAdditionCow=0.3", C,
        "Qty=10; FAT=4; CLR=28; FatAmt=1; SNFAmt=2",
        "SNF=8.100; SNFKg=0.810; Rate=37.5; Amount=375.00", "FatAmt; SNFAmt");
    row("combined 3, SNF derived", true, "OT6=Y; BuffaloMilkPurchaseSet=Set 1", B, clr28,
        "SNF=8.900; FatAmt=325.000; SNFAmt=267.000; Rate=51; Amount=510.00");
    row("combined 4, matched by typed SNF under FAT/CLR", true, "OT15=FAT/CLR", B,
        "Qty=10; FAT=6.5; CLR=28; SNF=8.5; FatRate=500; SNFRate=300",
        "SNFKg=0.850; FatAmt=325.000; Rate=52; Amount=520.00", "SNF");
}

void TestChartLookup::lookups()
{
    QFETCH(bool, combined);
    QFETCH(QString, options);
    QFETCH(QString, milk);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QString, kept);
    m_db->setOptions(options);
    EntryBoxes boxes = ratetest::entry(milk, input);
    const RateOutcome outcome =
        combined ? m_engine->LookupCombinedRate(boxes) : m_engine->LookupListRate(boxes);
    QVERIFY(!outcome.error);
    const QString difference = ratetest::compareBoxes(boxes, expected, kept);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestChartLookup::nullAdditionIsReported()
{
    m_db->setOptions("OT6=Y; BuffaloMilkPurchaseSet=Set 14; DefaultSNFAddition=Null");
    EntryBoxes boxes = ratetest::entry(B, "Qty=10; FAT=6.5; CLR=28");
    const RateOutcome outcome = m_engine->LookupCombinedRate(boxes);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->number, 94);
    // The fat kilograms are written before the addition is read, so that one box stays filled
    // after the error.
    QCOMPARE(outcome.filled, QList<Box>{Box::FATKg});
}

void TestChartLookup::nullChartRateIsReported()
{
    m_db->addChartCell(B, 7.0, 8.5, QVariant());
    EntryBoxes boxes = ratetest::entry(B, "Qty=10; FAT=7; SNF=8.5; Rate=52; Amount=520.00");
    const RateOutcome outcome = m_engine->LookupListRate(boxes);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->number, 94);
    // Unlike a missing cell, which zeroes the price, a Null price leaves both price boxes
    // unwritten.
    QVERIFY(!boxes.wasFilled(Box::MilkRate));
    QVERIFY(!boxes.wasFilled(Box::Subtotal));
}

ORVANTA_TEST(TestChartLookup)
#include "tst_chartlookup.moc"
