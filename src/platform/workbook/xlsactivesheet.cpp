// The sheet an `.xls` shows when it opens. libfreexl does not give it, so
// this reads just enough of the file: the compound file's directory, the
// "Workbook" stream, and in it the WINDOW1 record of the workbook globals,
// whose itabCur is the active sheet. Every read is bounds-checked and every
// sector chain is cut at the number of sectors there are; anything
// unexpected gives the first sheet, as freexl has read the cells already.

#include "platform/workbook/builder_p.h"

#include <QFile>
#include <QtEndian>

#include <optional>

namespace platform::workbook {

namespace {

constexpr quint32 NoSector = 0xFFFFFFFF;

quint16 u16(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + 4 > bytes.size())
        return NoSector;
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Joins the sectors of a chain: `unit` bytes each, sector n at
// base + n * unit in `source`, the next sector from `table`; at most `size`
// bytes.
QByteArray readChain(const QByteArray &source, qint64 base, qint64 unit,
                     const std::vector<quint32> &table, quint32 start, qint64 size)
{
    QByteArray out;
    quint32 sector = start;
    for (size_t steps = 0; sector < table.size() && out.size() < size && steps < table.size();
         ++steps) {
        const qint64 at = base + qint64(sector) * unit;
        if (at >= source.size())
            break;
        out.append(source.constData() + at, qsizetype(std::min(unit, source.size() - at)));
        sector = table[sector];
    }
    out.truncate(qsizetype(std::min<qint64>(size, out.size())));
    return out;
}

std::vector<quint32> entries(const QByteArray &bytes)
{
    std::vector<quint32> out;
    out.reserve(size_t(bytes.size() / 4));
    for (qint64 at = 0; at + 4 <= bytes.size(); at += 4)
        out.push_back(u32(bytes, at));
    return out;
}

// The compound file's allocation table, from the sectors the header and
// the chain after it name.
std::vector<quint32> allocationTable(const QByteArray &file, qint64 sectorSize, qint64 sectors)
{
    // The sectors of the allocation table: 109 in the header, the rest in a
    // chain of their own.
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) {
        const quint32 s = u32(file, 0x4C + 4 * i);
        if (s < sectors)
            fatSectors.push_back(s);
    }
    // A file cannot have more table sectors than sectors, which also ends a
    // chain that loops.
    quint32 difat = u32(file, 0x44);
    for (qint64 n = 0; difat < sectors && n < sectors && qint64(fatSectors.size()) < sectors; ++n) {
        const qint64 at = (qint64(difat) + 1) * sectorSize;
        for (qint64 i = 0; i < sectorSize / 4 - 1; ++i) {
            const quint32 s = u32(file, at + 4 * i);
            if (s < sectors)
                fatSectors.push_back(s);
        }
        difat = u32(file, at + sectorSize - 4);
    }
    QByteArray fatBytes;
    for (const quint32 s : fatSectors)
        fatBytes += file.mid((qint64(s) + 1) * sectorSize, sectorSize);
    return entries(fatBytes);
}

std::optional<QByteArray> workbookStream(const QByteArray &file)
{
    const quint16 shift = u16(file, 0x1E);
    if (shift != 9 && shift != 12)
        return std::nullopt;
    const qint64 sectorSize = qint64(1) << shift;
    const qint64 sectors = file.size() / sectorSize;

    const std::vector<quint32> fat = allocationTable(file, sectorSize, sectors);

    const QByteArray directory =
        readChain(file, sectorSize, sectorSize, fat, u32(file, 0x30), file.size());
    if (directory.size() < 128)
        return std::nullopt;
    // The root entry holds the mini stream, where streams below the cut-off
    // (usually 4096 bytes) live in 64-byte sectors.
    const QByteArray miniStream =
        readChain(file, sectorSize, sectorSize, fat, u32(directory, 116), u32(directory, 120));
    const std::vector<quint32> miniFat = entries(readChain(
        file, sectorSize, sectorSize, fat, u32(file, 0x3C), qint64(u32(file, 0x40)) * sectorSize));
    const quint32 cutoff = u32(file, 0x38);

    for (qint64 at = 0; at + 128 <= directory.size(); at += 128) {
        const int nameBytes = std::min<int>(u16(directory, at + 64), 64);
        if (nameBytes < 2 || directory[at + 66] != 2) // a stream
            continue;
        const QString name = QString::fromUtf16(
            reinterpret_cast<const char16_t *>(directory.constData() + at), nameBytes / 2 - 1);
        if (name.compare(u"Workbook", Qt::CaseInsensitive) != 0 &&
            name.compare(u"Book", Qt::CaseInsensitive) != 0)
            continue;
        const quint32 start = u32(directory, at + 116);
        const quint32 size = u32(directory, at + 120);
        if (size < cutoff)
            return readChain(miniStream, 0, 64, miniFat, start, size);
        return readChain(file, sectorSize, sectorSize, fat, start, size);
    }
    return std::nullopt;
}

} // namespace

int xlsSavedActiveSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const auto stream = workbookStream(file.readAll());
    if (!stream)
        return 0;
    // Records of the globals, up to their EOF: type, length, data.
    constexpr quint16 Window1 = 0x003D;
    constexpr quint16 EndOfFile = 0x000A;
    for (qint64 at = 0; at + 4 <= stream->size();) {
        const quint16 type = u16(*stream, at);
        const quint16 length = u16(*stream, at + 2);
        if (type == Window1 && length >= 12)
            return u16(*stream, at + 4 + 10);
        if (type == EndOfFile)
            break;
        at += 4 + length;
    }
    return 0;
}

} // namespace platform::workbook
