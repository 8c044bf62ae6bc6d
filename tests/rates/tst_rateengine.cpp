/*
 * Checks how the rate engine fills the boxes of a milk entry. A test stores farmers and options,
 * builds the boxes from a short text, calls the engine and compares what it filled.
 * RecalculateEntry uses the farmer's own rate if there is one and otherwise goes on to the method
 * named in the options, by set or by chart; ApplyRateMethod and CheckRate are also called on their
 * own. Errors come back in the outcome, not as exceptions, and boxes filled before an error keep
 * their new text.
 */
#include "entrytable.h"
#include "platform/core/runtimeerror.h"
#include "ratedb.h"
#include "rates/rateengine.h"
#include "support/testmain.h"

#include <QTest>

using namespace rates;

// The door into the rate computation: the farmer's own rate by its basis,
// the method choice, CheckRate and the error traps.
class TestRateEngine : public ratetest::EngineTest
{
    Q_OBJECT

private slots:
    void settingsKeepTheirNulls();
    void namedSettingsTakeExactWords_data();
    void namedSettingsTakeExactWords();
    void noFarmerComputesNothing();
    void ownRate_data();
    void ownRate();
    void ownRateOverflow_data();
    void ownRateOverflow();
    void defaultClrReplacesTypedClr();
    void nullCutIsReportedAfterTheRate();
    void deletedFarmerIsReported();
    void methodChoice_data();
    void methodChoice();
    void missingOptionsRowIsReported();
    void setErrorIsTrapped();
    void checkRate_data();
    void checkRate();
};

namespace {

const QString B = QStringLiteral("Buffalo");
const QString C = QStringLiteral("Cow");

void verifyBoxes(const EntryBoxes &boxes, const QString &expected, const QString &kept = {})
{
    const QString difference = ratetest::compareBoxes(boxes, expected, kept);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

} // namespace

void TestRateEngine::settingsKeepTheirNulls()
{
    // OT14 is stored as empty text and ON6 as 0, while OT15, ON2 and MaintainBillingDetails are
    // not named here and must read as Null.
    m_db->setOptions("GetMilkRates=Set Wise; ON1=7.5; ON6=0; BillFooter4=7.5 Rs; OT14=");
    m_engine->reloadSettings();
    const RateSettings &s = m_engine->settings();
    QVERIFY(is(s.GetMilkRates, u"Set Wise"));
    QVERIFY(!is(s.GetMilkRates, u"set wise"));
    QVERIFY(!s.OT15);
    QVERIFY(!is(s.OT15, u"FAT/SNF"));
    QVERIFY(s.OT14 && s.OT14->isEmpty());
    QCOMPARE(s.ON1, NumberSetting(7.5));
    QVERIFY(!s.ON2);
    QVERIFY(!isSet(s.ON2));
    // A stored 0 has a value but counts as not set, like Null. Rows further down use ON9=0 and
    // ON1=0 to switch a setting off.
    QVERIFY(s.ON6 && !isSet(s.ON6));
    // numberOf takes the leading number of a text, 7.5 out of 7.5 Rs, and raises an error for
    // Null, where isSet just says no.
    QCOMPARE(numberOf(s.BillFooter4), 7.5);
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, numberOf(s.MaintainBillingDetails));
}

