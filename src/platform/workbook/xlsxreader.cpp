// The `.xlsx` reader: a zip of XML parts. The root relationships name the
// workbook part; its relationships name the sheets and the shared texts.
// A part is unpacked only as far as the XML reader asks for it, so a sheet
// can be read row by row without holding the whole of it, and every byte
// unpacked counts against the limits. A part that declares a document type
// is refused: entities are the one way XML expands a few bytes into
// gigabytes, and no spreadsheet program writes them.

#include "platform/workbook/builder_p.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <exception>
#include <optional>

namespace platform::workbook {

namespace {

// The largest sheet the spreadsheet program itself can hold.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

WorkbookError damaged(const QString &detail)
{
    return WorkbookError(QStringLiteral("The workbook is damaged: %1.").arg(detail));
}

WorkbookError notAWorkbook()
{
    return WorkbookError(QStringLiteral("The file is not a workbook."));
}

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// --- the zip's own directory ---------------------------------------------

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

// Every entry's bytes must lie apart from every other entry's and before
// the central directory. A zip whose entries share their bytes (the
// overlapping zip bomb) unpacks the same few kilobytes into part after part;
// libzip does not look for this, so the directory is walked here.
void checkEntriesApart(const QString &path)
{
    const WorkbookError broken = damaged(QStringLiteral("its zip structure is broken"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(
            QStringLiteral("The file %1 cannot be opened: %2").arg(path, file.errorString()));
    const quint64 size = quint64(file.size());
    const quint64 tailSize = std::min<quint64>(size, 22 + 0xFFFF);
    const QByteArray tail = readAt(file, size - tailSize, tailSize);
    const qint64 end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0 || end + 22 > tail.size())
        throw broken;
    quint64 count = field(tail, end + 10, 2);
    quint64 directorySize = field(tail, end + 12, 4);
    quint64 directoryAt = field(tail, end + 16, 4);
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryAt == 0xFFFFFFFF) {
        // Zip64: a locator just before the end record points to the real one.
        const quint64 endAt = size - tailSize + quint64(end);
        const QByteArray locator = endAt < 20 ? QByteArray() : readAt(file, endAt - 20, 20);
        if (!signatureAt(locator, 0, "PK\x06\x07"))
            throw broken;
        const QByteArray record = readAt(file, field(locator, 8, 8), 56);
        if (!signatureAt(record, 0, "PK\x06\x06"))
            throw broken;
        count = field(record, 32, 8);
        directorySize = field(record, 40, 8);
        directoryAt = field(record, 48, 8);
    }
    if (directoryAt > size || directorySize > size - directoryAt)
        throw broken;
    const QByteArray directory = readAt(file, directoryAt, directorySize);

    struct Span
    {
        quint64 from;
        quint64 to;
    };
    std::vector<Span> spans;
    qint64 at = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (!signatureAt(directory, at, "PK\x01\x02") || at + 46 > directory.size())
            throw broken;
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
        if (!signatureAt(local, 0, "PK\x03\x04") || packed > size)
            throw broken;
        spans.push_back({offset, offset + 30 + field(local, 26, 2) + field(local, 28, 2) + packed});
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.from < b.from; });
    for (size_t i = 0; i < spans.size(); ++i) {
        const quint64 next = i + 1 < spans.size() ? spans[i + 1].from : directoryAt;
        if (spans[i].to > next)
            throw damaged(QStringLiteral("its zip entries overlap"));
    }
}

// --- parts as they unpack ------------------------------------------------

class ZipArchive;

// One part of the package, unpacked as it is read. A failure (damage, a
// limit passed, a cancel) ends the reading with -1 and is kept for the
// reader of the part to throw: nothing is thrown through Qt's own code.
class ZipPart : public QIODevice
{
public:
    ZipPart(const ZipArchive &zip, zip_file_t *file, const QString &name, qint64 declaredSize)
        : m_zip(zip), m_file(file), m_name(name), m_declaredSize(declaredSize)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~ZipPart() override { zip_fclose(m_file); }

    bool isSequential() const override { return true; }
    const QString &name() const { return m_name; }
    void rethrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }
    int percentRead() const
    {
        return m_declaredSize > 0 ? int(std::min<qint64>(100, m_read * 100 / m_declaredSize)) : 0;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const ZipArchive &m_zip;
    zip_file_t *m_file;
    QString m_name;
    qint64 m_declaredSize;
    qint64 m_read = 0;
    std::exception_ptr m_failure;
};

// An XML part read as it unpacks. The prolog is read at once, and a part
// with a document type declaration is refused.
class XmlPart
{
public:
    explicit XmlPart(std::unique_ptr<ZipPart> device)
        : m_device(std::move(device)), xml(m_device.get())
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

