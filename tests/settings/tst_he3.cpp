/*
 * Pins down the Huffman stream format byte by byte, then tests round trips, refusal of bad input
 * and progress reports. The free functions he3::encode and he3::decode return new arrays, while
 * clsHuffman replaces the caller's buffer in place and emits Progress, so the tests use the class
 * where signals or the buffer's state matter. Errors arrive as He3Error exceptions. Random inputs
 * use fixed seeds, which makes a failure repeatable.
 */
#include "settings/clshuffman.h"
#include "support/testmain.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray hex(const char *text)
{
    // QByteArray(text) makes a copy because replace() edits in place; the spaces only make the
    // fixtures readable.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QList<int> progressOf(QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(0).toInt();
    return values;
}

} // namespace

class TestHe3 : public QObject
{
    Q_OBJECT

private slots:
    void encodesToTheBit_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<int>>("progress");
        // A coded stream holds four identification bytes, an XOR checksum, a four-byte length and
        // a two-byte symbol count, both low byte first, then pairs of symbol and code length, the
        // packed codes and the data. Here 61 ^ 62 ^ 63 gives 60. Bits fill each byte from the
        // lowest: a = 10, b = 11 and c = 0 pack to 10110, which is 0D, and the data "abc" yields
        // the same bits.
        QTest::newRow("abc: coded although longer")
            << QByteArray("abc") << hex("48 45 33 0D 60 03 00 00 00 03 00 61 02 62 02 63 01 0D 0D")
            << QList<int>{7, 12, 100};
        QTest::newRow("ab: a = 0, b = 1")
            << QByteArray("ab") << hex("48 45 33 0D 03 02 00 00 00 02 00 61 01 62 01 02 02")
            << QList<int>{7, 12, 100};
        // The codes are a = 0, b = 11 and c = 10. Five zeros, 11 and 10 make nine bits, so the
        // data takes two bytes: E0 holds the first eight and 00 the last.
        QTest::newRow("aaaaabc: c left and b right in the first join")
            << QByteArray("aaaaabc")
            << hex("48 45 33 0D 60 07 00 00 00 03 00 61 01 62 02 63 02 0E E0 00")
            << QList<int>{7, 12, 100};
        // A single distinct byte would leave a tree without branches, so the content is stored
        // unchanged after the identification.
        QTest::newRow("one distinct byte: stored form, no progress")
            << QByteArray("aaaa") << hex("48 45 30 0D 61 61 61 61") << QList<int>{};
        QTest::newRow("empty: identification alone")
            << QByteArray() << hex("48 45 30 0D") << QList<int>{};
    }
    void encodesToTheBit()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, stream);
        QFETCH(QList<int>, progress);
        clsHuffman coder;
        QSignalSpy spy(&coder, &clsHuffman::Progress);
        // EncodeByte overwrites its argument, so it works on a copy of the fetched input.
        QByteArray buffer = input;
        coder.EncodeByte(buffer, buffer.size());
        QCOMPARE(buffer.toHex(' '), stream.toHex(' '));
        QCOMPARE(progressOf(spy), progress);
    }

    void decodesTheWorkedStream()
    {
        clsHuffman coder;
        QSignalSpy spy(&coder, &clsHuffman::Progress);
        QByteArray buffer = hex("48 45 33 0D 60 03 00 00 00 03 00 61 02 62 02 63 01 0D 0D");
        coder.DecodeByte(buffer, buffer.size());
        QCOMPARE(buffer, QByteArray("abc"));
        QCOMPARE(progressOf(spy), (QList<int>{89, 100}));
    }

    void decodesStoredFormsAndIgnoresTrailingBytes_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty stored form") << hex("48 45 30 0D") << QByteArray();
        QTest::newRow("stored bytes") << hex("48 45 30 0D 78 79") << QByteArray("xy");
        // A coded stream states its length, so decoding stops after two symbols and the three
        // extra bytes are ignored. The stored form has no length field: everything after its four
        // identification bytes is content.
        QTest::newRow("bytes after a coded stream")
            << hex("48 45 33 0D 03 02 00 00 00 02 00 61 01 62 01 02 02 FF FF 17")
            << QByteArray("ab");
    }
    void decodesStoredFormsAndIgnoresTrailingBytes()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, expected);
        QCOMPARE(he3::decode(stream.constData(), stream.size()), expected);
    }

    void roundTrips_data()
    {
        QTest::addColumn<QByteArray>("input");
        QByteArray random(300000, Qt::Uninitialized);
        QRandomGenerator generator(42);
        // The size is a multiple of four, so 75000 words fill the uninitialized array completely.
        generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QByteArray skewed;
        for (int i = 0; i < 200000; ++i)
            skewed.append(char(generator.bounded(1 + generator.bounded(1 + (i % 256)))));
        // Counts along the Fibonacci series give the deepest possible tree,
        // with codes too long to pack two to a word.
        QByteArray deep;
        qint64 a = 1, b = 1;
        // The 33 counts 1, 1, 2, 3, 5 and so on add up to 9227464 bytes. Each join takes in just
        // one more symbol, so the tree is a chain and the longest code has 32 bits.
        for (int v = 0; v < 33; ++v) {
            deep.append(QByteArray(int(a), char(v)));
            const qint64 c = a + b;
            a = b;
            b = c;
        }
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("\x07", 1);
        QTest::newRow("all equal") << QByteArray(100000, 'z');
        QTest::newRow("random") << random;
        QTest::newRow("skewed text") << skewed;
        // The explicit length of 4 is needed because the literal begins with a zero byte, where a
        // length taken from the string would stop.
        QTest::newRow("every byte value")
            << QByteArray::fromRawData("\x00\x01\x02\xff", 4).repeated(3000);
        QTest::newRow("codes longer than 28 bits") << deep;
    }
    void roundTrips()
    {
        QFETCH(QByteArray, input);
        const QByteArray stream = he3::encode(input.constData(), input.size());
        QCOMPARE(he3::decode(stream.constData(), stream.size()), input);
    }

    void refusesBadStreams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("description");
        const QByteArray good = he3::encode("hello, dairy world", 18);
        const QString ident = QStringLiteral("identification string not found");
        const QString corrupt = QStringLiteral("The data is corrupt");
        QByteArray badSum = good;
        // XOR with a nonzero constant changes the byte whatever its value, so the checksum is
        // certain to differ.
        badSum[4] = char(badSum[4] ^ 0x55);
        QByteArray zeroLength = good;
        // Bytes 5 to 8 are the length field. Byte 12 below is the code length of the first table
        // entry, because the pairs start at byte 11.
        zeroLength[5] = zeroLength[6] = zeroLength[7] = zeroLength[8] = 0;
        QByteArray zeroBits = good;
        zeroBits[12] = 0;
        QTest::newRow("wrong form letter") << hex("48 45 37 0D 00 00") << ident;
        QTest::newRow("no identification") << QByteArray("plain text, not a stream") << ident;
        QTest::newRow("shorter than the identification") << hex("48 45") << ident;
        // Eight bytes end one short of the full length field. Fourteen bytes hold one complete
        // table pair and half of the second.
        QTest::newRow("header cut short") << good.left(8) << corrupt;
        QTest::newRow("cut inside the table") << good.left(14) << corrupt;
        QTest::newRow("cut inside the data") << good.left(good.size() - 2) << corrupt;
        QTest::newRow("changed checksum") << badSum << QStringLiteral("checksum did not match");
        QTest::newRow("length 0 in a coded stream") << zeroLength << corrupt;
        QTest::newRow("a code of no bits") << zeroBits << corrupt;
        // The table has one symbol with the two-bit code 00, but the data byte FF starts with a 1,
        // for which the tree has no branch.
        QTest::newRow("a walk off the tree")
            << hex("48 45 33 0D 00 02 00 00 00 01 00 61 02 00 FF") << corrupt;
    }
    void refusesBadStreams()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, description);
        clsHuffman coder;
        QByteArray buffer = stream;
        try {
            coder.DecodeByte(buffer, buffer.size());
            // Reached only if decoding did not throw; without it, a wrongly accepted stream would
            // go on to the buffer check.
            QFAIL("decoded a bad stream");
        } catch (const He3Error &error) {
            QVERIFY2(error.description().contains(description), qPrintable(error.description()));
            QCOMPARE(error.number(), he3::ErrorNumber);
        }
        // A refused stream must leave the caller's buffer as it was, so the result may replace it
        // only after decoding has fully succeeded.
        QCOMPARE(buffer, stream);
    }

    // A damaged stream is refused or, where the damage happens to keep the
    // checksum, decodes to the stated length; it never reads out of bounds.
    void damagedStreamsNeverCrash()
    {
        QRandomGenerator generator(99);
        QByteArray text;
        for (int i = 0; i < 5000; ++i)
            text.append(char('a' + generator.bounded(1 + generator.bounded(26))));
        const QByteArray good = he3::encode(text.constData(), text.size());
        for (int round = 0; round < 2000; ++round) {
            QByteArray bad = good;
            const int flips = 1 + int(generator.bounded(3));
            // A position is overwritten with a random value, which may equal the old one, so some
            // rounds decode normally. Every seventh round also shortens the stream, possibly to
            // nothing.
            for (int f = 0; f < flips; ++f)
                bad[generator.bounded(int(bad.size()))] = char(generator.bounded(256));
            if (round % 7 == 0)
                bad.truncate(generator.bounded(int(bad.size())));
            try {
                const QByteArray out = he3::decode(bad.constData(), bad.size());
                // A changed identification can turn the stream into the stored form, which may be
                // empty. A coded stream with length 0 is refused, so any other result must contain
                // bytes. Exceptions other than He3Error are not caught and fail the test.
                QVERIFY(bad.startsWith("HE0\r") || out.size() > 0);
            } catch (const He3Error &) {
            }
        }
    }

    // 'a' gets a code of one bit, 'b' and 'c' two bits each; the input starts
    // "bc" so the decoder's strides lie off the byte grid. The data section
    // starts at byte 18 and the last code ends at bit 146 + m: the fixture
    // places that end a few bits after (or right at) the end of a mark byte,
    // and bytes follow the stream.
    void decodingReportsEveryMarkReadInFull_data()
    {
        QTest::addColumn<int>("marks");
        QTest::addColumn<int>("bitsPastMark");
        QTest::addColumn<int>("following");
        QTest::addColumn<QList<int>>("decoding"); // the progress below 89
        QTest::newRow("last code ends 1 bit after the mark byte") << 1 << 1 << 64 << QList<int>{88};
        QTest::newRow("last code ends 2 bits after the mark byte")
            << 1 << 2 << 64 << QList<int>{88};
        // The expected values fit 89 * position / buffer size, rounded. The stream has 30001 bytes
        // and 1000 follow, so positions 10000, 20000 and 30000 of 31001 give 28.7, 57.4 and 86.1.
        QTest::newRow("three marks, the last just before the end")
            << 3 << 2 << 1000 << QList<int>{29, 57, 86};
        // The stream ends exactly at byte 10000, and no value below 89 is expected although more
        // bytes follow in the buffer.
        QTest::newRow("last code ends with the mark byte") << 1 << 0 << 64 << QList<int>{};
    }
    void decodingReportsEveryMarkReadInFull()
    {
        QFETCH(int, marks);
        QFETCH(int, bitsPastMark);
        QFETCH(int, following);
        QFETCH(QList<int>, decoding);
        // The data starts at bit 144, "bc" takes four bits and the m - 2 letters 'a' one each, so
        // the end is 146 + m. One mark and one extra bit give m = 79855 and an end at bit 80001.
        const int m = marks * 10000 * 8 + bitsPastMark - 146;
        const QByteArray input = "bc" + QByteArray(m - 2, 'a');
        const QByteArray stream = he3::encode(input.constData(), input.size());
        // Confirms the assumed code lengths: the m + 2 data bits are rounded up to whole bytes. If
        // the codes differed, the marks would no longer lie where the rows say.
        QCOMPARE(stream.size(), 18 + (m + 2 + 7) / 8);
        clsHuffman coder;
        QSignalSpy spy(&coder, &clsHuffman::Progress);
        QByteArray buffer = stream + QByteArray(following, '\x5a');
        coder.DecodeByte(buffer, buffer.size());
        QCOMPARE(buffer, input);
        QList<int> below89;
        for (const int p : progressOf(spy)) {
            // Values from 89 upward belong to the steps after the symbols are read and are left
            // out of the comparison.
            if (p < 89)
                below89 << p;
        }
        QCOMPARE(below89, decoding);
    }

    void progressRisesOnChangesOnly()
    {
        QByteArray input;
        QRandomGenerator generator(7);
        // Two million bytes make the encoder report many intermediate values, where the short
        // inputs above give only 7, 12 and 100.
        for (int i = 0; i < 2000000; ++i)
            input.append(char(generator.bounded(20)));
        clsHuffman coder;
        QSignalSpy spy(&coder, &clsHuffman::Progress);
        QByteArray buffer = input;
        coder.EncodeByte(buffer, buffer.size());
        const QList<int> encoding = progressOf(spy);
        QCOMPARE(encoding.first(), 1);
        QVERIFY(encoding.contains(7) && encoding.contains(12));
        QCOMPARE(encoding.last(), 100);
        for (qsizetype i = 1; i < encoding.size(); ++i)
            QVERIFY(encoding[i] > encoding[i - 1]);
        // The spy keeps collecting, so the encoder's signals must be dropped before the same coder
        // decodes the buffer it has just filled.
        spy.clear();
        coder.DecodeByte(buffer, buffer.size());
        QCOMPARE(buffer, input);
        const QList<int> decoding = progressOf(spy);
        QVERIFY(decoding.contains(89));
        QCOMPARE(decoding.last(), 100);
    }
};

ORVANTA_TEST(TestHe3)
#include "tst_he3.moc"
