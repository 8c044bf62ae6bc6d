// The cells of one sheet part of an `.xlsx`, read in the order of the file
// and turned into values.

#include "platform/workbook/xlsx_p.h"

#include <QDateTime>

#include <algorithm>

namespace platform::workbook::xlsx {

bool parseCellReference(QStringView ref, int &row, int &column)
{
    // Column letters are digits from 1 to 26: in "AB12", A gives 1, then B gives 1 * 26 + 2 = 28,
    // and "12" is left for the row. Stopping after four letters keeps col at 475254 or less, so it
    // cannot overflow; a fifth letter then fails as a row number.
    qsizetype i = 0;
    int col = 0;
    for (; i < ref.size() && i < 4; ++i) {
        const char16_t c = ref[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
    }
    if (i == 0 || col > MaxSheetColumns || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // toInt would accept a sign, so the digit test is what refuses "A+5". The outputs are written
    // only after this point and keep their values on failure.
    if (!ok || r < 1 || r > MaxSheetRows || !ref[i].isDigit())
        return false;
    row = r;
    column = col;
    return true;
}

// m_xml is bound through m_part, not through the parameter, which is empty once moved from; m_part
// must therefore stay declared before m_xml. The shared strings must outlive the reader.
WorksheetReader::WorksheetReader(std::unique_ptr<XmlPart> part, SharedStrings &strings,
                                 bool date1904, int maxCellChars, int lastRow)
    : m_part(std::move(part)), m_xml(m_part->xml), m_strings(strings), m_date1904(date1904),
      m_maxCellChars(maxCellChars), m_lastRow(lastRow)
{
}

// Walks the tokens and lets readCell use up a whole cell at a time. Cells without a value, such as
// those that only carry a style, are skipped. Once m_done is set, further calls return false
// without reading.
bool WorksheetReader::nextCell(int &row, int &column, QVariant &value)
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
    // The loop also ends on an error, which must not look like the end of the sheet. After a stop
    // at the last row wanted, the part is left unfinished on purpose.
    if (!m_done)
        m_part->check();
    return false;
}

// A row without its number follows the one before it.
void WorksheetReader::startRow()
{
    const auto r = m_xml.attributes().value(QLatin1StringView("r"));
    // After a row numbered 5, one without a number becomes 6; the first of a sheet becomes 1, as
    // m_row starts at 0.
    if (r.isEmpty()) {
        ++m_row;
    } else {
        bool ok = false;
        m_row = r.toInt(&ok);
        if (!ok || m_row < 1 || m_row > MaxSheetRows)
            throw damaged(QStringLiteral("%1 has a row numbered \"%2\"").arg(m_part->name(), r));
    }
    if (m_row > MaxSheetRows)
        throw damaged(QStringLiteral("%1 has more rows than a sheet can hold").arg(m_part->name()));
    // The next cell without a place then lands in column 1.
    m_column = 0;
}

// A cell without its place follows the one before it in the row.
void WorksheetReader::placeCell(QStringView ref)
{
    if (ref.isEmpty()) {
        // The row is still 0 when a cell comes before any row element; it is then put in row 1.
        m_row = std::max(m_row, 1);
        if (++m_column > MaxSheetColumns)
            throw damaged(
                QStringLiteral("%1 has more columns than a sheet can hold").arg(m_part->name()));
    } else if (!parseCellReference(ref, m_row, m_column)) {
        throw damaged(QStringLiteral("%1 has a cell at \"%2\"").arg(m_part->name(), ref));
    }
}

QVariant WorksheetReader::readCell()
{
    const auto attrs = m_xml.attributes();
    placeCell(attrs.value(QLatin1StringView("r")));
    // Tested again after startRow, because a cell's own reference replaces the row number and may
    // lie past the last row wanted.
    if (m_row > m_lastRow) {
        m_done = true;
        return {};
    }
    const QString type = attrs.value(QLatin1StringView("t")).toString();

    QString raw;
    bool hasRaw = false;
    std::optional<QString> inlineText;
    // Ends on the cell's end element, provided each branch leaves the reader at the end of the
    // child it handled.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"v") {
            // appendElementText adds to the text it is given, so a second <v> would otherwise be
            // joined to the first.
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
    // The loop stops on a read error as well; without this a value cut off halfway would be taken
    // as whole.
    m_part->check();

    if (type == u"inlineStr")
        return inlineText ? QVariant(*inlineText) : QVariant();
    // hasRaw tells an empty <v> from a missing one: with type "str" the first gives an empty text,
    // the second no value.
    if (hasRaw)
        return convert(type, raw);
    return {};
}

QVariant WorksheetReader::convert(const QString &type, const QString &raw)
{
    if (type.isEmpty() || type == u"n") {
        if (raw.isEmpty())
            return {};
        bool ok = false;
        // Anything left over after the number makes this fail: " 1.5 " reads as 1.5, "12abc" is an
        // error.
        const double number = QStringView(raw).trimmed().toDouble(&ok);
        if (!ok)
            throw badValue(raw);
        return number;
    }
    if (type == u"s")
        return sharedText(raw);
    if (type == u"b") {
        const auto flag = QStringView(raw).trimmed();
        if (flag == u"1" || flag == u"true")
            return true;
        if (flag == u"0" || flag == u"false")
            return false;
        throw badValue(raw);
    }
    if (type == u"d")
        return dateValue(raw);
    // "str" (the text a formula gave), "e" (an error such as "#DIV/0!"),
    // and any other kind: the text as it stands.
    return decodeEscapes(raw);
}

QVariant WorksheetReader::sharedText(const QString &raw)
{
    bool ok = false;
    const qlonglong index = QStringView(raw).trimmed().toLongLong(&ok);
    const QString *text = ok ? m_strings.at(index) : nullptr;
    if (!text)
        throw damaged(QStringLiteral("%1 has a cell at %2 that refers to a text that is not there")
                          .arg(m_part->name(), place()));
    return *text;
}

// An ISO 8601 date and time, kept as a serial like any other date.
QVariant WorksheetReader::dateValue(const QString &raw) const
{
    const QDateTime when = QDateTime::fromString(raw.trimmed(), Qt::ISODateWithMs);
    // Unlike an unreadable number, an unreadable date is no error: the cell keeps its text.
    if (!when.isValid())
        return decodeEscapes(raw);
    const QTime time = when.time();
    // The day's part is a fraction: 18:00 is 64800000 ms, which adds 0.75. The divisor must be a
    // double, or the integer division would drop the time.
    return serialFromDate(when.date(), m_date1904) + time.msecsSinceStartOfDay() / 86400000.0;
}

QString WorksheetReader::place() const
{
    QString letters;
    // Undoes the sum in parseCellReference. There is no zero digit, hence the c - 1: 28 gives B
    // and leaves 1, which gives A, so "AB"; 26 gives Z and leaves 0.
    for (int c = m_column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(m_row);
}

WorkbookError WorksheetReader::badValue(const QString &raw) const
{
    // The value is cut to 40 characters to keep the message short. The arguments go in with one
    // call, so a "%1" inside the value is not replaced in turn.
    return damaged(QStringLiteral("%1 has a cell at %2 with the unreadable value \"%3\"")
                       .arg(m_part->name(), place(), raw.left(40)));
}

WorkbookError WorksheetReader::tooLong() const
{
    // If the part itself failed, that error is thrown here in place of the one about length.
    m_part->check();
    return tooLongText(QStringLiteral("%1 at %2").arg(m_part->name(), place()), m_maxCellChars);
}

} // namespace platform::workbook::xlsx
