// The `.xlsx` reader: a zip of XML parts. The root relationships name the
// workbook part; its relationships name the sheets and the shared texts.
// Every part is read whole (up to the part limit) and parsed with
// QXmlStreamReader, which does not expand entities beyond its own limit.

#include "platform/workbook/builder_p.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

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

class ZipArchive
{
public:
    ZipArchive(const QString &path, qint64 maxPartBytes) : m_maxPartBytes(maxPartBytes)
    {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (m_zip)
            return;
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
    ~ZipArchive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool contains(const QString &name) const { return locate(name) >= 0; }

    // The part's bytes, or nothing when there is no such part. Throws when the
    // part is damaged or unpacks to more than the limit.
    std::optional<QByteArray> read(const QString &name) const
    {
        const zip_int64_t index = locate(name);
        if (index < 0)
            return std::nullopt;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(m_maxPartBytes))
            throw tooLarge(name);

        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            throw damaged(QStringLiteral("its part %1 cannot be opened (%2)")
                              .arg(name, QString::fromUtf8(zip_strerror(m_zip))));
        QByteArray data;
        if (stat.valid & ZIP_STAT_SIZE)
            data.reserve(qsizetype(stat.size));
        // The declared size may lie: the limit holds for what actually comes
        // out of the decompressor.
        char chunk[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
            if (n < 0) {
                const QString why = QString::fromUtf8(zip_file_strerror(file));
                zip_fclose(file);
                throw damaged(QStringLiteral("its part %1 cannot be unpacked (%2)").arg(name, why));
            }
            if (n == 0)
                break;
            if (data.size() + n > m_maxPartBytes) {
                zip_fclose(file);
                throw tooLarge(name);
            }
            data.append(chunk, qsizetype(n));
        }
        zip_fclose(file);
        return data;
    }

private:
    zip_int64_t locate(const QString &name) const
    {
        // Part names in the package are compared without regard to case.
        return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    }

    WorkbookError tooLarge(const QString &name) const
    {
        return WorkbookError(
            QStringLiteral("The workbook is too large to read: its part %1 unpacks to more "
                           "than %2 MB.")
                .arg(name)
                .arg(m_maxPartBytes / (1024 * 1024)));
    }

    zip_t *m_zip = nullptr;
    qint64 m_maxPartBytes;
};

WorkbookError xmlError(const QString &part, const QXmlStreamReader &xml)
{
    return damaged(
        QStringLiteral("%1, line %2: %3").arg(part).arg(xml.lineNumber()).arg(xml.errorString()));
}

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
    const QString part = relationshipsPart(sourcePart);
    QHash<QString, Relationship> rels;
    const auto data = zip.read(part);
    if (!data)
        return rels;
    QXmlStreamReader xml(*data);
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
    if (xml.hasError())
        throw xmlError(part, xml);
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

// The text of a shared string or an inline string: its plain text, or the
// runs of rich text one after the other. Phonetic guides are not part of it.
// Called on the start element; leaves the reader on its end element.
QString readRichText(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return decodeEscapes(text);
}

std::vector<QString> readSharedStrings(const ZipArchive &zip, const QString &part)
{
    std::vector<QString> strings;
    const auto data = zip.read(part);
    if (!data)
        return strings;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.push_back(readRichText(xml));
    }
    if (xml.hasError())
        throw xmlError(part, xml);
    return strings;
}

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