void TestRateEngine::namedSettingsTakeExactWords_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<RateMethod>("method");
    QTest::addColumn<RateMethod>("buffaloMethod");
    QTest::addColumn<RateMethod>("cowMethod");
    QTest::addColumn<bool>("flagsOn"); // OT15 FAT/CLR, OT6, OT14, OT1

    // The single flagsOn column speaks for four options, so a row has to turn all of them on or
    // none.
    const QString flags = QStringLiteral("; OT15=FAT/CLR; OT6=Y; OT14=Y; OT1=Y");
    using M = RateMethod;
    // Seperate is the word that the engine compares with, so it has to keep this spelling. A row
    // further down shows that Separate selects nothing.
    QTest::newRow("separate, buffalo by set, cow by list")
        << "GetMilkRates=Seperate; OT11=Set Wise; OT12=List Wise" + flags << M::Separate
        << M::SetWise << M::ListWise << true;
    QTest::newRow("set wise") << "GetMilkRates=Set Wise; OT11=List Wise; OT12=Set Wise" + flags
                              << M::SetWise << M::ListWise << M::SetWise << true;
    QTest::newRow("list wise") << QStringLiteral("GetMilkRates=List Wise") << M::ListWise << M::None
                               << M::None << false;
    QTest::newRow("combined; an own method of Combined is none")
        << QStringLiteral("GetMilkRates=Combined; OT11=Combined; OT12=Seperate") << M::Combined
        << M::None << M::None << false;
    QTest::newRow("small letters are other words")
        << QStringLiteral("GetMilkRates=set wise; OT11=set wise; OT12=list wise; OT15=fat/clr; "
                          "OT6=y; OT14=y; OT1=y")
        << M::None << M::None << M::None << false;
    QTest::newRow("the usual spelling of separate is no method")
        << QStringLiteral("GetMilkRates=Separate; OT11=Set Wise") << M::None << M::SetWise
        << M::None << false;
    QTest::newRow("Null holds nothing")
        << QStringLiteral("GetMilkRates=Null; OT11=Null; OT12=Null; OT15=Null; OT6=Null; "
                          "OT14=Null; OT1=Null")
        << M::None << M::None << M::None << false;
    QTest::newRow("FAT/SNF and N") << QStringLiteral("OT15=FAT/SNF; OT6=N; OT14=N; OT1=N")
                                   << M::None << M::None << M::None << false;
}

void TestRateEngine::namedSettingsTakeExactWords()
{
    QFETCH(QString, options);
    QFETCH(RateMethod, method);
    QFETCH(RateMethod, buffaloMethod);
    QFETCH(RateMethod, cowMethod);
    QFETCH(bool, flagsOn);
    // All options are set to Null first, so that those a row does not name cannot keep a value
    // from the test database.
    m_db->setOptions("GetMilkRates=Null; OT11=Null; OT12=Null; OT15=Null; OT6=Null; OT14=Null; "
                     "OT1=Null");
    m_db->setOptions(options);
    m_engine->reloadSettings();
    const RateSettings &s = m_engine->settings();
    QCOMPARE(s.rateMethod(), method);
    QCOMPARE(s.separateMethod(true), buffaloMethod);
    QCOMPARE(s.separateMethod(false), cowMethod);
    QCOMPARE(s.readsClr(), flagsOn);
    QCOMPARE(s.derivesSnfFromClr(), flagsOn);
    QCOMPARE(s.ratesFromSettings(), flagsOn);
    QCOMPARE(s.copiesPreviousReadings(), flagsOn);
}

void TestRateEngine::noFarmerComputesNothing()
{
    m_db->setOptions("GetMilkRates=Set Wise; BuffaloMilkPurchaseSet=Set 27");
    EntryBoxes boxes = ratetest::entry(B, "Qty=10; FAT=6.5; SNF=9; FatRate=600; SNFRate=400");
    const RateOutcome outcome = m_engine->RecalculateEntry(boxes);
    QVERIFY(outcome.filled.isEmpty());
    QVERIFY(!outcome.error);
}

