// Decoding of an HE3 stream, from a buffer (decode) or from a file as it is
// read (decodeFile, streamMatchesFile). The file decoder decodes segments of
// the stream side by side and joins them where they meet on a common code
// boundary (he3blocks.cpp).
#include "he3decoding.h"

#include <cstring>

namespace he3 {

using namespace detail;

namespace {

// A progress mark is a data byte whose 1-based input position is a multiple
// of the step. It is reported once the byte has been read in full while codes
// are still wanted: decoding stops with the last code, and a byte that ends
// with that code is not reported.
class Marks
{
public:
    Marks(const Header &h, qint64 n, Reporter &progress)
        : m_mark((h.dataStart / Step + 1) * Step), m_n(n), m_progress(progress)
    {
    }

    // Reports the marks whose byte ends before endBit.
    void before(qint64 endBit)
    {
        for (; m_mark * 8 < endBit; m_mark += Step)
            m_progress.report(double(m_mark) / double(m_n) * 89);
    }

private:
    qint64 m_mark;
    qint64 m_n;
    Reporter &m_progress;
};

// The codes of a buffer's data section, in order into out: the table steps
// load eight bytes at a time, the last bytes are walked. Returns the count
// of symbols decoded, which may pass the m wanted; bit ends after them.
qint64 decodeInOrder(const Decoder &d, const uchar *in, qint64 n, qint64 m, qint64 &bit, uchar *out,
                     Marks &marks)
{
    qint64 produced = 0;
    while (n >= 8 && (bit >> 3) <= n - 8 && produced < m) {
        // Up to the next input position (1-based) that is a multiple of the step.
        const qint64 blockEnd = (bit / 8 / Step + 1) * Step;
        const qint64 before = bit;
        Run run{bit, out, produced, m, blockEnd * 8};
        const Stop stop = decodeRun(d, {in, n - 8, n * 8}, run);
        if (stop != Stop::Done)
            fail(stop);
        bit = run.bit;
        produced = run.produced;
        if (produced < m)
            marks.before(bit + 1);
        if (bit == before)
            break;
    }
    while (produced < m) {
        const int value = d.walk(in, n * 8, bit, 0);
        if (value == -2)
            fail(Stop::OffTree);
        if (value < 0)
            break;
        out[produced++] = uchar(value);
    }
    if (produced < m)
        corrupt("the stream ends early");
    return produced;
}

// The XOR of the m bytes decoded, with the last eleventh of the progress.
uchar checksumOf(const uchar *out, qint64 m, Reporter &progress)
{
    uchar sum = 0;
    for (qint64 start = 0; start < m; start += Chunk) {
        const qint64 stop = std::min(m, start + Chunk);
        sum ^= xorBytes(out, start, stop);
        for (qint64 i = start; i < stop; i += Step)
            progress.report(double(i) / double(m) * 11 + 89);
    }
    return sum;
}

// Decodes the stream in `window` into `output`; the stored form is handed
// on as it is.
void decodeStream(StreamWindow &window, Output &output, FileProgress &progress)
{
    const qint64 n = window.size();
    if (!isIdentification(window.data(), window.available()))
        notAStream();
    if (window.data()[2] == '0') {
        qint64 from = 4;
        for (;;) {
            output.post({{window.data() + from, window.available() - from}});
            output.finish(); // the window's buffer is read again
            progress.report(window.offset() + window.available(), n);
            if (window.atEnd())
                return;
            window.advance(window.available());
            from = 0;
        }
    }
    Decoder d;
    const Header h = readHeader(window.data(), window.available(), n, d);
    if (decodeBlocks(d, h, window, output, progress) != h.checksum)
        checksumMismatch();
}

} // namespace

QByteArray decode(const char *data, qint64 n, ProgressFn progressFn, void *context)
{
    const auto *in = reinterpret_cast<const uchar *>(data);
    if (!isIdentification(in, n))
        notAStream();
    if (in[2] == '0')
        return QByteArray(data + 4, qsizetype(n - 4));

    Decoder d;
    const Header h = readHeader(in, n, n, d);
    const qint64 m = h.length;
    Reporter progress(progressFn, context);
    QByteArray result(qsizetype(m + OutSlack), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(result.data());
    Marks marks(h, n, progress);
    qint64 bit = h.dataStart * 8;
    const qint64 produced = decodeInOrder(d, in, n, m, bit, out, marks);
    // The table steps decode a few codes past the last one wanted; their bits
    // are given back to find where the last wanted code ends, which may lie
    // past marks that the steps crossed in the same stride.
    bit -= d.bitsOf(out + m, produced - m);
    marks.before(bit);
    result.resize(qsizetype(m));
    if (checksumOf(out, m, progress) != h.checksum)
        checksumMismatch();
    progress.finish();
    return result;
}

void decodeFile(const QString &source, const QString &dest, ProgressFn progressFn, void *context)
{
    const QString where = QStringLiteral("clsHuffman.DecodeFile()");
    StreamWindow window(source, where);
    refuseSameFile(source, dest, where);
    FileProgress progress(progressFn, context);
    OutputFile out(dest, where);
    {
        Output output([&out](const uchar *block, qint64 n) { out.write(block, n); });
        decodeStream(window, output, progress);
    }
    out.commit();
    progress.finish();
}

bool streamMatchesFile(const QString &stream, const QString &original, ProgressFn progressFn,
                       void *context)
{
    const QString where = QStringLiteral("clsHuffman.DecodeFile()");
    StreamWindow window(stream, where);
    InputFile file(original, where);
    FileProgress progress(progressFn, context);
    RawBuffer theirs;
    bool same = true;
    {
        Output output([&](const uchar *block, qint64 n) {
            if (n <= 0)
                return;
            theirs.reserve(n);
            if (same)
                same = file.read(theirs.data(), n) == n &&
                       std::memcmp(block, theirs.data(), size_t(n)) == 0;
        });
        decodeStream(window, output, progress);
    }
    // An original with more bytes differs too.
    uchar more = 0;
    same = same && file.read(&more, 1) == 0;
    progress.finish();
    return same;
}

} // namespace he3