    const QString &name() const { return m_device->name(); }
    int percentRead() const { return m_device->percentRead(); }
    // Throws what stopped the reading: the part's own failure first, as the
    // XML reader only sees the part end early.
    void check() const
    {
        m_device->rethrowFailure();
        if (xml.hasError())
            throw damaged(QStringLiteral("%1, line %2: %3")
                              .arg(name())
                              .arg(xml.lineNumber())
                              .arg(xml.errorString()));
    }

private:
    std::unique_ptr<ZipPart> m_device;

public:
    QXmlStreamReader xml;
};

class ZipArchive
{
public:
    ZipArchive(const QString &path, const ReadLimits &limits) : m_limits(limits)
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
                throw WorkbookError(QStringLiteral("The file %1 cannot be read: %2.")
                                        .arg(path, zipErrorText(code)));
            }
        }
        try {
            checkEntriesApart(path);
        } catch (...) {
            zip_discard(m_zip);
            throw;
        }
    }
    ~ZipArchive() { zip_discard(m_zip); }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool contains(const QString &name) const { return locate(name) >= 0; }

    // The part as an XML reader, or nullptr when there is no such part.
    // Throws when it cannot be opened or declares a document type.
    std::unique_ptr<XmlPart> openXml(const QString &name) const
    {
        const zip_int64_t index = locate(name);
        if (index < 0)
            return nullptr;
        zip_stat_t stat;
        zip_stat_init(&stat);
        qint64 declared = 0;
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE)) {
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

    // Counts bytes unpacked; throws when a limit is passed or the reading
    // was cancelled. The declared sizes may lie: the limits hold for what
    // actually comes out of the decompressor.
    void account(const QString &name, qint64 partRead, qint64 bytes) const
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

    const ReadLimits &limits() const { return m_limits; }

private:
    zip_int64_t locate(const QString &name) const
    {
        // Part names in the package are compared without regard to case.
        return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    }

    WorkbookError partTooLarge(const QString &name) const
    {
        return WorkbookError(
            QStringLiteral("The workbook is too large to read: its part %1 unpacks to more "
                           "than %2 MB.")
                .arg(name)
                .arg(m_limits.maxPartBytes / (1024 * 1024)));
    }

    zip_t *m_zip = nullptr;
    ReadLimits m_limits;
    mutable qint64 m_unpacked = 0;
};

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

// --- relationships and the workbook part ----------------------------------

struct Relationship
{
    QString type;
    QString target; // the part name in the package, empty when it points outside
};

// Where a relationship target points, as a part name: relative to the folder
// of the part that holds the relationship, or from the package root when it
// starts with "/". Empty when it leaves the package.
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    QString path;
    if (target.startsWith(u'/')) {
        path = target.mid(1);
    } else {
        const qsizetype slash = sourcePart.lastIndexOf(u'/');
        path = (slash < 0 ? QString() : sourcePart.left(slash + 1)) + target;
    }
    path = QDir::cleanPath(path);
    if (path.isEmpty() || path == u"." || path.startsWith(u"../") || path == u"..")
        return {};
    return path;
}

// The relationships part of a part: "xl/workbook.xml" has its own in
// "xl/_rels/workbook.xml.rels".
QString relationshipsPart(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

QHash<QString, Relationship> readRelationships(const ZipArchive &zip, const QString &sourcePart)
{
    QHash<QString, Relationship> rels;
    const auto part = zip.openXml(relationshipsPart(sourcePart));
    if (!part)
        return rels;
    auto &xml = part->xml;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const auto attrs = xml.attributes();
        const bool external = attrs.value(QLatin1StringView("TargetMode"))
                                  .compare(u"External", Qt::CaseInsensitive) == 0;
        rels.insert(
            attrs.value(QLatin1StringView("Id")).toString(),
            {attrs.value(QLatin1StringView("Type")).toString(),
             external
                 ? QString()
                 : resolveTarget(sourcePart, attrs.value(QLatin1StringView("Target")).toString())});
    }
    part->check();
    return rels;
}

std::optional<Relationship> findByType(const QHash<QString, Relationship> &rels,
                                       QStringView typeEnding)
{
    for (const auto &rel : rels) {
        if (rel.type.endsWith(typeEnding) && !rel.target.isEmpty())
            return rel;
    }
    return std::nullopt;
}

