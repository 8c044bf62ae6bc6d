// The package of an `.xlsx`: a zip of XML parts. A part is unpacked only as
// far as the XML reader asks for it, so a sheet can be read row by row without
// holding the whole of it, and every byte unpacked counts against the limits.
// A part that declares a document type is refused: entities are the one way
// XML expands a few bytes into gigabytes, and no spreadsheet program writes
// them.

#include "platform/workbook/xlsx_p.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace platform::workbook::xlsx {

WorkbookError damaged(const QString &detail)
{
    return WorkbookError(QStringLiteral("The workbook is damaged: %1.").arg(detail));
}

WorkbookError notAWorkbook()
{
    return WorkbookError(QStringLiteral("The file is not a workbook."));
}

namespace {

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// --- the zip's own directory ---------------------------------------------

WorkbookError brokenZip()
{
    return damaged(QStringLiteral("its zip structure is broken"));
}

// Little-endian fields of a header; 0 where the header is cut short, which
// the signature checks then refuse.
quint64 field(const QByteArray &bytes, qint64 at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return 0;
    const char *p = bytes.constData() + at;
    switch (size) {
    case 2:
        return qFromLittleEndian<quint16>(p);
    case 4:
        return qFromLittleEndian<quint32>(p);
    default:
        return qFromLittleEndian<quint64>(p);
    }
}

bool signatureAt(const QByteArray &bytes, qint64 at, const char *signature)
{
    return at >= 0 && at + 4 <= bytes.size() &&
           QByteArrayView(bytes.constData() + at, 4) == QByteArrayView(signature, 4);
}

QByteArray readAt(QFile &file, quint64 offset, quint64 size)
{
    if (offset > quint64(file.size()) || !file.seek(qint64(offset)))
        return {};
    return file.read(qint64(std::min<quint64>(size, quint64(file.size()) - offset)));
}

// Where the central directory lies and how many entries it holds.
struct Directory
{
    quint64 count = 0;
    quint64 size = 0;
    quint64 at = 0;
};

Directory findDirectory(QFile &file, quint64 size)
{
    const quint64 tailSize = std::min<quint64>(size, 22 + 0xFFFF);
    const QByteArray tail = readAt(file, size - tailSize, tailSize);
    const qint64 end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0 || end + 22 > tail.size())
        throw brokenZip();
    Directory directory{field(tail, end + 10, 2), field(tail, end + 12, 4),
                        field(tail, end + 16, 4)};
    if (directory.count == 0xFFFF || directory.size == 0xFFFFFFFF || directory.at == 0xFFFFFFFF) {
        // Zip64: a locator just before the end record points to the real one.
        const quint64 endAt = size - tailSize + quint64(end);
        const QByteArray locator = endAt < 20 ? QByteArray() : readAt(file, endAt - 20, 20);
        if (!signatureAt(locator, 0, "PK\x06\x07"))
            throw brokenZip();
        const QByteArray record = readAt(file, field(locator, 8, 8), 56);
        if (!signatureAt(record, 0, "PK\x06\x06"))
            throw brokenZip();
        directory = {field(record, 32, 8), field(record, 40, 8), field(record, 48, 8)};
    }
    if (directory.at > size || directory.size > size - directory.at)
        throw brokenZip();
    return directory;
}

// The bytes one entry takes in the file, from its local header to the end
// of its packed data.
struct Span
{
    quint64 from;
    quint64 to;
};

// The entry whose directory record starts at `at`; moves `at` to the next
// record.
Span entrySpan(QFile &file, const QByteArray &directory, qint64 &at)
{
    if (!signatureAt(directory, at, "PK\x01\x02") || at + 46 > directory.size())
        throw brokenZip();
    quint64 packed = field(directory, at + 20, 4);
    const quint64 plain = field(directory, at + 24, 4);
    const qint64 nameSize = qint64(field(directory, at + 28, 2));
    const qint64 extraSize = qint64(field(directory, at + 30, 2));
    const qint64 commentSize = qint64(field(directory, at + 32, 2));
    quint64 offset = field(directory, at + 42, 4);
    // Sizes and offsets past 32 bits are in the zip64 extra field, in
    // this order, each only when its 32-bit field is all ones.
    for (qint64 x = at + 46 + nameSize; x + 4 <= at + 46 + nameSize + extraSize;) {
        const quint64 id = field(directory, x, 2);
        const qint64 length = qint64(field(directory, x + 2, 2));
        if (id == 0x0001) {
            qint64 next = x + 4;
            if (plain == 0xFFFFFFFF)
                next += 8;
            if (packed == 0xFFFFFFFF) {
                packed = field(directory, next, 8);
                next += 8;
            }
            if (offset == 0xFFFFFFFF)
                offset = field(directory, next, 8);
        }
        x += 4 + length;
    }
    at += 46 + nameSize + extraSize + commentSize;
    const QByteArray local = readAt(file, offset, 30);
    if (!signatureAt(local, 0, "PK\x03\x04") || packed > quint64(file.size()))
        throw brokenZip();
    return {offset, offset + 30 + field(local, 26, 2) + field(local, 28, 2) + packed};
}