WorkbookPart readWorkbookPart(const QString &part, const QByteArray &data)
{
    WorkbookPart book;
    bool viewSeen = false;
    QXmlStreamReader xml(data);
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
    if (xml.hasError())
        throw xmlError(part, xml);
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

class WorksheetReader
{
public:
    WorksheetReader(const QString &part, const QByteArray &data,
                    const std::vector<QString> &strings, bool date1904)
        : m_part(part), m_xml(data), m_strings(strings), m_date1904(date1904)
    {
    }

    Sheet read(const QString &name)
    {
        SheetBuilder builder(name);
        bool inData = false;
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement && m_xml.name() == u"sheetData") {
                inData = false;
            } else if (token != QXmlStreamReader::StartElement) {
                continue;
            } else if (m_xml.name() == u"sheetData") {
                inData = true;
            } else if (inData && m_xml.name() == u"row") {
                startRow();
            } else if (inData && m_xml.name() == u"c") {
                readCell(builder);
            }
        }
        if (m_xml.hasError())
            throw xmlError(m_part, m_xml);
        return builder.finish();
    }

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
                throw damaged(QStringLiteral("%1 has a row numbered \"%2\"").arg(m_part, r));
        }
        if (m_row > MaxRows)
            throw damaged(QStringLiteral("%1 has more rows than a sheet can hold").arg(m_part));
        m_column = 0;
    }

    // A cell without its place follows the one before it in the row.
    void readCell(SheetBuilder &builder)
    {
        const auto attrs = m_xml.attributes();
        const auto ref = attrs.value(QLatin1StringView("r"));
        if (ref.isEmpty()) {
            m_row = std::max(m_row, 1);
            if (++m_column > MaxColumns)
                throw damaged(
                    QStringLiteral("%1 has more columns than a sheet can hold").arg(m_part));
        } else if (!parseCellReference(ref, m_row, m_column)) {
            throw damaged(QStringLiteral("%1 has a cell at \"%2\"").arg(m_part, ref));
        }
        const QString type = attrs.value(QLatin1StringView("t")).toString();

        QString raw;
        bool hasRaw = false;
        QString inlineText;
        bool hasInline = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"v") {
                raw = m_xml.readElementText();
                hasRaw = true;
            } else if (m_xml.name() == u"is") {
                inlineText = readRichText(m_xml);
                hasInline = true;
            } else {
                m_xml.skipCurrentElement(); // a formula: its cached value is in <v>
            }
        }
        if (m_xml.hasError())
            return;

        QVariant value;
        if (type == u"inlineStr")
            value = hasInline ? QVariant(inlineText) : QVariant();
        else if (hasRaw)
            value = convert(type, raw);
        if (value.isValid())
            builder.set(m_row, m_column, value);
    }

    QVariant convert(const QString &type, const QString &raw) const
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
            if (!ok || index < 0 || quint64(index) >= m_strings.size())
                throw damaged(QStringLiteral("%1 has a cell at %2 that refers to a text that is "
                                             "not there")
                                  .arg(m_part, place()));
            return m_strings[size_t(index)];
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
                           .arg(m_part, place(), raw.left(40)));
    }

    QString m_part;
    QXmlStreamReader m_xml;
    const std::vector<QString> &m_strings;
    bool m_date1904;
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

} // namespace

Workbook readXlsx(const QString &path, const ReadLimits &limits)
{
    const ZipArchive zip(path, limits.maxPartBytes);
    const QString bookPart = findWorkbookPart(zip);
    const WorkbookPart book = readWorkbookPart(bookPart, *zip.read(bookPart));
    if (book.sheets.empty())
        throw WorkbookError(QStringLiteral("The workbook has no sheet."));

    const auto rels = readRelationships(zip, bookPart);
    std::vector<QString> strings;
    if (const auto rel = findByType(rels, u"/sharedStrings"))
        strings = readSharedStrings(zip, rel->target);

    std::vector<Sheet> sheets;
    sheets.reserve(book.sheets.size());
    for (const auto &entry : book.sheets) {
        const QString part = rels.value(entry.relationshipId).target;
        const auto data = part.isEmpty() ? std::nullopt : zip.read(part);
        if (!data)
            throw damaged(QStringLiteral("the sheet \"%1\" points to no part").arg(entry.name));
        sheets.push_back(WorksheetReader(part, *data, strings, book.date1904).read(entry.name));
    }
    return WorkbookBuilder::make(Workbook::Format::Xlsx, std::move(sheets), book.activeTab,
                                 book.date1904);
}

} // namespace platform::workbook