void TestRateEngine::ownRate_data()
{
    QTest::addColumn<QString>("farmer");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("milk");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fatBasis");
    const QString entry = QStringLiteral("AccountID=11; Qty=10; FAT=6.5");
    const QString fat = QStringLiteral("ON1=8.5; OT1=Fat");
    QTest::newRow("buffalo, fat units")
        << fat << "" << B << entry << "Rate=8.5; Amount=552.50" << true;
    // The quantity is divided by ON9: 10 / 1.03 is 9.7087 kg, times 6.5 is 63.107 fat units, times
    // 8.5 is 536.41. Without ON9, as in the row above, 65 units give 552.50.
    QTest::newRow("buffalo, fat units on kg of milk")
        << fat << "ON9=1.03" << B << entry << "Amount=536.41" << true;
    // ON8=1 makes the fat units whole: 63.107 becomes 63, and 63 * 8.5 = 535.50.
    QTest::newRow("buffalo, whole fat units on kg of milk")
        << fat << "ON9=1.03; ON8=1" << B << entry << "Amount=535.50" << true;
    // An ON9 of 0 counts as not set, so nothing is divided: 10.5 * 6.5 = 68.25, made whole 68,
    // times 8.5 = 578.00.
    QTest::newRow("buffalo, whole fat units on litres")
        << fat << "ON8=1; ON9=0" << B << "AccountID=11; Qty=10.5; FAT=6.5"
        << "Amount=578.00" << true;
    // 5.9 is below ON6, so ON7 is taken off: 8.5 - 0.5 = 8, and 10 * 5.9 * 8 = 472.00. The next
    // row shows that a fat of exactly 6 is not cut.
    QTest::newRow("buffalo, below the minimum fat")
        << fat << "ON6=6; ON7=0.5" << B << "AccountID=11; Qty=10; FAT=5.9"
        << "Rate=8; Amount=472.00" << true;
    QTest::newRow("buffalo, at the minimum fat")
        << fat << "ON6=6; ON7=0.5" << B << "AccountID=11; Qty=10; FAT=6.0"
        << "Rate=8.5; Amount=510.00" << true;
    // Per litre the fat plays no part, 10 * 8.5 = 85.00, and ON8 changes nothing.
    QTest::newRow("buffalo, per litre") << "ON1=8.5; OT1=Ltr"
                                        << "ON8=1" << B << entry << "Amount=85.00" << false;
    // In small letters the word is neither Fat nor Ltr. The amount is still quantity times fat
    // times rate, but ON9 is ignored and the fat-basis flag stays off. A Null basis gives the same
    // amount and flag.
    QTest::newRow("buffalo, basis in small letters")
        << "ON1=8.5; OT1=fat"
        << "ON9=1.03" << B << entry << "Amount=552.50" << false;
    QTest::newRow("buffalo, no basis") << "ON1=8.5; OT1=Null"
                                       << "" << B << entry << "Amount=552.50" << false;
    // Fat 4 is below ON6, yet the cow rate is not cut: 10 * 40 = 400.00. For a cow rate the flag
    // comes out true even with Ltr.
    QTest::newRow("cow, per litre, no minimum-fat cut")
        << "ON2=40; OT2=Ltr"
        << "ON6=6; ON7=0.5" << C << "AccountID=11; Qty=10; FAT=4"
        << "Rate=40; Amount=400.00" << true;
    QTest::newRow("cow, fat units without kg or whole units")
        << "ON2=8; OT2=Fat"
        << "ON9=1.03; ON8=1" << C << "AccountID=11; Qty=10; FAT=4"
        << "Rate=8; Amount=320.00" << true;
    // With no own cow rate the entry goes on to Set 6, whose amount has three decimals where an
    // own rate gives two.
    QTest::newRow("cow entry of a farmer with a buffalo rate only")
        << fat << "GetMilkRates=Set Wise; CowMilkPurchaseSet=Set 6" << C
        << "AccountID=11; Qty=10; FAT=4; Rate=40"
        << "Amount=400.000" << false;
}

void TestRateEngine::ownRate()
{
    QFETCH(QString, farmer);
    QFETCH(QString, options);
    QFETCH(QString, milk);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(bool, fatBasis);
    m_db->addFarmer(11, farmer);
    m_db->setOptions(options);
    m_engine->reloadSettings();
    EntryBoxes boxes = ratetest::entry(milk, input);
    const RateOutcome outcome = m_engine->RecalculateEntry(boxes);
    QVERIFY(!outcome.error);
    verifyBoxes(boxes, expected, "FatKg; SNFKg; FatAmt; SNFAmt");
    QCOMPARE(m_engine->FatBasisRate(), fatBasis);
}

void TestRateEngine::ownRateOverflow_data()
{
    QTest::addColumn<QString>("farmer");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("milk");
    QTest::addColumn<QString>("rate");
    const QString fat = QStringLiteral("ON1=8.5; OT1=Fat");
    QTest::newRow("buffalo, fat units") << fat << "" << B << "8.5";
    QTest::newRow("buffalo, whole fat units") << fat << "ON8=1" << B << "8.5";
    QTest::newRow("buffalo, whole fat units on kg of milk")
        << fat << "ON9=1.03; ON8=1" << B << "8.5";
    QTest::newRow("cow, fat units") << "ON2=8; OT2=Fat"
                                    << "" << C << "8";
}

