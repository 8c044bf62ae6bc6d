/*
 * Checks the decoders that turn raw analyzer output into readings, using frames built in memory.
 * Small helpers lay out text frames and flatten a reading into one string. Table tests then
 * compare DecodeText's reading and leftover buffer, or DecodeEkoFrame's reading, with expected
 * text. A fuzz test reuses the good frames with noise mixed in and checks that decoding neither
 * throws nor yields a value that is no finite number. The remaining tests pin the helpers for bit
 * dumps, binary digits, milk type and model names. QTest pairs each table with its test by the
 * _data suffix.
 */
#include "milk_purchase/analyzerdecoders.h"
#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "support/testmain.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace milk_purchase;

// Lets QTest carry the enum in a data column and QFETCH read it back. The macro has to stand
// outside any namespace, hence the full name.
Q_DECLARE_METATYPE(milk_purchase::AnalyzerModel)

namespace {

// A reading as one line for comparing: fat|snf|clr|water|type, "-" unset.
QString shown(const std::optional<AnalyzerReading> &r)
{
    // A missing reading gives "none", which stays distinct from a reading whose fields are all
    // unset, "-|-|-|-|-".
    if (!r)
        return QStringLiteral("none");
    // An unset field gives "-", while a field set to an empty string leaves nothing between the
    // bars, so the two cannot be confused in a comparison.
    const auto part = [](const std::optional<QString> &v) { return v ? *v : QStringLiteral("-"); };
    return QStringList{part(r->fat), part(r->snf), part(r->clr), part(r->addedWater),
                       part(r->milkType)}
        .join(QLatin1Char('|'));
}

// A value line: the marker, then the value at the given 1-based place of
// the marker's window.
QString field(const char *marker, int at, const QString &value)
{
    // The marker is padded to at - 1 characters so that the value starts exactly at column at:
    // "Added water" has 11 letters, so with at = 13 one blank follows and the value begins at 13.
    // leftJustified does not cut, so a marker longer than at - 1 would push the value to the
    // right.
    return QString::fromLatin1(marker).leftJustified(at - 1, QLatin1Char(' ')) + value +
           QStringLiteral("\r\n");
}

// Brings a frame up to the length its model waits for. The dashes hold no marker and no digit, so
// they add no value; text already long enough comes back unchanged.
QString padded(QString text, int length)
{
    return text.leftJustified(length, QLatin1Char('-'));
}

// The four lines take 102 characters with the density line and 77 without it; padding brings both
// to 250, so leaving out a marker never makes the frame too short to decode.
QString gtech(bool withDensity = true)
{
    return padded(field("Fat", 20, QStringLiteral("6.20%")) +
                      field("SNF", 20, QStringLiteral("8.90%")) +
                      (withDensity ? field("Density", 19, QStringLiteral("27.50")) : QString()) +
                      field("Added water", 19, QStringLiteral("00.80")),
                  250);
}

// A good frame of each text model, as the fuzzing starts from.
QString goodFrame(AnalyzerModel model)
{
    // Each frame here is exactly as long as its model needs: 250, 200, 250, 12 and 25 characters.
    // The fuzzing relies on this, as inserted noise can then only lengthen a frame and never leave
    // it waiting for more input.
    switch (model) {
    case AnalyzerModel::GTechMachine:
        return gtech();
    case AnalyzerModel::GTechNew:
        return padded(field("Fat", 16, QStringLiteral("4.50%")) +
                          field("SNF", 16, QStringLiteral("8.60")) +
                          field("Density", 16, QStringLiteral("27.5")) +
                          field("Added water", 13, QStringLiteral("01.2 %")),
                      200);
    case AnalyzerModel::LactoNew:
        return padded(field("Fat", 16, QStringLiteral("06.50%")) +
                          field("SNF", 16, QStringLiteral("08.70%")) +
                          field("Density", 16, QStringLiteral("28.00")) +
                          field("Added water", 16, QStringLiteral("01.25%")),
                      250);
    case AnalyzerModel::LactoMachine:
        return QStringLiteral(" 04.50 08.50");
    // The bracketed digits take 22 characters; the three line-end characters bring the frame to
    // the 25 this model waits for.
    case AnalyzerModel::EkoMilkUltra:
        return QStringLiteral("(04500850270001250000)\r\n\n");
    // These two have no text frame: DecodeText decodes nothing for them, and the binary model is
    // fuzzed through DecodeEkoFrame instead.
    case AnalyzerModel::EkoMilkMachine:
    case AnalyzerModel::Unknown:
        break;
    }
    return {};
}

// The first value of a reading that is no number a box can hold; empty
// when every value reads.
QString unsoundValue(const AnalyzerReading &r)
{
    // The milk type is left out because it is a word, not a number. Unset values are skipped, as a
    // frame may lack a marker.
    for (const std::optional<QString> *value : {&r.fat, &r.snf, &r.clr, &r.addedWater}) {
        if (!*value)
            continue;
        // A value fails in two ways: it parses to infinity or NaN, or valOf throws because it
        // cannot give a number. Both report the offending text.
        try {
            if (!std::isfinite(numbers::valOf(**value)))
                return **value;
        } catch (const platform::RuntimeError &) {
            return **value;
        }
    }
    return {};
}

// What line noise is made of here: digits, points, the letters of the
// exponent and prefix forms, signs, blanks and line ends, and the pieces
// of numbers past a double's range.
QString noise(QRandomGenerator &random)
{
    // Pieces join up into further cases: 1e308 alone fits a double, but a 9 drawn just before it
    // makes 91e308, which does not. The last two are built from QChar because a NUL would end a C
    // string literal and 0xff alone is not valid UTF-8.
    static const QStringList pieces = {
        "0",
        "1",
        "5",
        "9",
        ".",
        "E",
        "e",
        "D",
        "d",
        "+",
        "-",
        "&H",
        "&O",
        "%",
        " ",
        "(",
        "\r",
        "\n",
        "\t",
        "x",
        "9E999",
        "2d355",
        "1e308",
        "9D99999",
        "&HFFFFFFFFFFFFFFFFFFFFFFFF",
        QString(QChar(0)),
        QString(QChar(0xff)),
    };
    return pieces.at(random.bounded(int(pieces.size())));
}

} // namespace

