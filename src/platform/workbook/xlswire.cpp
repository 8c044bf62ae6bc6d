/*
 * Turns a Book or an error text into one run of bytes, and such bytes back into a Workbook or a
 * thrown WorkbookError. The encoding side appends fields through a Writer; decode takes them off
 * through a Reader that only moves forward, so both sides must name the same fields in the same
 * order and widths. Reader checks lengths before it touches the bytes, and decode and readSheet
 * check the meaning of what was read. A misfit ends in damaged(), so no partly read workbook is
 * returned. A change of layout has to be made on both sides, together with Version.
 */
#include "platform/workbook/xlswire_p.h"

#include "platform/workbook/builder_p.h"

#include <QtEndian>

#include <cstring>

namespace platform::workbook::xlswire {

namespace {

constexpr char Magic[] = "OXLS";
constexpr char EndMark[] = "END.";
constexpr quint8 Version = 1;
constexpr quint8 StatusBook = 0;
constexpr quint8 StatusError = 1;
constexpr quint8 TypeNumber = 1;
constexpr quint8 TypeText = 2;

class Writer
{
public:
    void raw(const char *bytes, int size) { m_out.append(bytes, size); }
    void u8(quint8 v) { m_out.append(char(v)); }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        raw(b, 4);
    }
    // The bit pattern is copied into an integer so that the byte order can be fixed; f64() in
    // Reader reverses this, and the double comes back bit for bit.
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        raw(b, 8);
    }
    // The length is counted in UTF-8 bytes, not in characters: "é" goes out as the count 2 and two
    // bytes.
    void text(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        u32(quint32(utf8.size()));
        m_out.append(utf8);
    }
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

[[noreturn]] void damaged()
{
    throw WorkbookError(QStringLiteral("The workbook is damaged: it cannot be read."));
}

// Keeps a reference to the bytes, not a copy, so the array must outlive the reader.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype left() const { return m_bytes.size() - m_pos; }
    const char *take(qsizetype n)
    {
        // The test for a negative n matters where qsizetype has 32 bits: a length above 2^31 read
        // from the bytes would turn negative there and pass the second test.
        if (n < 0 || left() < n)
            damaged();
        const char *p = m_bytes.constData() + m_pos;
        m_pos += n;
        return p;
    }
    void expect(const char *mark)
    {
        if (std::memcmp(take(4), mark, 4) != 0)
            damaged();
    }
    quint8 u8() { return quint8(*take(1)); }
    quint32 u32() { return qFromLittleEndian<quint32>(take(4)); }
    double f64()
    {
        const quint64 bits = qFromLittleEndian<quint64>(take(8));
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QString text()
    {
        const quint32 size = u32();
        const char *p = take(qsizetype(size));
        return QString::fromUtf8(p, qsizetype(size));
    }
    // A count of items of at least minSize bytes each: never more than the
    // bytes left can hold, so a bad count cannot make us reserve gigabytes.
    quint32 count(qsizetype minSize)
    {
        // Dividing what is left, instead of multiplying n, cannot overflow. With 30 bytes left and
        // a minSize of 13, a count of 2 passes and 3 is refused.
        const quint32 n = u32();
        if (qsizetype(n) > left() / minSize)
            damaged();
        return n;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// One sheet: its name and its cells.
Sheet readSheet(Reader &r)
{
    SheetBuilder builder(r.text());
    // A cell takes at least 4 + 4 + 1 + 4 bytes (an empty text).
    const quint32 cellCount = r.count(13);
    for (quint32 c = 0; c < cellCount; ++c) {
        const quint32 row = r.u32();
        const quint32 column = r.u32();
        // Tested while still unsigned, so that a huge value cannot become a negative int in the
        // casts below.
        if (row < 1 || row > quint32(MaxSheetRows) || column < 1 ||
            column > quint32(MaxSheetColumns))
            damaged();
        const quint8 type = r.u8();
        if (type == TypeNumber)
            builder.set(int(row), int(column), r.f64());
        else if (type == TypeText)
            builder.set(int(row), int(column), r.text());
        else
            damaged();
    }
    return builder.finish();
}

} // namespace

QByteArray encode(const Book &book)
{
    Writer w;
    w.raw(Magic, 4);
    w.u8(Version);
    w.u8(StatusBook);
    w.u8(book.date1904 ? 1 : 0);
    w.u32(quint32(book.activeSheet));
    w.u32(quint32(book.sheets.size()));
    for (const auto &sheet : book.sheets) {
        w.text(sheet.name);
        w.u32(quint32(sheet.cells.size()));
        for (const auto &cell : sheet.cells) {
            w.u32(quint32(cell.row));
            w.u32(quint32(cell.column));
            if (cell.value.typeId() == QMetaType::QString) {
                w.u8(TypeText);
                w.text(cell.value.toString());
            } else {
                w.u8(TypeNumber);
                w.f64(cell.value.toDouble());
            }
        }
    }
    w.raw(EndMark, 4);
    return w.take();
}

// The message must not be empty: decode takes an error without text for damage.
QByteArray encodeError(const QString &message)
{
    Writer w;
    w.raw(Magic, 4);
    w.u8(Version);
    w.u8(StatusError);
    w.text(message);
    w.raw(EndMark, 4);
    return w.take();
}

Workbook decode(const QByteArray &bytes)
{
    Reader r(bytes);
    r.expect(Magic);
    if (r.u8() != Version)
        damaged();
    const quint8 status = r.u8();
    if (status == StatusError) {
        const QString message = r.text();
        r.expect(EndMark);
        // The whole form is checked before the message is used, so an error text that was cut
        // short or has bytes after it is reported as damage.
        if (r.left() != 0 || message.isEmpty())
            damaged();
        throw WorkbookError(message);
    }
    if (status != StatusBook)
        damaged();
    const quint8 date1904 = r.u8();
    if (date1904 > 1)
        damaged();
    const quint32 active = r.u32();
    // A sheet takes at least its name's and its cell count's 4 bytes each.
    const quint32 sheetCount = r.count(8);
    std::vector<Sheet> sheets;
    sheets.reserve(sheetCount);
    // Each call must use up exactly one sheet, as the next one starts where the reader stopped.
    for (quint32 s = 0; s < sheetCount; ++s)
        sheets.push_back(readSheet(r));
    r.expect(EndMark);
    if (r.left() != 0)
        damaged();
    if (active >= sheetCount && sheetCount > 0)
        damaged();
    return WorkbookBuilder::make(Workbook::Format::Xls, std::move(sheets), int(active),
                                 date1904 == 1);
}

} // namespace platform::workbook::xlswire
