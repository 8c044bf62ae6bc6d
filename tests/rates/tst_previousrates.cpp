/*
 * Checks which earlier purchase ApplyPreviousRates picks for an account and which of its rates it
 * copies into the entry boxes. init stores a handful of milk lines, most of them near misses that
 * differ from the wanted line in one respect. Each row of copies_data then sets options, reloads
 * the engine's settings, fills the boxes and the shift, and makes the call. The milk type, its
 * formula set and the CLR box decide what is copied, and an account without a matching line can
 * get its rate from the settings.
 */
#include "entrytable.h"
#include "ratedb.h"
#include "rates/rateengine.h"
#include "support/testmain.h"

#include <QTest>

using namespace rates;

// The farmer's last price, copied by the milk type's formula set.
class TestPreviousRates : public ratetest::EngineTest
{
    Q_OBJECT

private slots:
    void init();
    void copies_data();
    void copies();
    void nullRateIsReported();
};

void TestPreviousRates::init()
{
    makeFixture();
    const QString b = QStringLiteral("Buffalo");
    const QString m = QStringLiteral("Morning");
    // The highest voucher number sits on the oldest date, so a search by voucher alone would
    // return 30 and not 43.5.
    m_db->addMilkLine(90, "2026-03-30", m, b, 11, "MilkRate=30");
    m_db->addMilkLine(40, "2026-04-01", m, b, 11, "MilkRate=41");
    m_db->addMilkLine(41, "2026-04-03", m, b, 11, "MilkRate=42");
    // This is the line that morning buffalo entries of account 11 should find: it has the latest
    // date for them, and 57 is above voucher 41 of the same day.
    m_db->addMilkLine(
        57, "2026-04-03", m, b, 11,
        "MilkRate=43.5; FatRate=303; SNFRate=203; FatPercentage=6.3; CLRPercentage=28.5;"
        " SNFAddition=0.3");
    // The lines from here to voucher 63 are as late or later but must be passed over, for their
    // shift, milk type, kind of voucher or account.
    m_db->addMilkLine(60, "2026-04-03", "Evening", b, 11, "MilkRate=44");
    m_db->addMilkLine(61, "2026-04-04", m, "Cow", 11,
                      "MilkRate=35; FatRate=250; SNFRate=150; FatPercentage=4.1; CLRPercentage=26; "
                      "SNFAddition=0.2");
    m_db->addMilkLine(62, "2026-04-05", m, b, 11, "MilkRate=99", "Milk Sale");
    m_db->addMilkLine(63, "2026-04-05", m, b, 12, "MilkRate=98");
    // Account 14 has just this line, so its Null rate cannot be hidden by another one. Account 13
    // has no line at all.
    m_db->addMilkLine(70, "2026-04-02", m, b, 14, "MilkRate=Null");
}

