/*
 * Pins down how numbers are read from text, rounded, written and summed, mostly through tables of
 * input and expected result. The functions round differently on purpose: roundHalfEven sends a tie
 * to the even digit, formatFixed sends it away from zero, and cutToTwoDecimals and wholeUnits
 * round first and then cut. ExactSum adds in whole ten-thousandths, so neither order nor binary
 * noise changes a total. Several rows use values that doubles cannot hold exactly, since that is
 * where the rules part.
 */
#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "support/testmain.h"

#include <QTest>

#include <cmath>

using namespace numbers;
using platform::RuntimeError;

// Each _data slot fills the table for the slot of the same name, which then runs once per row. The
// column names and types given there must match the QFETCH lines.
class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void valOf_data();
    void valOf();
    void valOfTooLarge();
    void roundHalfEven_data();
    void roundHalfEven();
    void formatFixed_data();
    void formatFixed();
    void plainNumber_data();
    void plainNumber();
    void plainNumberReadsBack();
    void cutToTwoDecimals_data();
    void cutToTwoDecimals();
    void wholeUnits_data();
    void wholeUnits();
    void exactSum_data();
    void exactSum();
    void plainAmount_data();
    void plainAmount();
};

void TestNumbers::valOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("decimal") << "12.5" << 12.5;
    QTest::newRow("blanks around") << "  12.5 " << 12.5;
    // Blanks, tabs and line feeds are skipped even between digits, so this reads as 12.5 and not
    // as 1. A carriage return is not skipped and ends the number.
    QTest::newRow("blank inside the number") << "1 2.5" << 12.5;
    QTest::newRow("tab and line feed skipped") << "\t6\n.5" << 6.5;
    QTest::newRow("carriage return stops") << "\r5" << 0.0;
    QTest::newRow("unit after the number") << "6.5kg" << 6.5;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("comma is no decimal point") << "1,5" << 1.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("negative") << "-.5" << -0.5;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("two signs") << "--3" << 0.0;
    QTest::newRow("exponent E") << "1.5E-2" << 0.015;
    // D works like E: 2 x 10^2 = 200. An exponent without digits is dropped, which leaves 1 for
    // "1e+".
    QTest::newRow("exponent D") << "2D2" << 200.0;
    QTest::newRow("plain text exponent") << "1E+15" << 1e15;
    QTest::newRow("exponent without digits") << "1e+" << 1.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    // Up to four hex digits are read as a signed 16-bit value: 65535 - 65536 = -1. A fifth digit
    // switches to 32 bits, so &H10000 is a plain 65536, and the sign returns only at the top of
    // that range.
    QTest::newRow("hex 16-bit negative") << "&HFFFF" << -1.0;
    QTest::newRow("hex 16-bit lowest") << "&H8000" << -32768.0;
    QTest::newRow("hex 32-bit") << "&H10000" << 65536.0;
    QTest::newRow("hex 32-bit negative") << "&HFFFFFFFF" << -1.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("ampersand alone") << "&X1" << 0.0;
    QTest::newRow("formatted box") << "0.683" << 0.683;
}

void TestNumbers::valOf()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(numbers::valOf(text), value);
}

// Too large and too small are treated differently: 1e400 is beyond the range of a double and
// raises an error, while 1e-400 quietly becomes 0.
void TestNumbers::valOfTooLarge()
{
    try {
        numbers::valOf(u"1e400");
        QFAIL("no overflow");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), 6);
    }
    QCOMPARE(numbers::valOf(u"1e-400"), 0.0);
}

void TestNumbers::roundHalfEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    // The tie is judged on the product in doubles. 3.825 x 100 comes to exactly 382.5 and goes to
    // the even 382, while 1.005 x 100 comes to just under 100.5 and simply goes down to 100.
    QTest::newRow("3.825 product is a tie, to even") << 3.825 << 2 << 3.82;
    QTest::newRow("1233.715 product below the half") << 1233.715 << 2 << 1233.71;
    QTest::newRow("29.625 exact tie to even") << 29.625 << 2 << 29.62;
    QTest::newRow("8.25 tie to even") << 8.25 << 1 << 8.2;
    QTest::newRow("8.925 to one decimal") << 8.925 << 1 << 8.9;
    QTest::newRow("8.35 product is a tie") << 8.35 << 1 << 8.4;
    QTest::newRow("6.25 chart row 6.2") << 6.25 << 1 << 6.2;
    QTest::newRow("6.75 chart row 6.8") << 6.75 << 1 << 6.8;
    QTest::newRow("2.675 product is a tie, to even") << 2.675 << 2 << 2.68;
    QTest::newRow("1.005 product below the half") << 1.005 << 2 << 1.0;
    QTest::newRow("4.5 whole to even") << 4.5 << 0 << 4.0;
    QTest::newRow("5.5 whole to even") << 5.5 << 0 << 6.0;
    QTest::newRow("negative tie") << -2.5 << 0 << -2.0;
    QTest::newRow("above the half") << 12.9996 << 3 << 13.0;
}