// Texts in the package write characters XML cannot carry as "_xHHHH_"
// (a line break as "_x000D_"; an underscore that would read as such an
// escape as "_x005F_").
QString decodeEscapes(const QString &text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    const auto isHex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && isHex(text[i + 2]) &&
            isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == u'_') {
            out += QChar(char16_t(QStringView(text).mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 7;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

// The text of an element that holds only text, added to `text`; false as
// soon as `text` would pass `limit` characters. Called on the start element;
// leaves the reader on its end element (or on an error).
bool appendElementText(QXmlStreamReader &xml, QString &text, int limit)
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            if (text.size() + xml.text().size() > limit)
                return false;
            text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            xml.skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement:
            return true;
        default:
            break;
        }
    }
    return true;
}

// The text of a shared string or an inline string: its plain text, or the
// runs of rich text one after the other. Phonetic guides are not part of it.
// Called on the start element; leaves the reader on its end element.
// Nothing when the text is longer than `limit`.
std::optional<QString> readRichText(QXmlStreamReader &xml, int limit)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            if (!appendElementText(xml, text, limit))
                return std::nullopt;
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() != u"t")
                    xml.skipCurrentElement();
                else if (!appendElementText(xml, text, limit))
                    return std::nullopt;
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return decodeEscapes(text);
}

WorkbookError tooLongText(const QString &where, int limit)
{
    return damaged(QStringLiteral("%1 holds a text of more than %2 characters, more than a cell "
                                  "can hold")
                       .arg(where)
                       .arg(limit));
}

// The shared texts, read only as far as the cells ask for them: a sheet's
// first rows name the first texts, so a long sheet read in part needs only
// the start of its texts.
class SharedStrings
{
public:
    SharedStrings(const ZipArchive &zip, const QString &part, int limit)
        : m_part(part.isEmpty() ? nullptr : zip.openXml(part)), m_limit(limit)
    {
    }

    // The text at index, or nullptr when there is none.
    const QString *at(qint64 index)
    {
        while (m_part && qint64(m_strings.size()) <= index) {
            auto &xml = m_part->xml;
            if (xml.atEnd()) {
                m_part->check();
                m_part.reset();
                break;
            }
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
                auto text = readRichText(xml, m_limit);
                if (!text) {
                    m_part->check();
                    throw tooLongText(m_part->name(), m_limit);
                }
                m_strings.push_back(std::move(*text));
            }
            if (xml.hasError())
                m_part->check();
        }
        return index >= 0 && quint64(index) < m_strings.size() ? &m_strings[size_t(index)]
                                                               : nullptr;
    }

private:
    std::unique_ptr<XmlPart> m_part;
    int m_limit;
    std::vector<QString> m_strings;
};

struct SheetEntry
{
    QString name;
    QString relationshipId;
};

struct WorkbookPart
{
    std::vector<SheetEntry> sheets;
    int activeTab = 0;
    bool date1904 = false;
};

bool isTrue(QStringView value)
{
    return value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
}

WorkbookPart readWorkbookPart(XmlPart &part)
{
    WorkbookPart book;
    bool viewSeen = false;
    auto &xml = part.xml;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attrs = xml.attributes();
        if (xml.name() == u"sheet") {
            SheetEntry entry;
            entry.name = attrs.value(QLatin1StringView("name")).toString();
            // r:id, in whichever namespace prefix the writer chose.
            for (const auto &attr : attrs) {
                if (attr.name() == u"id" && !attr.namespaceUri().isEmpty())
                    entry.relationshipId = attr.value().toString();
            }
            book.sheets.push_back(entry);
        } else if (xml.name() == u"workbookPr") {
            book.date1904 = isTrue(attrs.value(QLatin1StringView("date1904")));
        } else if (xml.name() == u"workbookView" && !viewSeen) {
            viewSeen = true;
            book.activeTab = attrs.value(QLatin1StringView("activeTab")).toInt();
        }
    }
    part.check();
    return book;
}

