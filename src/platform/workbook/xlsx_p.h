#pragma once

#include "platform/workbook/builder_p.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <zip.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

// The pieces of the `.xlsx` reader: the package and its parts as they unpack
// (xlsxzip.cpp), the texts of cells (xlsxtext.cpp) and the cells of one sheet
// part (xlsxsheet.cpp); xlsxreader.cpp finds the sheets and ties them into a
// workbook.
namespace platform::workbook::xlsx {

WorkbookError damaged(const QString &detail);
WorkbookError notAWorkbook();

// --- the package ----------------------------------------------------------

class ZipArchive;

// One part of the package, unpacked as it is read. A failure (damage, a
// limit passed, a cancel) ends the reading with -1 and is kept for the
// reader of the part to throw: nothing is thrown through Qt's own code.
class ZipPart : public QIODevice
{
public:
    ZipPart(const ZipArchive &zip, zip_file_t *file, const QString &name, qint64 declaredSize);
    ~ZipPart() override;

    bool isSequential() const override { return true; }
    const QString &name() const { return m_name; }
    void rethrowFailure() const;
    int percentRead() const;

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
    explicit XmlPart(std::unique_ptr<ZipPart> device);

    const QString &name() const { return m_device->name(); }
    int percentRead() const { return m_device->percentRead(); }
    // Throws what stopped the reading: the part's own failure first, as the
    // XML reader only sees the part end early.
    void check() const;

private:
    std::unique_ptr<ZipPart> m_device;

public:
    QXmlStreamReader xml;
};

class ZipArchive
{
public:
    ZipArchive(const QString &path, const ReadLimits &limits);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool contains(const QString &name) const { return locate(name) >= 0; }

    // The part as an XML reader, or nullptr when there is no such part.
    // Throws when it cannot be opened or declares a document type.
    std::unique_ptr<XmlPart> openXml(const QString &name) const;

    // Counts bytes unpacked; throws when a limit is passed or the reading
    // was cancelled. The declared sizes may lie: the limits hold for what
    // actually comes out of the decompressor.
    void account(const QString &name, qint64 partRead, qint64 bytes) const;

    const ReadLimits &limits() const { return m_limits; }

private:
    zip_int64_t locate(const QString &name) const;
    WorkbookError partTooLarge(const QString &name) const;

    zip_t *m_zip = nullptr;
    ReadLimits m_limits;
    mutable qint64 m_unpacked = 0;
};

// --- texts ----------------------------------------------------------------

// Texts in the package write characters XML cannot carry as "_xHHHH_"
// (a line break as "_x000D_"; an underscore that would read as such an
// escape as "_x005F_").
QString decodeEscapes(const QString &text);

// The text of an element that holds only text, added to `text`; false as
// soon as `text` would pass `limit` characters. Called on the start element;
// leaves the reader on its end element (or on an error).
bool appendElementText(QXmlStreamReader &xml, QString &text, int limit);

// The text of a shared string or an inline string: its plain text, or the
// runs of rich text one after the other. Phonetic guides are not part of it.
// Called on the start element; leaves the reader on its end element.
// Nothing when the text is longer than `limit`.
std::optional<QString> readRichText(QXmlStreamReader &xml, int limit);

WorkbookError tooLongText(const QString &where, int limit);

// The shared texts, read only as far as the cells ask for them: a sheet's
// first rows name the first texts, so a long sheet read in part needs only
// the start of its texts.
class SharedStrings
{
public:
    SharedStrings(const ZipArchive &zip, const QString &part, int limit);

    // The text at index, or nullptr when there is none.
    const QString *at(qint64 index);

private:
    std::unique_ptr<XmlPart> m_part;
    int m_limit;
    std::vector<QString> m_strings;
};

// --- the cells of a sheet -------------------------------------------------

// "AB12" → column 28, row 12.
bool parseCellReference(QStringView ref, int &row, int &column);

// The cells of one sheet part, one at a time in the order of the file.
class WorksheetReader
{
public:
    WorksheetReader(std::unique_ptr<XmlPart> part, SharedStrings &strings, bool date1904,
                    int maxCellChars, int lastRow = MaxSheetRows);

    // The next cell that holds a value; false at the end of the part, or at
    // the first row past the last one wanted (nothing of it is read).
    bool nextCell(int &row, int &column, QVariant &value);

    int percentRead() const { return m_part->percentRead(); }

private:
    void startRow();
    QVariant readCell();
    void placeCell(QStringView ref);
    QVariant convert(const QString &type, const QString &raw);
    QVariant sharedText(const QString &raw);
    QVariant dateValue(const QString &raw) const;
    QString place() const;
    WorkbookError badValue(const QString &raw) const;
    WorkbookError tooLong() const;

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

} // namespace platform::workbook::xlsx
