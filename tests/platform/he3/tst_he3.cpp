/*
 * Checks the coder in memory and from file to file against fixed byte streams, round trips,
 * damaged input and failing files. Small streams are spelled out in hex; larger inputs come from
 * seeded generators, so each run sees the same bytes. The in-memory results serve as the reference
 * for the file functions, which must write the same stream and refuse the same damage. Progress is
 * gathered either through a signal spy or through a plain callback, and errors are caught as
 * values so that their number and text can be compared. File tests work in a temporary directory
 * of their own, whose listing shows whether anything was left behind.
 */
#include "platform/he3/clshuffman.h"
#include "platform/he3/he3internal.h"
#include "support/testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

using namespace he3::detail;

namespace {

// Takes digits in upper or lower case; the expected streams below use both.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Reads the first argument of each recorded signal, in the order of emission. The spy keeps its
// calls, so a test that goes on to a second operation must clear it first.
QList<int> progressOf(QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(0).toInt();
    return values;
}

// Bytes whose values fall off from 0 upwards: codes of many lengths, so that
// the parts of a file meet off the byte grid.
QByteArray skewed(qint64 n, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray out(n, Qt::Uninitialized);
    // The inner draw gives 0 to 255, so the outer bound is 1 to 256 and never 0. A value v can
    // come up only when the bound exceeds v, which makes low values the common ones. The pinned
    // digests depend on this exact sequence of draws.
    for (qint64 i = 0; i < n; ++i)
        out[i] = char(generator.bounded(1 + generator.bounded(256u)));
    return out;
}

// Counts along the Fibonacci series give the deepest possible tree, with
// codes too long to pack four to a word.
QByteArray fibonacciCounts()
{
    QByteArray deep;
    qint64 a = 1, b = 1;
    // The counts run 1, 1, 2, 3, 5 and so on up to 3,524,578, in all 9,227,464 bytes. Each join
    // takes the tree built so far and the next value, so 33 values give codes of up to 32 bits.
    for (int v = 0; v < 33; ++v) {
        deep.append(QByteArray(int(a), char(v)));
        const qint64 c = a + b;
        a = b;
        b = c;
    }
    return deep;
}

// Seven byte values with codes of 3 bits and eight with 6, shuffled: every
// code ends on a multiple of 3 bits, so a decoder that starts on a byte
// guessed to begin a code is mostly never in step with the true codes.
QByteArray codesOfThreeAndSixBits()
{
    // The eight rare values together occur 320,000 times, as often as one of the seven common
    // ones. That makes eight equal weights at the top, hence 3 bits each, and the rare values need
    // 3 more bits below theirs.
    QByteArray bytes;
    for (int v = 0; v < 7; ++v)
        bytes.append(QByteArray(320000, char('a' + v)));
    for (int v = 0; v < 8; ++v)
        bytes.append(QByteArray(40000, char('h' + v)));
    QRandomGenerator generator(3);
    // Swaps each place with a random one at or below it, going down from the end. This mixes the
    // two code lengths through the whole input and leaves the counts, and so the code lengths, as
    // they were.
    for (qsizetype i = bytes.size() - 1; i > 0; --i)
        std::swap(bytes[i], bytes[generator.bounded(int(i + 1))]);
    return bytes;
}

// The checks return from this helper only: a failure is recorded against the running test, but the
// caller goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The test macros return without a value and so cannot be used here. A file that won't open gives
// a text naming it instead, which then shows up as a mismatch in the caller's comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(cannot read " + QFile::encodeName(path) + ")";
    return file.readAll();
}

// The sort puts capitals before small letters, so expected lists must name "Kalvex12.mdb" ahead of
// "backup.bk".
QStringList filesIn(const QTemporaryDir &dir)
{
    QStringList names = QDir(dir.path()).entryList(QDir::Files);
    names.sort();
    return names;
}