void TestNumbers::roundHalfEven()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    // QCOMPARE allows doubles a tiny relative difference, far smaller than one step of the last
    // decimal tested here.
    QCOMPARE(numbers::roundHalfEven(x, decimals), rounded);
}

void TestNumbers::formatFixed_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    // The rounding follows the decimal value, not the binary one: 10.5 x 6.5 / 100 is stored
    // slightly below 0.6825 and must still give 0.683.
    QTest::newRow("0.6825 up although the double is below") << 10.5 * 6.5 / 100 << 3 << "0.683";
    QTest::newRow("34.125 half away from zero") << 34.125 << 2 << "34.13";
    QTest::newRow("2.675 up unlike Round") << 2.675 << 2 << "2.68";
    QTest::newRow("trailing zeros kept") << 0.65 << 3 << "0.650";
    QTest::newRow("zero two decimals") << 0.0 << 2 << "0.00";
    QTest::newRow("zero three decimals") << 0.0 << 3 << "0.000";
    QTest::newRow("four decimals") << 0.72 << 4 << "0.7200";
    QTest::newRow("carry into a new digit") << 999.9996 << 3 << "1000.000";
    QTest::newRow("small value to zero") << 0.0004 << 3 << "0.000";
    QTest::newRow("small value up") << 0.0005 << 3 << "0.001";
    QTest::newRow("negative") << -1.5 << 2 << "-1.50";
    // The sign is decided after rounding, so a result of zero carries no minus.
    QTest::newRow("negative to zero has no sign") << -0.0001 << 2 << "0.00";
    QTest::newRow("large") << 123456789.125 << 2 << "123456789.13";
    QTest::newRow("beyond fifteen digits") << 1e20 << 2 << "100000000000000000000.00";
    QTest::newRow("no decimals") << 2.5 << 0 << "3";
}

void TestNumbers::formatFixed()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(numbers::formatFixed(x, decimals), text);
}

void TestNumbers::plainNumber_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // At most fifteen significant digits are written, which hides the noise of binary arithmetic:
    // 0.1 + 0.2 gives 0.3. 1e15 would need sixteen digits and so switches to an exponent.
    QTest::newRow("fifteen digits") << 0.816 * (60 / 6.5 * 7) << "52.7261538461538";
    QTest::newRow("noise below fifteen digits") << 0.816 * (0.6 / 6.5 * 4550) << "342.72";
    QTest::newRow("sum noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("one decimal") << 6.5 << "6.5";
    QTest::newRow("whole") << 52.0 << "52";
    QTest::newRow("leading zero") << 0.5 << "0.5";
    QTest::newRow("negative") << -7.25 << "-7.25";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("sixteen digits rounded") << 123456789012345.6 << "123456789012346";
    QTest::newRow("large uses exponent") << 1e15 << "1E+15";
    QTest::newRow("small fixed") << 0.0001 << "0.0001";
    QTest::newRow("smaller uses exponent") << 0.000015 << "1.5E-05";
}

void TestNumbers::plainNumber()
{
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(numbers::plainNumber(x), text);
}

// Holds for values that fit in fifteen digits, with or without an exponent. One third would not
// read back, as its text is cut to 0.333333333333333.
void TestNumbers::plainNumberReadsBack()
{
    for (const double x : {1e15, 1.5e-5, 52.7261538461538, -7.25})
        QCOMPARE(numbers::valOf(numbers::plainNumber(x)), x);
}

void TestNumbers::cutToTwoDecimals_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // The value is rounded to three decimals, then the third is replaced by 0. So 28.2369 becomes
    // 28.237 and then 28.230, and 0.0096 becomes 0.010, where a plain cut would leave nothing.
    QTest::newRow("0.824") << 0.824 << "0.820";
    QTest::newRow("fat kg 0.8241") << 12.3 * 6.7 / 100 << "0.820";
    QTest::newRow("305.882 dropped not rounded") << 65 * 40 / 8.5 << "305.880";
    QTest::newRow("28.2369 rounds first to 28.237") << 600 * 30.59 / 650 << "28.230";
    QTest::newRow("rounding to three decimals carries") << 0.0096 << "0.010";
    QTest::newRow("whole") << 600.0 << "600.000";
}