// The analyzers' frames, decoded without a port.
class TestAnalyzerDecoders : public QObject
{
    Q_OBJECT

private slots:
    // The rest column tells apart two cases that both read "none": a frame still too short keeps
    // its whole buffer for the next bytes, while a full-length frame that cannot be read leaves an
    // empty one. A decoded frame also leaves nothing, even when extra characters followed it.
    void textFrames_data()
    {
        QTest::addColumn<AnalyzerModel>("model");
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("rest");

        using M = AnalyzerModel;
        // 25 characters, the least this model decodes. The digits split in fours: 0450 is fat
        // 04.50, 0850 is SNF 08.50, 2700 is CLR 27 and 0125 is added water 01.25.
        const QString ultra = QStringLiteral("(04500850270001250000)abc");
        QTest::newRow("Lacto Machine: 12 characters")
            << M::LactoMachine << QStringLiteral("X04.50X08.50") << "04.50|08.50|-|-|Cow"
            << "";
        QTest::newRow("Lacto Machine: 11 characters wait")
            << M::LactoMachine << QStringLiteral("X04.50X08.5") << "none"
            << "X04.50X08.5";
        QTest::newRow("Ultra: ( and 20 digits")
            << M::EkoMilkUltra << ultra << "04.50|08.50|27|01.25|Cow"
            << "";
        QTest::newRow("Ultra: noise before the (")
            << M::EkoMilkUltra << QStringLiteral("zz(06500850270001250000)x")
            << "06.50|08.50|27|01.25|Buffalo"
            << "";
        QTest::newRow("Ultra: 24 characters wait")
            << M::EkoMilkUltra << ultra.left(24) << "none" << ultra.left(24);
        // This row and the next are also 25 characters long, so they fail on content and not on
        // length.
        QTest::newRow("Ultra: no ( is dropped")
            << M::EkoMilkUltra << QStringLiteral("04500850270001250000abcde") << "none"
            << "";
        QTest::newRow("Ultra: too few digits is dropped")
            << M::EkoMilkUltra << QStringLiteral("(0450085027)abcdefghijklm") << "none"
            << "";
        // Fat and SNF keep their digits as sent, less the percent sign, while density and added
        // water are rewritten as plain numbers: 27.50 becomes 27.5 and 00.80 becomes 0.8.
        QTest::newRow("GTech Machine: worked frame")
            << M::GTechMachine << gtech() << "6.20|8.90|27.5|0.8|Buffalo"
            << "";
        QTest::newRow("GTech Machine: 249 characters wait")
            << M::GTechMachine << gtech().left(249) << "none" << gtech().left(249);
        // The seven extra characters shift every line, so this passes only if values are located
        // from their markers and not from the start of the buffer.
        QTest::newRow("GTech Machine: noise before the markers")
            << M::GTechMachine << QStringLiteral("noise\r\n") + gtech()
            << "6.20|8.90|27.5|0.8|Buffalo"
            << "";
        QTest::newRow("GTech Machine: a missing marker leaves its value")
            << M::GTechMachine << gtech(false) << "6.20|8.90|-|0.8|Buffalo"
            << "";
        QTest::newRow("GTech Machine: no marker at all is dropped")
            << M::GTechMachine << padded(QString(), 250) << "none"
            << "";
        // The blank sits inside the fat value, so "4 .5%" must lose both the blank and the percent
        // sign to read 4.5; trimming the ends would not be enough.
        QTest::newRow("GTech New: spaces and % removed")
            << M::GTechNew
            << padded(field("Fat", 16, QStringLiteral("4 .5%")) +
                          field("SNF", 16, QStringLiteral("8.60")) +
                          field("Density", 16, QStringLiteral("27.5")) +
                          field("Added water", 13, QStringLiteral("01.2 %")),
                      200)
            << "4.5|8.60|27.5|1.2|Cow"
            << "";
        QTest::newRow("GTech New: 199 characters wait")
            << M::GTechNew << padded(QString(), 199) << "none" << padded(QString(), 199);
        QTest::newRow("Lacto New: six-character values")
            << M::LactoNew
            << padded(field("Fat", 16, QStringLiteral("06.50%")) +
                          field("SNF", 16, QStringLiteral("08.70%")) +
                          field("Density", 16, QStringLiteral("28.00")) +
                          field("Added water", 16, QStringLiteral("01.25%")),
                      250)
            << "06.50|08.70|28|1.25|Buffalo"
            << "";
        // Without fat there is nothing to judge the milk by, so the type stays unset instead of
        // falling back to Cow.
        QTest::newRow("Lacto New: missing FAT and SNF")
            << M::LactoNew << padded(field("Density", 16, QStringLiteral("28.00")), 250)
            << "-|-|28|-|-"
            << "";
        // A model with no text decoder hands the buffer back untouched, unlike an unreadable
        // frame, which empties it.
        QTest::newRow("an unknown model decodes nothing")
            << M::Unknown << gtech() << "none" << gtech();
        QTest::newRow("text to the binary model decodes nothing")
            << M::EkoMilkMachine << gtech() << "none" << gtech();
    }
    void textFrames()
    {
        // QFETCH looks columns up by name and type, so each variable must match its addColumn
        // call.
        QFETCH(AnalyzerModel, model);
        QFETCH(QString, buffer);
        QFETCH(QString, reading);
        QFETCH(QString, rest);

        const TextDecode result = DecodeText(model, buffer);
        QCOMPARE(shown(result.reading), reading);
        QCOMPARE(result.rest, rest);
    }

