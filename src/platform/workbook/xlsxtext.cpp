// The texts of an `.xlsx`: the escapes its texts carry, rich text runs and
// the shared texts the cells point to.

#include "platform/workbook/xlsx_p.h"

namespace platform::workbook::xlsx {

// Each _xHHHH_ becomes the one UTF-16 unit it names, so _x0041_ gives A. The pass never looks at
// its own output again: in _x005F_x0041_ the first seven characters give an underscore and the
// rest is copied, leaving the literal text _x0041_.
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

// Expects the reader on a start tag and reads through the matching end tag, leaving out nested
// elements. The limit covers everything already in the text, so several runs share one allowance.
// False means the limit was passed, with the reader still inside the element.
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
    // A read error also ends the loop and gives true, so callers must look at the reader's error
    // state themselves.
    return true;
}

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
    // Decoding waits until the runs are joined, so the limit counts characters as they stand in
    // the XML, where an escape takes seven.
    return decodeEscapes(text);
}

WorkbookError tooLongText(const QString &where, int limit)
{
    return damaged(QStringLiteral("%1 holds a text of more than %2 characters, more than a cell "
                                  "can hold")
                       .arg(where)
                       .arg(limit));
}

SharedStrings::SharedStrings(const ZipArchive &zip, const QString &part, int limit)
    : m_part(part.isEmpty() ? nullptr : zip.openXml(part)), m_limit(limit)
{
}

// Reads on only until the wanted text is reached and keeps all texts passed on the way. A negative
// index reads nothing and gives null, as does one past the last text.
const QString *SharedStrings::at(qint64 index)
{
    while (m_part && qint64(m_strings.size()) <= index) {
        auto &xml = m_part->xml;
        if (xml.atEnd()) {
            m_part->check();
            // Dropping the part makes later calls answer from the kept texts alone.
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
        // An error inside an si element ends readRichText early with partial text; this throws
        // before that text can be returned.
        if (xml.hasError())
            m_part->check();
    }
    return index >= 0 && quint64(index) < m_strings.size() ? &m_strings[size_t(index)] : nullptr;
}

} // namespace platform::workbook::xlsx