void TestPreviousRates::copies_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("milk");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    const QString b = QStringLiteral("Buffalo");
    const QString c = QStringLiteral("Cow");
    const QString m = QStringLiteral("Morning");
    // Copied rates are shown with three decimals, so 43.5 is expected as 43.500.
    QTest::newRow("latest date, then highest voucher")
        << "BuffaloMilkPurchaseSet=Set 1" << b << m << 11 << ""
        << "Rate=43.500";
    QTest::newRow("buffalo set 5 copies fat and SNF rates")
        << "BuffaloMilkPurchaseSet=Set 5" << b << m << 11 << ""
        << "FatRate=303.000; SNFRate=203.000";
    QTest::newRow("buffalo set 7 copies the SNF rate")
        << "BuffaloMilkPurchaseSet=Set 7" << b << m << 11 << ""
        << "SNFRate=203.000";
    QTest::newRow("buffalo set 27 copies the milk rate")
        << "BuffaloMilkPurchaseSet=Set 27" << b << m << 11 << ""
        << "Rate=43.500";
    // A buffalo entry copies the milk rate even when no set is stored.
    QTest::newRow("buffalo set Null copies the milk rate")
        << "BuffaloMilkPurchaseSet=Null" << b << m << 11 << ""
        << "Rate=43.500";
    // OT1=Y adds the three measured values, which are copied without padding, unlike the rates.
    QTest::newRow("also FAT, CLR and SNF addition") << "OT1=Y" << b << m << 11 << ""
                                                    << "FAT=6.3; CLR=28.5; SNFAdd=0.3; Rate=43.500";
    QTest::newRow("evening entries for the evening") << "" << b << "Evening" << 11 << ""
                                                     << "Rate=44.000";
    // Voucher 61 matches this entry, but cow rates are copied only when the CLR box has a value.
    QTest::newRow("cow without CLR copies nothing")
        << "CowMilkPurchaseSet=Set 1" << c << m << 11 << ""
        << "";
    QTest::newRow("cow with CLR, set 4") << "CowMilkPurchaseSet=Set 4" << c << m << 11 << "CLR=27"
                                         << "Rate=35.000";
    QTest::newRow("cow with CLR, set 3") << "CowMilkPurchaseSet=Set 3" << c << m << 11 << "CLR=27"
                                         << "FatRate=250.000; SNFRate=150.000";
    QTest::newRow("cow with CLR, set 27 copies nothing")
        << "CowMilkPurchaseSet=Set 27" << c << m << 11 << "CLR=27"
        << "";
    // CLR is copied before it is tested, so the 26 from the old line opens the way for the milk
    // rate even though nothing was typed.
    QTest::newRow("cow, copied CLR counts")
        << "OT1=Y; CowMilkPurchaseSet=Set 10" << c << m << 11 << ""
        << "FAT=4.1; CLR=26; SNFAdd=0.2; Rate=35.000";
    QTest::newRow("no line, rates not from the settings") << "OT14=N; ON1=38" << b << m << 13 << ""
                                                          << "";
    QTest::newRow("no line, buffalo rate of the settings") << "OT14=Y; ON1=38" << b << m << 13 << ""
                                                           << "Rate=38";
    // The rate of the settings does not need CLR for cow milk, and it appears as stored, 32.5 and
    // not 32.500.
    QTest::newRow("no line, cow rate of the settings") << "OT14=Y; ON2=32.5" << c << m << 13 << ""
                                                       << "Rate=32.5";
}

void TestPreviousRates::copies()
{
    QFETCH(QString, options);
    QFETCH(QString, milk);
    QFETCH(QString, shift);
    QFETCH(int, account);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    m_db->setOptions(options);
    // The reload comes after the options are changed and before the call, so that the engine works
    // with this row's settings.
    m_engine->reloadSettings();
    EntryBoxes boxes = ratetest::entry(milk, input);
    boxes.shift = shift;
    const RateOutcome outcome = m_engine->ApplyPreviousRates(boxes, account);
    QVERIFY(!outcome.error);
    // An empty expectation means that no box may be written, which is checked on the outcome
    // itself.
    if (expected.isEmpty()) {
        QVERIFY(outcome.filled.isEmpty());
        return;
    }
    const QString difference = ratetest::compareBoxes(boxes, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Each expected box has one equals sign, so the count fails when the call fills a box that the
    // row does not list.
    QCOMPARE(outcome.filled.size(), expected.count(QLatin1Char('=')));
}

void TestPreviousRates::nullRateIsReported()
{
    m_db->setOptions("OT14=Y; ON2=Null");
    m_engine->reloadSettings();
    EntryBoxes noLine = ratetest::entry("Cow", "");
    noLine.shift = QStringLiteral("Morning");
    // Account 13 has no line, so the rate is taken from ON2, which is Null here.
    QCOMPARE(m_engine->ApplyPreviousRates(noLine, 13).error->number, 94);

    EntryBoxes nullRate = ratetest::entry("Buffalo", "");
    nullRate.shift = QStringLiteral("Morning");
    // Here the Null is in the stored line. ON2 is still Null as well, but buffalo milk reads ON1,
    // and the line is found before the settings matter.
    const RateOutcome outcome = m_engine->ApplyPreviousRates(nullRate, 14);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->number, 94);
    QVERIFY(outcome.filled.isEmpty());
}

// Q_OBJECT in a source file needs the generated moc file included after the class, which is why
// that include stands at the end.
ORVANTA_TEST(TestPreviousRates)
#include "tst_previousrates.moc"