// "AB12" → column 28, row 12.
bool parseCellReference(QStringView ref, int &row, int &column)
{
    qsizetype i = 0;
    int col = 0;
    for (; i < ref.size() && i < 4; ++i) {
        const char16_t c = ref[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
    }
    if (i == 0 || col > MaxColumns || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > MaxRows || !ref[i].isDigit())
        return false;
    row = r;
    column = col;
    return true;
}

// The cells of one sheet part, one at a time in the order of the file.
class WorksheetReader
{
public:
    WorksheetReader(std::unique_ptr<XmlPart> part, SharedStrings &strings, bool date1904,
                    int maxCellChars, int lastRow = MaxRows)
        : m_part(std::move(part)), m_xml(m_part->xml), m_strings(strings), m_date1904(date1904),
          m_maxCellChars(maxCellChars), m_lastRow(lastRow)
    {
    }

    // The next cell that holds a value; false at the end of the part, or at
    // the first row past the last one wanted (nothing of it is read).
    bool nextCell(int &row, int &column, QVariant &value)
    {
        while (!m_done && !m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement && m_xml.name() == u"sheetData") {
                m_inData = false;
            } else if (token != QXmlStreamReader::StartElement) {
                continue;
            } else if (m_xml.name() == u"sheetData") {
                m_inData = true;
            } else if (m_inData && m_xml.name() == u"row") {
                startRow();
                m_done = m_row > m_lastRow;
            } else if (m_inData && m_xml.name() == u"c") {
                value = readCell();
                if (value.isValid()) {
                    row = m_row;
                    column = m_column;
                    return true;
                }
            }
        }
        if (!m_done)
            m_part->check();
        return false;
    }

    int percentRead() const { return m_part->percentRead(); }

private:
    // A row without its number follows the one before it.
    void startRow()
    {
        const auto r = m_xml.attributes().value(QLatin1StringView("r"));
        if (r.isEmpty()) {
            ++m_row;
        } else {
            bool ok = false;
            m_row = r.toInt(&ok);
            if (!ok || m_row < 1 || m_row > MaxRows)
                throw damaged(
                    QStringLiteral("%1 has a row numbered \"%2\"").arg(m_part->name(), r));
        }
        if (m_row > MaxRows)
            throw damaged(
                QStringLiteral("%1 has more rows than a sheet can hold").arg(m_part->name()));
        m_column = 0;
    }

    // A cell without its place follows the one before it in the row.
    QVariant readCell()
    {
        const auto attrs = m_xml.attributes();
        const auto ref = attrs.value(QLatin1StringView("r"));
        if (ref.isEmpty()) {
            m_row = std::max(m_row, 1);
            if (++m_column > MaxColumns)
                throw damaged(QStringLiteral("%1 has more columns than a sheet can hold")
                                  .arg(m_part->name()));
        } else if (!parseCellReference(ref, m_row, m_column)) {
            throw damaged(QStringLiteral("%1 has a cell at \"%2\"").arg(m_part->name(), ref));
        }
        if (m_row > m_lastRow) {
            m_done = true;
            return {};
        }
        const QString type = attrs.value(QLatin1StringView("t")).toString();

        QString raw;
        bool hasRaw = false;
        std::optional<QString> inlineText;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"v") {
                raw.clear();
                if (!appendElementText(m_xml, raw, m_maxCellChars))
                    throw tooLong();
                hasRaw = true;
            } else if (m_xml.name() == u"is") {
                inlineText = readRichText(m_xml, m_maxCellChars);
                if (!inlineText)
                    throw tooLong();
            } else {
                m_xml.skipCurrentElement(); // a formula: its cached value is in <v>
            }
        }
        m_part->check();

        if (type == u"inlineStr")
            return inlineText ? QVariant(*inlineText) : QVariant();
        if (hasRaw)
            return convert(type, raw);
        return {};
    }

    QVariant convert(const QString &type, const QString &raw)
    {
        if (type.isEmpty() || type == u"n") {
            if (raw.isEmpty())
                return {};
            bool ok = false;
            const double number = QStringView(raw).trimmed().toDouble(&ok);
            if (!ok)
                throw badValue(raw);
            return number;
        }
        if (type == u"s") {
            bool ok = false;
            const qlonglong index = QStringView(raw).trimmed().toLongLong(&ok);
            const QString *text = ok ? m_strings.at(index) : nullptr;
            if (!text)
                throw damaged(QStringLiteral("%1 has a cell at %2 that refers to a text that is "
                                             "not there")
                                  .arg(m_part->name(), place()));
            return *text;
        }
        if (type == u"b") {
            const auto flag = QStringView(raw).trimmed();
            if (flag == u"1" || flag == u"true")
                return true;
            if (flag == u"0" || flag == u"false")
                return false;
            throw badValue(raw);
        }
        if (type == u"d") {
            // An ISO 8601 date and time, kept as a serial like any other date.
            const QDateTime when = QDateTime::fromString(raw.trimmed(), Qt::ISODateWithMs);
            if (!when.isValid())
                return decodeEscapes(raw);
            const QTime time = when.time();
            return serialFromDate(when.date(), m_date1904) +
                   time.msecsSinceStartOfDay() / 86400000.0;
        }
        // "str" (the text a formula gave), "e" (an error such as "#DIV/0!"),
        // and any other kind: the text as it stands.
        return decodeEscapes(raw);
    }

    QString place() const
    {
        QString letters;
        for (int c = m_column; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar(u'A' + (c - 1) % 26));
        return letters + QString::number(m_row);
    }

    WorkbookError badValue(const QString &raw) const
    {
        return damaged(QStringLiteral("%1 has a cell at %2 with the unreadable value \"%3\"")
                           .arg(m_part->name(), place(), raw.left(40)));
    }

    WorkbookError tooLong() const
    {
        m_part->check();
        return tooLongText(QStringLiteral("%1 at %2").arg(m_part->name(), place()), m_maxCellChars);
    }

    std::unique_ptr<XmlPart> m_part;
    QXmlStreamReader &m_xml;
    SharedStrings &m_strings;
    bool m_date1904;
    int m_maxCellChars;
    int m_lastRow;
    bool m_done = false;
    bool m_inData = false;
    int m_row = 0;
    int m_column = 0;
};

