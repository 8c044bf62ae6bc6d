/*
 * Builds a small workbook in memory as a list of named parts and writes such a list to disk as a
 * zip. packageParts makes a starting set whose parts refer to each other by id and path, withPart
 * returns a changed copy of a list, and writeZip stores what it gets without checking that the
 * parts fit together. A test can therefore break one part on purpose and still get a readable zip.
 */
#include "xlsxpackage.h"

#include <QFile>

#include <zip.h>

namespace workbooktest {

bool writeZip(const QString &path, const Parts &parts)
{
    int code = 0;
    // An existing file at the path is replaced rather than added to, so no parts from an earlier
    // write remain.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    for (const auto &[name, data] : parts) {
        // libzip copies the buffer on close, so it must outlive the loop.
        zip_source_t *source =
            zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A successful zip_file_add takes over the source; after a failure it still belongs to
            // this function and must be freed here. zip_discard then drops the archive without
            // writing anything.
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

namespace {
const QByteArray mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the namespace of the r: prefix in the workbook and as the stem of the
// relationship types built below.
const QByteArray relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray packageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
} // namespace

Parts packageParts(const Package &package)
{
    Parts parts;
    parts.append(
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
    parts.append({QStringLiteral("_rels/.rels"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" +
                      packageRelNs + "\"><Relationship Id=\"rId1\" Type=\"" + relNs +
                      "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});

    QByteArray sheets;
    QByteArray rels;
    // Counts from 1 because i goes into names and ids, while sheetData counts from 0. The second
    // sheet thus becomes Sheet2 with rId2, which leads to worksheets/sheet2.xml and holds
    // sheetData[1]. The sheet entry and its relationship must carry the same id.
    for (int i = 1; i <= package.sheetData.size(); ++i) {
        const QByteArray n = QByteArray::number(i);
        sheets += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + relNs +
                "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        // The contents go in as raw XML without escaping, so the caller must escape characters
        // such as & in cell texts.
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + mainNs +
                          "\"><sheetData>" + package.sheetData[i - 1] +
                          "</sheetData></worksheet>"});
    }
    if (!package.sharedStrings.isEmpty()) {
        // The letter keeps this id apart from the numbered sheet ids, however many sheets there
        // are.
        rels += "<Relationship Id=\"rIdS\" Type=\"" + relNs +
                "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.append({QStringLiteral("xl/sharedStrings.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" + mainNs + "\">" +
                          package.sharedStrings + "</sst>"});
    }
    // Must come after the loop and the shared strings, which both add to rels.
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" +
                      packageRelNs + "\">" + rels + "</Relationships>"});
    // activeTab counts sheets from 0 and is written as given, even when no such sheet exists.
    parts.append({QStringLiteral("xl/workbook.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + mainNs +
                      "\" xmlns:r=\"" + relNs + "\"><workbookPr date1904=\"" +
                      (package.date1904 ? "1" : "0") + "\"/><bookViews><workbookView activeTab=\"" +
                      QByteArray::number(package.activeTab) + "\"/></bookViews><sheets>" + sheets +
                      "</sheets></workbook>"});
    return parts;
}

Parts withPart(Parts parts, const QString &name, const QByteArray &data)
{
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].first == name) {
            // Null and empty differ here: a null array removes the part, while an empty one that
            // is not null keeps it with no content. Only the first part of that name is touched.
            if (data.isNull())
                parts.removeAt(i);
            else
                parts[i].second = data;
            return parts;
        }
    }
    // Removing a name that is not in the list leaves the list as it was.
    if (!data.isNull())
        parts.append({name, data});
    return parts;
}

} // namespace workbooktest