    // A value that reads as a number past a double's range (line noise on
    // the cable) drops the frame as unreadable; the buffer starts afresh.
    void garbledFrames_data()
    {
        QTest::addColumn<AnalyzerModel>("model");
        QTest::addColumn<QString>("buffer");

        using M = AnalyzerModel;
        // Only fat and density vary; SNF and added water stay good, so a dropped frame can be put
        // down to the one bad value.
        const auto lactoNew = [](const QString &fat, const QString &clr) {
            return padded(field("Fat", 16, fat) + field("SNF", 16, QStringLiteral("08.70%")) +
                              field("Density", 16, clr) +
                              field("Added water", 16, QStringLiteral("01.25%")),
                          250);
        };
        // Still 12 characters, with the values at places 2 to 6 and 8 to 12. The d acts as an
        // exponent letter, so 2d355 means 2 times 10 to the 355th, beyond a double's limit of
        // about 1.8e308.
        QTest::newRow("Lacto Machine: FAT 2d355")
            << M::LactoMachine << QStringLiteral("(2d355 08.50");
        QTest::newRow("Lacto Machine: SNF 9E999")
            << M::LactoMachine << QStringLiteral(" 04.50 9E999");
        QTest::newRow("Lacto New: FAT 9E999")
            << M::LactoNew << lactoNew(QStringLiteral("9E999%"), QStringLiteral("28.00"));
        QTest::newRow("Lacto New: CLR 9E999")
            << M::LactoNew << lactoNew(QStringLiteral("06.50%"), QStringLiteral("9E999"));
        QTest::newRow("GTech Machine: CLR 9E999")
            << M::GTechMachine
            << padded(field("Fat", 20, QStringLiteral("6.20%")) +
                          field("SNF", 20, QStringLiteral("8.90%")) +
                          field("Density", 19, QStringLiteral("9E999")) +
                          field("Added water", 19, QStringLiteral("00.80")),
                      250);
        // One bad value is enough to lose the whole reading, even when it is the added water and
        // fat and SNF are good.
        QTest::newRow("GTech New: added water 9E999")
            << M::GTechNew
            << padded(field("Fat", 16, QStringLiteral("4.50%")) +
                          field("SNF", 16, QStringLiteral("8.60")) +
                          field("Density", 16, QStringLiteral("27.5")) +
                          field("Added water", 13, QStringLiteral("9E999")),
                      200);
    }
    void garbledFrames()
    {
        QFETCH(AnalyzerModel, model);
        QFETCH(QString, buffer);
        const TextDecode result = DecodeText(model, buffer);
        QCOMPARE(shown(result.reading), QStringLiteral("none"));
        QCOMPARE(result.rest, QString());
    }

