// The `.xlsx` reader. The root relationships name the workbook part; its
// relationships name the sheets and the shared texts.

#include "platform/workbook/xlsx_p.h"

#include <QDir>
#include <QHash>

#include <optional>

namespace platform::workbook {

namespace {

using namespace xlsx;

// --- relationships and the workbook part ----------------------------------

struct Relationship
{
    QString type;
    // An entry with an empty target stays in the table, so those who look it up have to test for
    // that.
    QString target; // the part name in the package, empty when it points outside
};

// Where a relationship target points, as a part name: relative to the folder
// of the part that holds the relationship, or from the package root when it
// starts with "/". Empty when it leaves the package.
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    // From "xl/workbook.xml", the target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml"
    // and "../docs/a.xml" gives "docs/a.xml", while "../../a.xml" cleans to "../a.xml" and is
    // refused.
    QString path;
    if (target.startsWith(u'/')) {
        path = target.mid(1);
    } else {
        const qsizetype slash = sourcePart.lastIndexOf(u'/');
        path = (slash < 0 ? QString() : sourcePart.left(slash + 1)) + target;
    }
    // Cleaning has to come before the test: only then do steps up that leave the package stand at
    // the front of the path.
    path = QDir::cleanPath(path);
    if (path.isEmpty() || path == u"." || path.startsWith(u"../") || path == u"..")
        return {};
    return path;
}

// The relationships part of a part: "xl/workbook.xml" has its own in
// "xl/_rels/workbook.xml.rels".
QString relationshipsPart(const QString &part)
{
    // Without a slash the index is -1, so the folder is empty and the whole name follows "_rels/".
    // The empty name, which stands for the package itself, gives "_rels/.rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// The relationships of one part by their Id. A part without a relationships part gives an empty
// table, not an error; for an Id that occurs twice the later entry replaces the earlier.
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
    // atEnd() is also true after an error, so without this check a part that broke off would pass
    // for a short table.
    part->check();
    return rels;
}

// Only the end of the type is compared, since the transitional and the strict form of the format
// put different namespaces before the same last word. Entries without a target are passed over.
std::optional<Relationship> findByType(const QHash<QString, Relationship> &rels,
                                       QStringView typeEnding)
{
    for (const auto &rel : rels) {
        if (rel.type.endsWith(typeEnding) && !rel.target.isEmpty())
            return rel;
    }
    return std::nullopt;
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

// A missing attribute arrives as an empty view and counts as false.
bool isTrue(QStringView value)
{
    return value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Gathers the sheets in the order of the file, which is the order activeTab counts in, from 0. A
// missing or unreadable activeTab becomes 0.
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
                // The namespace test keeps a plain "id" attribute from being taken for the
                // relationship's.
                if (attr.name() == u"id" && !attr.namespaceUri().isEmpty())
                    entry.relationshipId = attr.value().toString();
            }
            book.sheets.push_back(entry);
        } else if (xml.name() == u"workbookPr") {
            // The date system applies to the whole workbook and is handed to each sheet's reader,
            // which needs it to turn ISO dates into serials.
            book.date1904 = isTrue(attrs.value(QLatin1StringView("date1904")));
        } else if (xml.name() == u"workbookView" && !viewSeen) {
            // A workbook may be open in several windows, each with its own view; the first one
            // decides the active sheet.
            viewSeen = true;
            book.activeTab = attrs.value(QLatin1StringView("activeTab")).toInt();
        }
    }
    part.check();
    return book;
}

// The workbook part named by the root relationships, or the usual place.
QString findWorkbookPart(const ZipArchive &zip)
{
    const auto rootRels = readRelationships(zip, QString());
    // The target is also looked up in the package, so a relationship that names an absent part
    // still falls through to the usual place.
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
    // The name was found in the package just before, so openXml has a part to return and its
    // result is dereferenced without a test.
    const QString bookPart = findWorkbookPart(zip);
    package.book = readWorkbookPart(*zip.openXml(bookPart));
    // XlsxSheetSource falls back to sheet 0 and relies on there being one.
    if (package.book.sheets.empty())
        throw WorkbookError(QStringLiteral("The workbook has no sheet."));
    package.rels = readRelationships(zip, bookPart);
    // The name stays empty when the workbook has no shared texts, as with one that holds only
    // numbers.
    if (const auto rel = findByType(package.rels, u"/sharedStrings"))
        package.sharedStrings = rel->target;
    return package;
}

std::unique_ptr<XmlPart> openSheetPart(const ZipArchive &zip, const Package &package,
                                       const SheetEntry &entry)
{
    // An unknown id gives a default Relationship, whose empty target is handled like one that
    // points outside the package: both end in the error below.
    const QString part = package.rels.value(entry.relationshipId).target;
    auto xml = part.isEmpty() ? nullptr : zip.openXml(part);
    if (!xml)
        throw damaged(QStringLiteral("the sheet \"%1\" points to no part").arg(entry.name));
    return xml;
}

// Streams the active sheet alone. The constructor does all the opening, so a missing part or a
// workbook without sheets throws there, before a cell is asked for.
class XlsxSheetSource : public SheetStream::Source
{
public:
    XlsxSheetSource(const QString &path, const ReadLimits &limits, int lastRow)
        : m_zip(path, limits), m_package(readPackage(m_zip)),
          m_strings(m_zip, m_package.sharedStrings, limits.maxCellChars)
    {
        const auto &sheets = m_package.book.sheets;
        const int active = m_package.book.activeTab;
        // An index outside the list falls back to the first sheet: with 3 sheets, both 5 and -1
        // give sheet 0. The sign is tested before the cast to size_t, which would make -1 huge.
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
    // The order of these members matters: each is built from those above it, and m_reader, which
    // refers to m_strings and reads from m_zip, is destroyed first.
    ZipArchive m_zip;
    Package m_package;
    SharedStrings m_strings;
    QString m_name;
    // Optional because its sheet is known only once the package has been read.
    std::optional<WorksheetReader> m_reader;
};

} // namespace

Workbook readXlsx(const QString &path, const ReadLimits &limits)
{
    const ZipArchive zip(path, limits);
    const Package package = readPackage(zip);
    // Shared by all sheets, so texts already read for one sheet are there for the next.
    SharedStrings strings(zip, package.sharedStrings, limits.maxCellChars);

    std::vector<Sheet> sheets;
    sheets.reserve(package.book.sheets.size());
    for (const auto &entry : package.book.sheets) {
        // The reader lives for one turn of the loop, so each sheet's part is closed before the
        // next is opened. A part without sheetData yields no cells and becomes an empty sheet.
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