// A product too large for a double ends the recalculation with error 6, the
// amount keeps its text and the fat-basis flag of an earlier entry drops.
void TestRateEngine::ownRateOverflow()
{
    QFETCH(QString, farmer);
    QFETCH(QString, options);
    QFETCH(QString, milk);
    QFETCH(QString, rate);
    m_db->addFarmer(11, farmer);
    m_db->setOptions(options);
    m_engine->reloadSettings();
    // An ordinary entry first puts the fat-basis flag on; without it the last check could not tell
    // a dropped flag from one never set.
    EntryBoxes earlier = ratetest::entry(milk, "AccountID=11; Qty=10; FAT=6.5");
    QVERIFY(!m_engine->RecalculateEntry(earlier).error);
    QVERIFY(m_engine->FatBasisRate());

    // 1e300 * 1e300 is beyond the largest double, about 1.8e308. Each factor alone is a valid
    // number, so the failure comes in the product, after the rate has been written.
    EntryBoxes boxes = ratetest::entry(milk, "AccountID=11; Qty=1e300; FAT=1e300; Amount=1.00");
    const RateOutcome outcome = m_engine->RecalculateEntry(boxes);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->messageText(), QStringLiteral("Information Message No. : 6\nOverflow"));
    verifyBoxes(boxes, "Rate=" + rate, "Amount");
    QCOMPARE(boxes.text(Box::Subtotal), QStringLiteral("1.00"));
    QVERIFY(!m_engine->FatBasisRate());
}

void TestRateEngine::defaultClrReplacesTypedClr()
{
    // ON1=0 counts as no own rate, so the entry goes on to the set. ON3 is the farmer's own CLR,
    // which takes the place of the typed 31 and is also the one SNF is worked out from.
    m_db->addFarmer(11, "ON1=0; ON3=28");
    m_db->setOptions("OT15=FAT/CLR; GetMilkRates=Set Wise; BuffaloMilkPurchaseSet=Set 1");
    m_engine->reloadSettings();
    EntryBoxes boxes =
        ratetest::entry(B, "AccountID=11; Qty=10; FAT=6.5; CLR=31; SNFAdd=0; Rate=40");
    QVERIFY(!m_engine->RecalculateEntry(boxes).error);
    verifyBoxes(boxes, "CLR=28; SNF=8.300; Amount=3.96");
}

void TestRateEngine::nullCutIsReportedAfterTheRate()
{
    m_db->addFarmer(11, "ON1=8.5; OT1=Fat");
    // A fat of 5.9 calls for the cut, but its size is Null. The rate of 8.5 is already in its box
    // when the cut fails, so it stays there and the amount is never reached.
    m_db->setOptions("ON6=6; ON7=Null");
    m_engine->reloadSettings();
    EntryBoxes boxes = ratetest::entry(B, "AccountID=11; Qty=10; FAT=5.9; Amount=1.00");
    const RateOutcome outcome = m_engine->RecalculateEntry(boxes);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->messageText(),
             QStringLiteral("Information Message No. : 94\nInvalid use of Null"));
    QCOMPARE(outcome.filled, QList<Box>{Box::MilkRate});
    verifyBoxes(boxes, "Rate=8.5", "Amount");
}

void TestRateEngine::deletedFarmerIsReported()
{
    // No farmer 99 was added. Error 3021 reports a record that is not found;
    // missingOptionsRowIsReported expects the same number.
    EntryBoxes boxes = ratetest::entry(B, "AccountID=99; Qty=10; FAT=6.5");
    const RateOutcome outcome = m_engine->RecalculateEntry(boxes);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->number, 3021);
    QVERIFY(outcome.filled.isEmpty());
}

void TestRateEngine::methodChoice_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("milk");
    QTest::addColumn<QString>("expected");
    // The result tells which method ran: by set the typed rate of 40 stays and gives 10 * 40 =
    // 400.000, by chart the stored 52.5 replaces it and gives 525.00.
    const QString bySet = QStringLiteral("Amount=400.000");
    const QString byChart = QStringLiteral("Rate=52.5; Amount=525.00");
    QTest::newRow("set wise") << "GetMilkRates=Set Wise" << B << bySet;
    QTest::newRow("list wise") << "GetMilkRates=List Wise" << B << byChart;
    QTest::newRow("combined") << "GetMilkRates=Combined" << C << byChart;
    QTest::newRow("seperate, buffalo by sets")
        << "GetMilkRates=Seperate; OT11=Set Wise; OT12=List Wise" << B << bySet;
    QTest::newRow("seperate, cow by the chart")
        << "GetMilkRates=Seperate; OT11=Set Wise; OT12=List Wise" << C << byChart;
    QTest::newRow("seperate, buffalo by the chart")
        << "GetMilkRates=Seperate; OT11=List Wise" << B << byChart;
    QTest::newRow("seperate, no buffalo method")
        << "GetMilkRates=Seperate; OT12=Set Wise" << B << "";
    QTest::newRow("seperate, no milk type") << "GetMilkRates=Seperate; OT11=Set Wise"
                                            << ""
                                            << "";
    QTest::newRow("correct spelling is no method")
        << "GetMilkRates=Separate; OT11=Set Wise" << B << "";
    QTest::newRow("small letters are no method") << "GetMilkRates=set wise" << B << "";
    QTest::newRow("never saved settings") << "GetMilkRates=Null" << B << "";
}