void TestNumbers::cutToTwoDecimals()
{
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(numbers::cutToTwoDecimals(x), text);
}

void TestNumbers::wholeUnits_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("units");
    QTest::newRow("45.6789 cut") << 45.6789 << 45.0;
    // The rounding before the cut carries 12.9996 up to 13; cutting at once would lose a whole
    // unit.
    QTest::newRow("12.9996 rounds up first") << 12.9996 << 13.0;
    QTest::newRow("fat on kilograms of milk") << 6.5 * (10 / 1.03) << 63.0;
    QTest::newRow("below one") << 0.4 << 0.0;
}

void TestNumbers::wholeUnits()
{
    QFETCH(double, x);
    QFETCH(double, units);
    QCOMPARE(numbers::wholeUnits(x), units);
}

void TestNumbers::exactSum_data()
{
    QTest::addColumn<QList<double>>("stored");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("figure");
    QTest::newRow("nothing") << QList<double>{} << qint64(0) << "0.00";
    // Units are ten-thousandths. 4 x 1000.005 + 1153.105 = 5153.125 is held as 51531250, an exact
    // tie, and goes to the even 5153.12.
    QTest::newRow("three-decimal lines, a tie to even")
        << QList<double>{1000.005, 1000.005, 1000.005, 1000.005, 1153.105} << qint64(51531250)
        << "5153.12";
    // Added in doubles these come to just above -2501.095 and read 2501.09.
    QTest::newRow("credits the double sum loses a paisa of")
        << QList<double>{-756.115, -709.067, -168.711, -735.017, -132.185} << qint64(-25010950)
        << "-2501.10";
    QTest::newRow("a tie up to even") << QList<double>{0.135} << qint64(1350) << "0.14";
    QTest::newRow("a negative tie") << QList<double>{-0.125} << qint64(-1250) << "-0.12";
    QTest::newRow("half a paisa is zero, not minus zero")
        << QList<double>{-50.125, 50.12} << qint64(-50) << "0.00";
    QTest::newRow("above the half") << QList<double>{0.1251} << qint64(1251) << "0.13";
    // Each value is rounded to whole units as it is added: 0.00005 is half a unit and counts as 1,
    // so two of them make 2.
    QTest::newRow("a fifth decimal rounds into the fourth")
        << QList<double>{0.00005, 0.00005} << qint64(2) << "0.00";
    QTest::newRow("float noise of the stored value")
        << QList<double>{0.1, 0.2, -0.3} << qint64(0) << "0.00";
}

void TestNumbers::exactSum()
{
    QFETCH(QList<double>, stored);
    QFETCH(qint64, units);
    QFETCH(QString, figure);
    // The same values are added forwards and backwards, and both sums must be equal, which plain
    // doubles do not promise.
    numbers::ExactSum sum, reversed;
    for (double x : stored)
        sum.add(x);
    for (auto it = stored.crbegin(); it != stored.crend(); ++it)
        reversed.add(*it);
    QCOMPARE(sum.units(), units);
    QCOMPARE(reversed, sum);
    QCOMPARE(sum.text(), figure);
    QCOMPARE(numbers::formatFixed(sum.rounded(), 2), figure);
    // Minus zero compares equal to zero, so only the sign bit can reveal it.
    QVERIFY(!std::signbit(sum.rounded()) || sum.rounded() != 0);
    // A sum written out with stored() and read back must be the same sum, or totals would drift on
    // each save.
    QCOMPARE(numbers::ExactSum::of(sum.stored()), sum);
}

void TestNumbers::plainAmount_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // The amount is rounded to two decimals, ties to even, and then written without trailing
    // zeros, so -27619.399999999907 becomes -27619.4 and 29.625 becomes 29.62.
    QTest::newRow("noise below") << -27619.399999999907 << "-27619.4";
    QTest::newRow("noise above") << 61.550000000000203 << "61.55";
    QTest::newRow("a tie to even") << 29.625 << "29.62";
    QTest::newRow("below a paisa") << -0.004 << "0";
    QTest::newRow("whole") << 52.0 << "52";
}

void TestNumbers::plainAmount()
{
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(numbers::plainAmount(x), text);
}

ORVANTA_TEST(TestNumbers)
#include "tst_numbers.moc"