    // Random frames and good frames with noise mixed in, for every model:
    // no decoder throws, and a reading holds only numbers a box can hold.
    void fuzzedFrames()
    {
        // The fixed seed repeats the same frames on every run, so a failure can be reproduced.
        // Adding a draw, a piece or a model changes the frames that come after it.
        QRandomGenerator random(20240315);
        using M = AnalyzerModel;
        for (const M model :
             {M::GTechMachine, M::GTechNew, M::LactoNew, M::LactoMachine, M::EkoMilkUltra}) {
            const QString good = goodFrame(model);
            for (int i = 0; i < 4000; ++i) {
                QString buffer;
                // Even rounds build pure noise from empty up to about twice the good length,
                // covering both waiting and overlong buffers. The last piece may overshoot the
                // chosen length.
                if (i % 2 == 0) {
                    const int length = random.bounded(int(good.size()) * 2 + 1);
                    while (buffer.size() < length)
                        buffer += noise(random);
                } else {
                    buffer = good;
                    // One to four pieces go in at random places; the + 1 allows the very end,
                    // since bounded excludes its upper limit.
                    for (int n = 1 + random.bounded(4); n > 0; --n)
                        buffer.insert(random.bounded(int(buffer.size()) + 1), noise(random));
                    // Cuts to the good length plus 0 to 9 characters. As inserting only lengthens
                    // the frame, it stays long enough to be decoded.
                    buffer.truncate(good.size() + random.bounded(10));
                }
                TextDecode result;
                try {
                    result = DecodeText(model, buffer);
                } catch (const std::exception &error) {
                    // The escaping turns & into &amp; in the message, so a piece such as &H has to
                    // be read back with that in mind.
                    QFAIL(qPrintable(
                        QStringLiteral("%1 threw on %2")
                            .arg(QString::fromLocal8Bit(error.what()), buffer.toHtmlEscaped())));
                }
                // No reading is a fair outcome for noise; only a reading that was returned has its
                // values checked.
                if (result.reading) {
                    const QString bad = unsoundValue(*result.reading);
                    QVERIFY2(bad.isEmpty(), qPrintable(bad + QStringLiteral(" read from ") +
                                                       buffer.toHtmlEscaped()));
                }
            }
        }
        // The binary model takes whatever bytes wait.
        for (int i = 0; i < 4000; ++i) {
            // Zero to eight bytes, so both shorter and longer than the four a frame uses. The
            // array starts uninitialized and the loop below must fill it before decoding.
            QByteArray bytes(random.bounded(9), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(random.bounded(256));
            AnalyzerReading reading;
            try {
                reading = DecodeEkoFrame(bytes);
            } catch (const std::exception &error) {
                QFAIL(qPrintable(QStringLiteral("%1 threw on %2")
                                     .arg(QString::fromLocal8Bit(error.what()),
                                          QString::fromLatin1(bytes.toHex()))));
            }
            QVERIFY2(unsoundValue(reading).isEmpty(), bytes.toHex().constData());
        }
    }

    // Bytes pair up, the first two for fat and the next two for SNF. The low half of the first
    // byte gives the whole part and the high half of the second gives the tenths: 04 50 is 4.5 and
    // 08 30 is 8.3.
    void binaryFrames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reading");

        QTest::newRow("04 50 08 30") << QByteArray::fromHex("04500830") << "4.5|8.3|-|-|Cow";
        // Bit 5 counts from one, so it is the 0x10 in the first byte. With a low half of 0 it
        // stands for ten, and 10 20 reads 10.2; in the next row the low half is 5, so 15 20 reads
        // 5.2 and not 15.2.
        QTest::newRow("bit 5 is ten when the low half is 0")
            << QByteArray::fromHex("10200830") << "10.2|8.3|-|-|Buffalo";
        QTest::newRow("low half wins over bit 5")
            << QByteArray::fromHex("15200830") << "5.2|8.3|-|-|Buffalo";
        QTest::newRow("all zero") << QByteArray::fromHex("00000000") << "0.0|0.0|-|-|Cow";
        // Missing bytes count as zero, so a short or empty input still gives a full reading and
        // never "none".
        QTest::newRow("two bytes: SNF counts 0")
            << QByteArray::fromHex("0450") << "4.5|0.0|-|-|Cow";
        QTest::newRow("nothing") << QByteArray() << "0.0|0.0|-|-|Cow";
        QTest::newRow("bytes after the fourth unused")
            << QByteArray::fromHex("04500830ffffffff") << "4.5|8.3|-|-|Cow";
    }
    void binaryFrames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reading);
        QCOMPARE(shown(DecodeEkoFrame(bytes)), reading);
    }

    void bitLines()
    {
        // Five bytes give two lines, as a line holds four. fromHex supplies the leading zero byte,
        // which a string literal could not, and the dump shows that byte as a carriage return.
        // Each entry ends in a blank, the last one too.
        const QStringList lines = EkoBitLines(QByteArray::fromHex("0041") + "BCD");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("(\r)0000,0000 (A)0100,0001 (B)0100,0010 (C)0100,0011 "));
        QCOMPARE(lines[1], QStringLiteral("(D)0100,0100 "));
    }

    void bin2Dec_data()
    {
        QTest::addColumn<QString>("bits");
        QTest::addColumn<int>("value");
        QTest::newRow("1010") << "1010" << 10;
        QTest::newRow("0000") << "0000" << 0;
        QTest::newRow("empty") << "" << 0;
        // The 2 stands in the fours place but adds nothing and raises no error; only the final 1
        // counts.
        QTest::newRow("other digits count nothing") << "0201" << 1;
    }
    void bin2Dec()
    {
        QFETCH(QString, bits);
        QFETCH(int, value);
        QCOMPARE(Bin2Dec(bits), value);
    }
    // A letter is refused where a stray digit is ignored. If no error comes, QFAIL ends the test;
    // otherwise the error must carry number 13.
    void bin2DecRefusesALetter()
    {
        try {
            Bin2Dec(u"10x1");
            QFAIL("no error");
        } catch (const platform::RuntimeError &e) {
            QCOMPARE(e.number(), 13);
        }
    }

    // The limit is 5.0 and belongs to Buffalo. The 05.00 row needs a comparison by number, since
    // as text "05.00" sorts before "5". Empty fat counts as below the limit.
    void milkTypeByFat_data()
    {
        QTest::addColumn<QString>("fat");
        QTest::addColumn<QString>("type");
        QTest::newRow("5.0") << "5.0"
                             << "Buffalo";
        QTest::newRow("05.00") << "05.00"
                               << "Buffalo";
        QTest::newRow("4.99") << "4.99"
                              << "Cow";
        QTest::newRow("empty") << ""
                               << "Cow";
    }
    void milkTypeByFat()
    {
        QFETCH(QString, fat);
        QFETCH(QString, type);
        QCOMPARE(MilkTypeForFat(fat), type);
    }

    // A name that is null or empty selects the Eko Milk Machine, while a name that is set but not
    // matched exactly, letter case included, gives Unknown.
    void modelNames_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<AnalyzerModel>("model");
        using M = AnalyzerModel;
        QTest::newRow("Null") << QVariant() << M::EkoMilkMachine;
        QTest::newRow("empty") << QVariant(QString()) << M::EkoMilkMachine;
        QTest::newRow("Eko Milk Machine")
            << QVariant(QStringLiteral("Eko Milk Machine")) << M::EkoMilkMachine;
        QTest::newRow("GTech Machine")
            << QVariant(QStringLiteral("GTech Machine")) << M::GTechMachine;
        QTest::newRow("GTech New") << QVariant(QStringLiteral("GTech New")) << M::GTechNew;
        QTest::newRow("Eko Milk Ultra")
            << QVariant(QStringLiteral("Eko Milk Ultra")) << M::EkoMilkUltra;
        QTest::newRow("Lacto Machine")
            << QVariant(QStringLiteral("Lacto Machine")) << M::LactoMachine;
        QTest::newRow("Lacto New") << QVariant(QStringLiteral("Lacto New")) << M::LactoNew;
        QTest::newRow("other letter case")
            << QVariant(QStringLiteral("gtech machine")) << M::Unknown;
    }
    void modelNames()
    {
        QFETCH(QVariant, name);
        QFETCH(AnalyzerModel, model);
        // A null variant becomes an unset optional, so ModelOf is tested with no name at all as
        // well as with text.
        const std::optional<QString> stored =
            name.isNull() ? std::nullopt : std::optional<QString>(name.toString());
        QCOMPARE(ModelOf(stored), model);
    }
};

// The moc include below has to come after the class, because a Q_OBJECT class defined in a source
// file needs its generated code compiled in the same unit.
ORVANTA_TEST(TestAnalyzerDecoders)
#include "tst_analyzerdecoders.moc"