// Every entry's bytes must lie apart from every other entry's and before
// the central directory. A zip whose entries share their bytes (the
// overlapping zip bomb) unpacks the same few kilobytes into part after part;
// libzip does not look for this, so the directory is walked here.
void checkEntriesApart(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(
            QStringLiteral("The file %1 cannot be opened: %2").arg(path, file.errorString()));
    const Directory found = findDirectory(file, quint64(file.size()));
    const QByteArray directory = readAt(file, found.at, found.size);
    std::vector<Span> spans;
    qint64 at = 0;
    for (quint64 i = 0; i < found.count; ++i)
        spans.push_back(entrySpan(file, directory, at));
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.from < b.from; });
    for (size_t i = 0; i < spans.size(); ++i) {
        const quint64 next = i + 1 < spans.size() ? spans[i + 1].from : found.at;
        if (spans[i].to > next)
            throw damaged(QStringLiteral("its zip entries overlap"));
    }
}

} // namespace

// --- parts as they unpack ------------------------------------------------

ZipPart::ZipPart(const ZipArchive &zip, zip_file_t *file, const QString &name, qint64 declaredSize)
    : m_zip(zip), m_file(file), m_name(name), m_declaredSize(declaredSize)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ZipPart::~ZipPart()
{
    zip_fclose(m_file);
}

void ZipPart::rethrowFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

int ZipPart::percentRead() const
{
    return m_declaredSize > 0 ? int(std::min<qint64>(100, m_read * 100 / m_declaredSize)) : 0;
}

qint64 ZipPart::readData(char *data, qint64 maxSize)
{
    if (m_failure)
        return -1;
    try {
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(maxSize));
        if (n < 0)
            throw damaged(QStringLiteral("its part %1 cannot be unpacked (%2)")
                              .arg(m_name, QString::fromUtf8(zip_file_strerror(m_file))));
        m_read += n;
        m_zip.account(m_name, m_read, n);
        return n;
    } catch (...) {
        m_failure = std::current_exception();
        return -1;
    }
}

XmlPart::XmlPart(std::unique_ptr<ZipPart> device) : m_device(std::move(device)), xml(m_device.get())
{
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            throw damaged(QStringLiteral("%1 holds a document type declaration, which no "
                                         "workbook has")
                              .arg(name()));
        if (token == QXmlStreamReader::StartElement)
            break;
    }
    check();
}

void XmlPart::check() const
{
    m_device->rethrowFailure();
    if (xml.hasError())
        throw damaged(QStringLiteral("%1, line %2: %3")
                          .arg(name())
                          .arg(xml.lineNumber())
                          .arg(xml.errorString()));
}

ZipArchive::ZipArchive(const QString &path, const ReadLimits &limits) : m_limits(limits)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        switch (code) {
        case ZIP_ER_NOZIP:
            throw notAWorkbook();
        case ZIP_ER_INCONS:
        case ZIP_ER_CRC:
            throw damaged(
                QStringLiteral("its zip structure is broken (%1)").arg(zipErrorText(code)));
        default:
            throw WorkbookError(
                QStringLiteral("The file %1 cannot be read: %2.").arg(path, zipErrorText(code)));
        }
    }
    try {
        checkEntriesApart(path);
    } catch (...) {
        zip_discard(m_zip);
        throw;
    }
}

ZipArchive::~ZipArchive()
{
    zip_discard(m_zip);
}

std::unique_ptr<XmlPart> ZipArchive::openXml(const QString &name) const
{
    const zip_int64_t index = locate(name);
    if (index < 0)
        return nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    qint64 declared = 0;
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        if (stat.size > zip_uint64_t(m_limits.maxPartBytes))
            throw partTooLarge(name);
        declared = qint64(stat.size);
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw damaged(QStringLiteral("its part %1 cannot be opened (%2)")
                          .arg(name, QString::fromUtf8(zip_strerror(m_zip))));
    return std::make_unique<XmlPart>(std::make_unique<ZipPart>(*this, file, name, declared));
}

void ZipArchive::account(const QString &name, qint64 partRead, qint64 bytes) const
{
    if (m_limits.cancelled && m_limits.cancelled())
        throw WorkbookCancelled();
    m_unpacked += bytes;
    if (partRead > m_limits.maxPartBytes)
        throw partTooLarge(name);
    if (m_unpacked > m_limits.maxTotalBytes)
        throw WorkbookError(
            QStringLiteral("The workbook is too large to read: its parts unpack to more "
                           "than %1 MB.")
                .arg(m_limits.maxTotalBytes / (1024 * 1024)));
}

zip_int64_t ZipArchive::locate(const QString &name) const
{
    // Part names in the package are compared without regard to case.
    return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
}

WorkbookError ZipArchive::partTooLarge(const QString &name) const
{
    return WorkbookError(
        QStringLiteral("The workbook is too large to read: its part %1 unpacks to more "
                       "than %2 MB.")
            .arg(name)
            .arg(m_limits.maxPartBytes / (1024 * 1024)));
}

} // namespace platform::workbook::xlsx