// The workbook part named by the root relationships, or the usual place.
QString findWorkbookPart(const ZipArchive &zip)
{
    const auto rootRels = readRelationships(zip, QString());
    if (const auto rel = findByType(rootRels, u"/officeDocument"); rel && zip.contains(rel->target))
        return rel->target;
    const QString usual = QStringLiteral("xl/workbook.xml");
    if (zip.contains(usual))
        return usual;
    throw notAWorkbook();
}

// What every reading needs before the cells: the sheets, their parts and
// where the shared texts are.
struct Package
{
    WorkbookPart book;
    QHash<QString, Relationship> rels;
    QString sharedStrings;
};

Package readPackage(const ZipArchive &zip)
{
    Package package;
    const QString bookPart = findWorkbookPart(zip);
    package.book = readWorkbookPart(*zip.openXml(bookPart));
    if (package.book.sheets.empty())
        throw WorkbookError(QStringLiteral("The workbook has no sheet."));
    package.rels = readRelationships(zip, bookPart);
    if (const auto rel = findByType(package.rels, u"/sharedStrings"))
        package.sharedStrings = rel->target;
    return package;
}

std::unique_ptr<XmlPart> openSheetPart(const ZipArchive &zip, const Package &package,
                                       const SheetEntry &entry)
{
    const QString part = package.rels.value(entry.relationshipId).target;
    auto xml = part.isEmpty() ? nullptr : zip.openXml(part);
    if (!xml)
        throw damaged(QStringLiteral("the sheet \"%1\" points to no part").arg(entry.name));
    return xml;
}

class XlsxSheetSource : public SheetStream::Source
{
public:
    XlsxSheetSource(const QString &path, const ReadLimits &limits, int lastRow)
        : m_zip(path, limits), m_package(readPackage(m_zip)),
          m_strings(m_zip, m_package.sharedStrings, limits.maxCellChars)
    {
        const auto &sheets = m_package.book.sheets;
        const int active = m_package.book.activeTab;
        const SheetEntry &entry =
            sheets[active >= 0 && size_t(active) < sheets.size() ? active : 0];
        m_name = entry.name;
        m_reader.emplace(openSheetPart(m_zip, m_package, entry), m_strings, m_package.book.date1904,
                         limits.maxCellChars, lastRow);
    }

    QString sheetName() const override { return m_name; }
    bool uses1904Dates() const override { return m_package.book.date1904; }
    bool nextCell(int &row, int &column, QVariant &value) override
    {
        return m_reader->nextCell(row, column, value);
    }
    int percentRead() const override { return m_reader->percentRead(); }

private:
    ZipArchive m_zip;
    Package m_package;
    SharedStrings m_strings;
    QString m_name;
    std::optional<WorksheetReader> m_reader;
};

} // namespace

Workbook readXlsx(const QString &path, const ReadLimits &limits)
{
    const ZipArchive zip(path, limits);
    const Package package = readPackage(zip);
    SharedStrings strings(zip, package.sharedStrings, limits.maxCellChars);

    std::vector<Sheet> sheets;
    sheets.reserve(package.book.sheets.size());
    for (const auto &entry : package.book.sheets) {
        WorksheetReader reader(openSheetPart(zip, package, entry), strings, package.book.date1904,
                               limits.maxCellChars);
        SheetBuilder builder(entry.name);
        int row = 0;
        int column = 0;
        QVariant value;
        while (reader.nextCell(row, column, value))
            builder.set(row, column, value);
        sheets.push_back(builder.finish());
    }
    return WorkbookBuilder::make(Workbook::Format::Xlsx, std::move(sheets), package.book.activeTab,
                                 package.book.date1904);
}

std::unique_ptr<SheetStream::Source> openXlsxActiveSheet(const QString &path,
                                                         const ReadLimits &limits, int lastRow)
{
    return std::make_unique<XlsxSheetSource>(path, limits, lastRow);
}

} // namespace platform::workbook