// Gives the digest as small hex letters, the form in which the expected digests are written.
QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Runs a call that must fail; the error it raised.
template <typename Call> std::optional<He3Error> errorOf(Call call)
{
    try {
        call();
    } catch (const He3Error &error) {
        return error;
    }
    return std::nullopt;
}

// Matches the plain function and context pair that the file functions take for progress. The
// context must point to a QList<int> that outlives the call, since the cast cannot check it.
void collect(void *context, int percent)
{
    static_cast<QList<int> *>(context)->append(percent);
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
        // After the four identification bytes come the checksum 60 (61 ^ 62 ^ 63), the length 3 in
        // four bytes, low byte first, and the count of values 3 in two. Then each value is paired
        // with its code length. The codes are packed from the low bit up: 0D reads 1,0,1,1,0, so a
        // = 10, b = 11 and c = 0. The data "abc" gives the same five bits, hence the second 0D.
        QTest::newRow("abc: coded although longer")
            << QByteArray("abc") << hex("48 45 33 0D 60 03 00 00 00 03 00 61 02 62 02 63 01 0D 0D")
            << QList<int>{7, 12, 100};
        QTest::newRow("ab: a = 0, b = 1")
            << QByteArray("ab") << hex("48 45 33 0D 03 02 00 00 00 02 00 61 01 62 01 02 02")
            << QList<int>{7, 12, 100};
        // 0E reads 0,1,1,1,0 from the low bit, so a = 0, b = 11 and c = 10. The data is five
        // zeros, then 11 and 10: nine bits, which fill E0 and spill one zero bit into the last
        // byte. Swapping the two children of a join would still round-trip, but would change these
        // bytes.
        QTest::newRow("aaaaabc: c left and b right in the first join")
            << QByteArray("aaaaabc")
            << hex("48 45 33 0D 60 07 00 00 00 03 00 61 01 62 02 63 02 0E E0 00")
            << QList<int>{7, 12, 100};
        QTest::newRow("29 byte values in codes of 2 to 6 bits")
            << QByteArray("Cow milk, morning shift: 12.5 L at fat 4.1 %, SNF 8.5 %.")
            << hex("48 45 33 0d 33 38 00 00 00 1d 00 20 02 25 05 2c 05 2e 04 31 05 32 06 34 06 35"
                   " 05 38 06 3a 06 43 06 46 06 4c 06 4e 06 53 06 61 05 66 05 67 06 68 06 69 04"
                   " 6b 06 6c 06 6d 05 6e 05 6f 05 72 06 73 05 74 04 77 05 f4 a6 e5 79 eb 71 5e"
                   " f7 b2 6e 29 ef 83 8c 53 0c 7f 36 6e 01 d7 b7 44 99 c6 46 fc 73 90 b0 63 06"
                   " c9 7e 52 1e ad 2c 24 27 27 e7 d5 42 6f 6c eb cd a1 95 ae")
            << QList<int>{7, 12, 100};
        // The last identification digit is 0 instead of 3, and the input follows unchanged, with
        // no length, checksum or table.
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
        // The coder replaces the buffer's content with its result, so it works on a copy and the
        // row's input stays as it was.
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
        // A stream this short reaches none of the marks that report progress during decoding, so
        // only the two closing values appear.
        QCOMPARE(progressOf(spy), (QList<int>{89, 100}));
    }

    void decodesStoredFormsAndIgnoresTrailingBytes_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty stored form") << hex("48 45 30 0D") << QByteArray();
        // The stored form has no length field, so whatever follows the identification is content.
        // Only a coded stream, which states its length, can have bytes after its end.
        QTest::newRow("stored bytes") << hex("48 45 30 0D 78 79") << QByteArray("xy");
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
        // 300,000 is a multiple of 4, so the 75,000 words cover the array and leave no byte
        // uninitialised.
        generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        // Hides the helper of the same name inside this function. Its bytes differ from the
        // helper's: the range of the inner draw grows from 1 to 256 and starts over every 256
        // bytes.
        QByteArray skewed;
        for (int i = 0; i < 200000; ++i)
            skewed.append(char(generator.bounded(1 + generator.bounded(1 + (i % 256)))));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("\x07", 1);
        QTest::newRow("all equal") << QByteArray(100000, 'z');
        QTest::newRow("random") << random;
        QTest::newRow("skewed text") << skewed;
        // Holds the four values 0, 1, 2 and 255 in turn. The size is given because the first byte
        // is a NUL, which would otherwise end the text at once.
        QTest::newRow("every byte value")
            << QByteArray::fromRawData("\x00\x01\x02\xff", 4).repeated(3000);
        QTest::newRow("codes longer than 28 bits") << fibonacciCounts();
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
        // Offsets used below: the checksum is byte 4, the length bytes 5 to 8, the count of values
        // bytes 9 and 10, and byte 11 is the first value with its code length in byte 12.
        QByteArray badSum = good;
        badSum[4] = char(badSum[4] ^ 0x55);
        QByteArray zeroLength = good;
        zeroLength[5] = zeroLength[6] = zeroLength[7] = zeroLength[8] = 0;
        QByteArray zeroBits = good;
        zeroBits[12] = 0;
        QTest::newRow("wrong form letter") << hex("48 45 37 0D 00 00") << ident;
        QTest::newRow("no identification") << QByteArray("plain text, not a stream") << ident;
        QTest::newRow("shorter than the identification") << hex("48 45") << ident;
        // Eight bytes end within the length field, which needs byte 8 as well.
        QTest::newRow("header cut short") << good.left(8) << corrupt;
        // Fourteen bytes hold the header of 11, one full pair and the value of a second pair
        // without its code length.
        QTest::newRow("cut inside the table") << good.left(14) << corrupt;
        QTest::newRow("cut inside the data") << good.left(good.size() - 2) << corrupt;
        QTest::newRow("changed checksum") << badSum << QStringLiteral("checksum did not match");
        QTest::newRow("length 0 in a coded stream") << zeroLength << corrupt;
        QTest::newRow("a code of no bits") << zeroBits << corrupt;
        // The table has one value, 'a', with the two-bit code 00, and the stream claims two bytes
        // of output. The first data bit is 1, for which the tree has no branch.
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
            QFAIL("decoded a bad stream");
        } catch (const He3Error &error) {
            QVERIFY2(error.description().contains(description), qPrintable(error.description()));
            QCOMPARE(error.number(), he3::ErrorNumber);
        }
        // A refused stream must leave the caller's buffer untouched, so the result may replace it
        // only once decoding has succeeded.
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
        // The round trip of this kind of input is covered elsewhere; here the good stream only
        // serves as the base that each round copies and damages afresh.
        const QByteArray good = he3::encode(text.constData(), text.size());
        for (int round = 0; round < 2000; ++round) {
            QByteArray bad = good;
            const int flips = 1 + int(generator.bounded(3));
            for (int f = 0; f < flips; ++f)
                bad[generator.bounded(int(bad.size()))] = char(generator.bounded(256));
            // Every seventh round is also cut, to anything from no bytes at all to one byte less
            // than the whole, so the header and table get cut as well as the data.
            if (round % 7 == 0)
                bad.truncate(generator.bounded(int(bad.size())));
            try {
                const QByteArray out = he3::decode(bad.constData(), bad.size());
                // A coded stream of length 0 is refused, so one that decodes must give at least
                // one byte. The stored form is exempt, because cut right after its identification
                // it is a valid empty stream.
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
        // The values agree with 89 * mark / buffer size, rounded, where the size includes the
        // bytes after the stream. For 30,001 + 1,000 bytes the marks at 10,000, 20,000 and 30,000
        // give 28.7, 57.4 and 86.1, hence 29, 57 and 86.
        QTest::newRow("three marks, the last just before the end")
            << 3 << 2 << 1000 << QList<int>{29, 57, 86};
        // The last code ends exactly on bit 80,000, so no code reaches past the mark and nothing
        // is reported for it, even though more bytes follow.
        QTest::newRow("last code ends with the mark byte") << 1 << 0 << 64 << QList<int>{};
    }
    void decodingReportsEveryMarkReadInFull()
    {
        QFETCH(int, marks);
        QFETCH(int, bitsPastMark);
        QFETCH(int, following);
        QFETCH(QList<int>, decoding);
        // A mark lies at every 10,000 bytes. Solving 146 + m = marks * 80,000 + bitsPastMark for m
        // gives 79,855 for one mark and one bit, and the stream is then 10,001 bytes long.
        const int m = marks * 10000 * 8 + bitsPastMark - 146;
        const QByteArray input = "bc" + QByteArray(m - 2, 'a');
        const QByteArray stream = he3::encode(input.constData(), input.size());
        // Guards the fixture itself: 'b' and 'c' take four bits and the m - 2 others one bit each,
        // so m + 2 bits after the 18 bytes before the data. With other code lengths the end would
        // miss the mark and the rows would test nothing.
        QCOMPARE(stream.size(), 18 + (m + 2 + 7) / 8);
        clsHuffman coder;
        QSignalSpy spy(&coder, &clsHuffman::Progress);
        QByteArray buffer = stream + QByteArray(following, '\x5a');
        coder.DecodeByte(buffer, buffer.size());
        QCOMPARE(buffer, input);
        QList<int> below89;
        // The values 89 and 100 come at the end of each decoding and are left out, so the rows
        // list only what the marks report.
        for (const int p : progressOf(spy)) {
            if (p < 89)
                below89 << p;
        }
        QCOMPARE(below89, decoding);
    }

    void progressRisesOnChangesOnly()
    {
        QByteArray input;
        QRandomGenerator generator(7);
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
        // Strictly greater, so a percentage that is sent twice fails as surely as one that goes
        // back.
        for (qsizetype i = 1; i < encoding.size(); ++i)
            QVERIFY(encoding[i] > encoding[i - 1]);
        // The buffer now holds the stream that was just encoded, and the spy still holds the
        // values of that encoding. Without the clearing they would be mixed with those of the
        // decoding.
        spy.clear();
        coder.DecodeByte(buffer, buffer.size());
        QCOMPARE(buffer, input);
        const QList<int> decoding = progressOf(spy);
        QVERIFY(decoding.contains(89));
        QCOMPARE(decoding.last(), 100);
    }

    // Streams of inputs larger than a stride, pinned by their digests: the
    // coder, in memory or file to file, writes them to the bit as it always
    // did.
    void largeStreamsStayTheSame_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("digest");
        // The digest covers the generated input as well as the coder: a change of size, seed or
        // draws in the helper changes it too. Only if the input is known to be the same does a
        // mismatch point to the coder.
        QTest::newRow("1 MB of skewed bytes")
            << skewed(1000003, 11) << QByteArray("85b54507bfac37c27433f53aeb593e701f8fef44");
        QTest::newRow("codes up to 32 bits")
            << fibonacciCounts() << QByteArray("9ad37953f8ceb37ce1620bffb40e6b2e55079ba5");
    }
    void largeStreamsStayTheSame()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, digest);
        QCOMPARE(sha1(he3::encode(input.constData(), input.size())), digest);
        QTemporaryDir dir;
        writeFile(dir.filePath("in"), input);
        he3::encodeFile(dir.filePath("in"), dir.filePath("stream"));
        QCOMPARE(sha1(readFile(dir.filePath("stream"))), digest);
    }

    // The file coder writes what the buffer coder writes, across the units
    // it works in, and decodes it back as it reads.
    void fileCoderMatchesTheBufferCoder_data()
    {
        QTest::addColumn<QByteArray>("input");
        QByteArray random(300000, Qt::Uninitialized);
        QRandomGenerator generator(42);
        generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        // All bytes are zero except every 97th, which is drawn from 1 to 255 and so is never zero.
        // Zero makes up about 99 of 100 bytes and therefore gets the one-bit code.
        QByteArray mostlyZero(3 * DecodeBlock, '\0');
        for (qsizetype i = 0; i < mostlyZero.size(); i += 97)
            mostlyZero[i] = char(1 + generator.bounded(255));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte value: stored form") << QByteArray(5000, 'q');
        QTest::newRow("random bytes: stored form") << random;
        // These sizes lie just below and just above the units of the file coder, where a wrongly
        // joined part or a lost last byte would show.
        QTest::newRow("a part less a byte") << skewed(EncodePart - 1, 1);
        QTest::newRow("a part and a byte") << skewed(EncodePart + 1, 2);
        QTest::newRow("a batch and a byte") << skewed(EncodeBatch + 1, 3);
        QTest::newRow("two batches and a third of a block")
            << skewed(2 * EncodeBatch + DecodeBlock / 3, 4);
        QTest::newRow("codes up to 32 bits, several batches") << fibonacciCounts();
        QTest::newRow("a code of one bit: eight symbols a byte") << mostlyZero;
        QTest::newRow("codes of 3 and 6 bits: segments out of step") << codesOfThreeAndSixBits();
    }
    void fileCoderMatchesTheBufferCoder()
    {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString in = dir.filePath("in");
        const QString stream = dir.filePath("stream");
        const QString back = dir.filePath("back");
        writeFile(in, input);
        he3::encodeFile(in, stream);
        const QByteArray expected = he3::encode(input.constData(), input.size());
        QVERIFY(readFile(stream) == expected);
        he3::decodeFile(stream, back);
        QVERIFY(readFile(back) == input);
        QVERIFY(he3::streamMatchesFile(stream, in));
        // An empty input has no last byte to change. For the others a changed last byte and an
        // extra byte must both be noticed, so the comparison has to run to the very end and also
        // check that the file ends there.
        if (!input.isEmpty()) {
            QByteArray changed = input;
            changed[changed.size() - 1] = char(changed.back() ^ 1);
            writeFile(back, changed);
            QVERIFY(!he3::streamMatchesFile(stream, back));
            writeFile(back, input + "x");
            QVERIFY(!he3::streamMatchesFile(stream, back));
        }
        // One byte short, the file must not match. An empty input has no byte to lose, so its file
        // stays empty and must still match, which is why the expected answer is isEmpty().
        writeFile(back, input.left(input.size() - 1));
        QCOMPARE(he3::streamMatchesFile(stream, back), input.isEmpty());
    }

    // A data section of more than 2^31 bits: 256 MiB and 256 bytes, every
    // byte value as often, so every code has eight bits.
    void codesPastTwoTo31Bits()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in");
        const QString stream = dir.filePath("stream");
        const QString back = dir.filePath("back");
        QByteArray block(1 << 22, Qt::Uninitialized);
        for (qsizetype i = 0; i < block.size(); ++i)
            block[i] = char(i);
        // The input is 64 whole blocks and then 256 bytes, one more full run of the byte values,
        // so each value occurs 2^20 + 1 times. At eight bits a code that makes 2^31 + 2048 bits,
        // past the range of a 32-bit signed bit count. Each of the three files takes about 256 MiB
        // of the temporary directory.
        const qint64 size = (qint64(1) << 28) + 256;
        {
            // The inner scope closes the file, and so flushes it, before the encoder opens it by
            // name.
            QFile file(in);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (qint64 done = 0; done < size; done += block.size())
                QVERIFY(file.write(block.constData(), std::min<qint64>(block.size(), size - done)) >
                        0);
        }
        he3::encodeFile(in, stream);
        // The header of 11 bytes, 256 pairs of value and code length, 256 codes of eight bits,
        // then one data byte for each input byte.
        QCOMPARE(QFileInfo(stream).size(), 11 + 2 * 256 + 256 + size);
        he3::decodeFile(stream, back);
        QFile decoded(back);
        QVERIFY(decoded.open(QIODevice::ReadOnly));
        QCOMPARE(decoded.size(), size);
        for (qint64 done = 0; done < size; done += block.size()) {
            const QByteArray part = decoded.read(block.size());
            QVERIFY2(part == block.left(part.size()), qPrintable(QString::number(done)));
        }
    }

    // Only the length field limits a stream; a longer file is refused with
    // its size and the limit, and nothing is written.
    void refusesFilesPastTheLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("said");
        // Widened before the addition, since INT_MAX + 1 would overflow an int. The text counts a
        // GB as 2^30 bytes, so 2^31 bytes read as 2.0 GB.
        QTest::newRow("a byte past the limit")
            << qint64(INT_MAX) + 1
            << "The company file is 2.0 GB (2,147,483,648 bytes); a "
               "compressed backup holds at most 2 GB (2,147,483,647 bytes).";
        QTest::newRow("2.3 GB") << qint64(2.3 * (1 << 30)) << "The company file is 2.3 GB";
    }
    void refusesFilesPastTheLimit()
    {
        QFETCH(qint64, size);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString in = dir.filePath("Kalvex12.mdb");
        {
            QFile file(in);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size)); // sparse: no disk is used
        }
        const auto error = errorOf([&] { he3::encodeFile(in, dir.filePath("stream")); });
        QVERIFY(error);
        QCOMPARE(error->number(), he3::OverflowNumber);
        QVERIFY2(error->description().startsWith(said), qPrintable(error->description()));
        // The call used for backups must pass on the same text instead of wrapping it in one of
        // its own. The listing below then shows that neither call created a target or left a
        // working file.
        const auto wrapped =
            errorOf([&] { clsHuffman().EncodeFileOrThrow(in, dir.filePath("backup.bk")); });
        QVERIFY(wrapped);
        QCOMPARE(wrapped->description(), error->description());
        QCOMPARE(filesIn(dir), QStringList{"Kalvex12.mdb"});
    }

    // Cut or changed stream files are refused, as in memory; nothing is left
    // of the decoded file.
    void refusesDamagedStreamFiles_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("description");
        const QByteArray input = skewed(3 * DecodeBlock, 5);
        const QByteArray good = he3::encode(input.constData(), input.size());
        const qsizetype n = good.size();
        const QString corrupt = QStringLiteral("The data is corrupt");
        QByteArray flipped = good;
        flipped[n / 2] = char(flipped[n / 2] ^ 0x10);
        QByteArray badSum = good;
        // Changes the stored checksum alone, so each code still decodes and the stream can be
        // refused only after the whole output has been produced. The output file must be gone even
        // then.
        badSum[4] = char(badSum[4] ^ 0x55);
        QTest::newRow("no identification")
            << QByteArray("plain text, not a stream") << "identification string not found";
        QTest::newRow("cut inside the header") << good.left(8) << corrupt;
        QTest::newRow("cut inside the code table") << good.left(14) << corrupt;
        QTest::newRow("cut in the first block") << good.left(n / 4) << corrupt;
        QTest::newRow("cut in a later block") << good.left(n * 3 / 4) << corrupt;
        QTest::newRow("the last byte cut") << good.left(n - 1) << corrupt;
        QTest::newRow("a bit flipped in a later block") << flipped << QString();
        QTest::newRow("changed checksum") << badSum << "checksum did not match";
    }
    void refusesDamagedStreamFiles()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, description);
        QTemporaryDir dir;
        const QString in = dir.filePath("stream");
        const QString out = dir.filePath("out");
        writeFile(in, stream);
        const auto error = errorOf([&] { he3::decodeFile(in, out); });
        QVERIFY(error);
        QCOMPARE(error->number(), he3::ErrorNumber);
        QVERIFY2(error->description().contains(description), qPrintable(error->description()));
        QVERIFY(!QFileInfo::exists(out));
        // The comparison also raises an error when its second file is missing. With a file in
        // place, the error must come from the damaged stream.
        writeFile(out, "anything");
        QVERIFY(errorOf([&] { he3::streamMatchesFile(in, out); }));
        QVERIFY(errorOf([&] { he3::decode(stream.constData(), stream.size()); }));
    }

    // Damage anywhere in a stream of two blocks: the file decoder refuses
    // exactly what the buffer decoder refuses and gives the same bytes
    // otherwise; it never reads out of bounds.
    void damagedStreamFilesDecodeAsInMemory()
    {
        QRandomGenerator generator(77);
        const QByteArray input = skewed(DecodeBlock * 3 / 2, 6);
        const QByteArray good = he3::encode(input.constData(), input.size());
        QTemporaryDir dir;
        const QString in = dir.filePath("stream");
        const QString out = dir.filePath("out");
        for (int round = 0; round < 60; ++round) {
            QByteArray bad = good;
            const int flips = 1 + int(generator.bounded(3));
            for (int f = 0; f < flips; ++f) {
                // Every fourth round aims at the first 300 bytes, where the header and the start
                // of the code table lie. Positions drawn over the whole stream would seldom hit
                // them.
                const qsizetype at =
                    round % 4 == 0 ? generator.bounded(300) : generator.bounded(int(bad.size()));
                // Flips a single bit, so one change always alters the byte, though a later flip in
                // the same round can undo it.
                bad[at] = char(bad[at] ^ (1 << generator.bounded(8)));
            }
            if (round % 5 == 0)
                bad.truncate(generator.bounded(int(bad.size())));
            writeFile(in, bad);
            std::optional<QByteArray> inMemory;
            try {
                inMemory = he3::decode(bad.constData(), bad.size());
            } catch (const He3Error &) {
            }
            const auto error = errorOf([&] { he3::decodeFile(in, out); });
            // Both decoders must agree on whether the stream is good. The output name is reused
            // from round to round, so a refused stream must not leave a file there, even one that
            // an earlier round decoded.
            QCOMPARE(bool(error), !inMemory);
            if (inMemory)
                QVERIFY(readFile(out) == *inMemory);
            else
                QVERIFY(!QFileInfo::exists(out));
        }
    }

    // The texts reach the clerk's boxes: they name no place on the machine.
    void missingSourceNamesNoPath()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.mdb");
        const QString stream = dir.filePath("stream");
        writeFile(stream, he3::encode("ab", 2));
        // The three calls run before the loop body starts, so the listing at the end covers them
        // all: no "x" may have been created for a source that isn't there.
        for (const auto &error : {errorOf([&] { he3::encodeFile(missing, dir.filePath("x")); }),
                                  errorOf([&] { he3::decodeFile(missing, dir.filePath("x")); }),
                                  errorOf([&] { he3::streamMatchesFile(stream, missing); })}) {
            QVERIFY(error);
            QCOMPARE(error->description(), QStringLiteral("Source file does not exist"));
        }
        // A folder where the stream should go: the system's own reason.
        const auto unwritable = errorOf([&] { he3::encodeFile(stream, dir.path()); });
        QVERIFY(unwritable);
        QVERIFY2(unwritable->description().startsWith(QStringLiteral("Cannot create the file: ")) &&
                     !unwritable->description().contains(QLatin1Char('/')),
                 qPrintable(unwritable->description()));
        QCOMPARE(filesIn(dir), QStringList{"stream"});
    }

    void neverWritesOverItsSource()
    {
        QTemporaryDir dir;
        const QString plain = dir.filePath("plain");
        const QString stream = dir.filePath("stream");
        writeFile(plain, "plain bytes");
        writeFile(stream, he3::encode("ab", 2));
        QVERIFY(errorOf([&] { he3::encodeFile(plain, plain); }));
        // Names the same file through a different spelling, so comparing the two paths as plain
        // text would not notice it.
        QVERIFY(errorOf([&] { he3::decodeFile(stream, dir.filePath("./stream")); }));
        QCOMPARE(readFile(plain), QByteArray("plain bytes"));
        QCOMPARE(readFile(stream), he3::encode("ab", 2));
    }

    // A write that finds the disk full says so.
    void saysTheDiskIsFull()
    {
        // On Linux this device opens for writing as usual and then fails each write for lack of
        // space, so the error comes up in the middle of the work and not on opening.
        const QString full = QStringLiteral("/dev/full");
        if (!QFileInfo::exists(full))
            QSKIP("no /dev/full here");
        QTemporaryDir dir;
        const QString in = dir.filePath("in");
        const QString stream = dir.filePath("stream");
        const QByteArray input = skewed(EncodeBatch + 5, 7);
        writeFile(in, input);
        // Written to the real directory first, because the decoding case needs a good stream to
        // read.
        he3::encodeFile(in, stream);
        for (const auto &error : {errorOf([&] { he3::encodeFile(in, full); }),
                                  errorOf([&] { he3::decodeFile(stream, full); })}) {
            QVERIFY(error);
            QVERIFY2(error->description().contains("The disk is full") &&
                         !error->description().contains(full),
                     qPrintable(error->description()));
        }
        QVERIFY(QFileInfo::exists(full)); // a device is never removed
    }

    void fileProgressRisesToHundred()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in");
        const QString stream = dir.filePath("stream");
        writeFile(in, skewed(3 * EncodeBatch, 8));
        QList<int> encoding;
        he3::encodeFile(in, stream, collect, &encoding);
        QList<int> decoding;
        he3::decodeFile(stream, dir.filePath("back"), collect, &decoding);
        for (const QList<int> &values : {encoding, decoding}) {
            // Three batches of input must give at least three reports, so a coder that only
            // announces its end fails. The first value may be 0, but after it each one must be
            // higher than the last.
            QVERIFY(values.size() >= 3);
            QCOMPARE(values.last(), 100);
            QVERIFY(values.first() >= 0);
            for (qsizetype i = 1; i < values.size(); ++i)
                QVERIFY(values[i] > values[i - 1]);
        }
    }

    // The backup call replaces the earlier file only with a complete,
    // checked stream, and leaves no other file beside it.
    void encodeFileOrThrowReplacesTheBackup()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("Kalvex12.mdb");
        const QString backup = dir.filePath("backup.bk");
        const QByteArray input = skewed(EncodeBatch + 77, 9);
        writeFile(in, input);
        writeFile(backup, "the backup before");
        clsHuffman coder;
        QSignalSpy spy(&coder, &clsHuffman::Progress);
        coder.EncodeFileOrThrow(in, backup);
        QVERIFY(readFile(backup) == he3::encode(input.constData(), input.size()));
        const QList<int> progress = progressOf(spy);
        QCOMPARE(progress.last(), 100);
        for (qsizetype i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i] > progress[i - 1]);
        QCOMPARE(filesIn(dir), (QStringList{"Kalvex12.mdb", "backup.bk"}));

        // Puts recognisable old content back, then lets the call fail on a missing source. The
        // earlier backup must survive byte for byte, and no half-made file may stay beside it.
        writeFile(backup, "the backup before");
        QVERIFY(errorOf([&] { coder.EncodeFileOrThrow(dir.filePath("gone.mdb"), backup); }));
        QCOMPARE(readFile(backup), QByteArray("the backup before"));
        QCOMPARE(filesIn(dir), (QStringList{"Kalvex12.mdb", "backup.bk"}));
    }
};

ORVANTA_TEST(TestHe3)
#include "tst_he3.moc"