void TestRateEngine::methodChoice()
{
    QFETCH(QString, options);
    QFETCH(QString, milk);
    QFETCH(QString, expected);
    m_db->addFarmer(11);
    // Both sets, and below a chart cell for each milk type at FAT 6.5 and SNF 8.5, are there in
    // every row. An entry left unfilled therefore means that no method was chosen, not that its
    // data was lacking.
    m_db->setOptions("BuffaloMilkPurchaseSet=Set 6; CowMilkPurchaseSet=Set 6; " + options);
    m_db->addChartCell(B, 6.5, 8.5, 52.5);
    m_db->addChartCell(C, 6.5, 8.5, 52.5);
    EntryBoxes boxes =
        ratetest::entry(milk, "AccountID=11; Qty=10; FAT=6.5; SNF=8.5; Rate=40; Amount=1.00");
    const RateOutcome outcome = m_engine->RecalculateEntry(boxes);
    QVERIFY(!outcome.error);
    if (expected.isEmpty())
        QVERIFY(outcome.filled.isEmpty());
    else
        verifyBoxes(boxes, expected);
}

void TestRateEngine::missingOptionsRowIsReported()
{
    m_db->addFarmer(11);
    m_db->clearOptions();
    EntryBoxes boxes = ratetest::entry(B, "AccountID=11; Qty=10; FAT=6.5");
    const RateOutcome outcome = m_engine->RecalculateEntry(boxes);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->number, 3021);
}

void TestRateEngine::setErrorIsTrapped()
{
    m_db->setOptions("GetMilkRates=Set Wise; BuffaloMilkPurchaseSet=Set 15; ON1=Null");
    EntryBoxes boxes = ratetest::entry(B, "Qty=12; FAT=6.8; CLR=28");
    const RateOutcome outcome = m_engine->ApplyRateMethod(boxes);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->number, 94);
    // The Null rate shows only after three boxes have been filled; they stay listed along with the
    // error.
    QCOMPARE(outcome.filled, (QList<Box>{Box::SNFPercentage, Box::FATKg, Box::SNFKg}));
}

void TestRateEngine::checkRate_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("milk");
    QTest::addColumn<QString>("expected");
    // Sets 24 and 25 take the rate from the options, ON1 for buffalo and ON2 for cow. The cow row
    // also stores ON1=65 to show which one is read.
    QTest::newRow("buffalo set 24") << "BuffaloMilkPurchaseSet=Set 24; ON1=650" << B << "Rate=650";
    QTest::newRow("buffalo set 25")
        << "BuffaloMilkPurchaseSet=Set 25; ON1=92.4" << B << "Rate=92.4";
    // An expected text of Rate= means that the box was emptied, unlike the empty text further
    // down, which means that no box was filled.
    QTest::newRow("buffalo set 24, rate Null")
        << "BuffaloMilkPurchaseSet=Set 24; ON1=Null" << B << "Rate=";
    QTest::newRow("cow set 25") << "CowMilkPurchaseSet=Set 25; ON2=50; ON1=65" << C << "Rate=50";
    QTest::newRow("cow set 23 leaves the box") << "CowMilkPurchaseSet=Set 23; ON2=50" << C << "";
    QTest::newRow("no milk type") << "BuffaloMilkPurchaseSet=Set 24; ON1=650"
                                  << ""
                                  << "";
}

void TestRateEngine::checkRate()
{
    QFETCH(QString, options);
    QFETCH(QString, milk);
    QFETCH(QString, expected);
    m_db->setOptions(options);
    EntryBoxes boxes = ratetest::entry(milk, "Rate=40");
    const RateOutcome outcome = m_engine->CheckRate(boxes);
    QVERIFY(!outcome.error);
    if (expected.isEmpty())
        QVERIFY(outcome.filled.isEmpty());
    else
        verifyBoxes(boxes, expected);
}

ORVANTA_TEST(TestRateEngine)
#include "tst_rateengine.moc"
