#include "design_p.h"

#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::report {

namespace {

[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw DesignError(where.isEmpty() ? what : where + QStringLiteral(": ") + what);
}

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// A misspelt key would otherwise be ignored without a word, leaving the
// dealer to guess why a setting has no effect.
void checkKeys(const QJsonObject &object, const QStringList &allowed, const QString &where)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.contains(it.key()))
            fail(where, QStringLiteral("unknown key ") + quoted(it.key()));
    }
}

qreal number(const QJsonObject &object, const QString &key, const QString &where, qreal fallback,
             bool required = false)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined()) {
        if (required)
            fail(where, quoted(key) + QStringLiteral(" is missing"));
        return fallback;
    }
    if (!v.isDouble())
        fail(where, quoted(key) + QStringLiteral(" must be a number"));
    return v.toDouble();
}

qreal length(const QJsonObject &object, const QString &key, const QString &where, qreal fallback,
             bool required = false)
{
    const qreal value = number(object, key, where, fallback, required);
    if (value < 0 || value > 10000)
        fail(where, quoted(key) + QStringLiteral(" must be between 0 and 10000 mm"));
    return value;
}

bool boolean(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        fail(where, quoted(key) + QStringLiteral(" must be true or false"));
    return v.toBool();
}

QString string(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined())
        return {};
    if (!v.isString())
        fail(where, quoted(key) + QStringLiteral(" must be a text"));
    return v.toString();
}

// A column name, or a list of them.
QStringList columns(const QJsonValue &v, const QString &key, const QString &where)
{
    QStringList names;
    if (v.isString()) {
        names << v.toString();
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray()) {
            if (!e.isString())
                fail(where, quoted(key) + QStringLiteral(" must list column names"));
            names << e.toString();
        }
    } else {
        fail(where, quoted(key) + QStringLiteral(" must be a column name or a list of them"));
    }
    for (const QString &name : names) {
        if (name.trimmed().isEmpty())
            fail(where, quoted(key) + QStringLiteral(" names an empty column"));
    }
    if (names.isEmpty())
        fail(where, quoted(key) + QStringLiteral(" names no column"));
    return names;
}

TextStyle readFont(const QJsonValue &v, const TextStyle &base, const QString &where)
{
    if (v.isUndefined())
        return base;
    if (!v.isObject())
        fail(where, QStringLiteral("\"font\" must be an object"));
    const QJsonObject o = v.toObject();
    const QString at = where + QStringLiteral(" font");
    checkKeys(o,
              {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
               QStringLiteral("italic")},
              at);
    TextStyle style = base;
    if (o.contains(QStringLiteral("family")))
        style.family = string(o, QStringLiteral("family"), at);
    style.pointSize = number(o, QStringLiteral("size"), at, base.pointSize);
    if (style.pointSize < 3 || style.pointSize > 72)
        fail(at, QStringLiteral("\"size\" must be between 3 and 72 points"));
    if (o.contains(QStringLiteral("bold")))
        style.bold = boolean(o, QStringLiteral("bold"), at);
    if (o.contains(QStringLiteral("italic")))
        style.italic = boolean(o, QStringLiteral("italic"), at);
    return style;
}

Format readFormat(const QString &text, const QString &where)
{
    try {
        return Format::parse(text);
    } catch (const DesignError &e) {
        fail(where, e.message());
    }
}

// "Code {T15}", "{N3:0.00}", "Page {#page} of {#pages}"; "{{" and "}}" are
// literal braces.
QList<TemplatePart> parseTemplate(const QString &text, const QString &where)
{
    QList<TemplatePart> parts;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            parts.append({TemplatePart::Kind::Literal, literal, {}});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('}')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            fail(where, QStringLiteral("template has a \"}\" without its \"{\" (write \"}}\" "
                                       "for a brace)"));
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0)
            fail(where, QStringLiteral("template has a \"{\" without its \"}\""));
        const QString inner = text.mid(i + 1, close - i - 1);
        const qsizetype colon = inner.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
        TemplatePart part;
        if (colon >= 0)
            part.format = readFormat(inner.mid(colon + 1), where);
        if (name.isEmpty())
            fail(where, QStringLiteral("template has an empty placeholder \"{}\""));
        if (name.startsWith(QLatin1Char('#'))) {
            const QString key = name.toLower();
            if (key == QLatin1String("#page"))
                part.kind = TemplatePart::Kind::Page;
            else if (key == QLatin1String("#pages"))
                part.kind = TemplatePart::Kind::Pages;
            else if (key == QLatin1String("#count"))
                part.kind = TemplatePart::Kind::Count;
            else
                fail(where, QStringLiteral("unknown placeholder ") + quoted(name) +
                                QStringLiteral(" (known: #page, #pages, #count)"));
        } else {
            part.kind = TemplatePart::Kind::Field;
            part.text = name;
        }
        flush();
        parts.append(part);
        i = close;
    }
    flush();
    return parts;
}

int readAlignment(const QJsonObject &o, const QString &where)
{
    const QString align = string(o, QStringLiteral("align"), where);
    if (align.isEmpty() || align == QLatin1String("left"))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (align == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (align == QLatin1String("center"))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    fail(where, QStringLiteral("\"align\" must be left, right or center, not ") + quoted(align));
}

// Position and size of a text, box or picture; width and height default to
// the rest of the band.
QRectF readRect(const QJsonObject &o, const QString &where, qreal bandWidth, qreal bandHeight)
{
    const qreal x = length(o, QStringLiteral("x"), where, 0);
    const qreal y = length(o, QStringLiteral("y"), where, 0);
    const qreal w = length(o, QStringLiteral("w"), where, qMax<qreal>(0, bandWidth - x));
    const qreal h = length(o, QStringLiteral("h"), where, qMax<qreal>(0, bandHeight - y));
    if (w <= 0 || h <= 0)
        fail(where, QStringLiteral("the item has no room (width and height must be above 0)"));
    return {x, y, w, h};
}

ItemDef readText(const QJsonObject &o, const QString &where, const TextStyle &font, qreal bandWidth,
                 qreal bandHeight)
{
    checkKeys(o,
              {QStringLiteral("type"), QStringLiteral("x"), QStringLiteral("y"),
               QStringLiteral("w"), QStringLiteral("h"), QStringLiteral("text"),
               QStringLiteral("field"), QStringLiteral("template"), QStringLiteral("sum"),
               QStringLiteral("count"), QStringLiteral("format"), QStringLiteral("align"),
               QStringLiteral("font"), QStringLiteral("wrap"), QStringLiteral("words"),
               QStringLiteral("hideIfEmpty")},
              where);
    ItemDef item;
    item.kind = ItemDef::Kind::Text;
    item.rect = readRect(o, where, bandWidth, bandHeight);

    int sources = 0;
    if (o.contains(QStringLiteral("text"))) {
        ++sources;
        item.source = ItemDef::Source::Literal;
        item.literal = string(o, QStringLiteral("text"), where);
    }
    if (o.contains(QStringLiteral("field"))) {
        ++sources;
        item.source = ItemDef::Source::Field;
        item.fields = columns(o.value(QStringLiteral("field")), QStringLiteral("field"), where);
    }
    if (o.contains(QStringLiteral("template"))) {
        ++sources;
        item.source = ItemDef::Source::Template;
        item.parts = parseTemplate(string(o, QStringLiteral("template"), where), where);
    }
    if (o.contains(QStringLiteral("sum"))) {
        ++sources;
        item.source = ItemDef::Source::Sum;
        item.fields = columns(o.value(QStringLiteral("sum")), QStringLiteral("sum"), where);
        if (item.fields.size() != 1)
            fail(where, QStringLiteral("\"sum\" takes one column"));
    }
    if (o.contains(QStringLiteral("count"))) {
        ++sources;
        item.source = ItemDef::Source::Count;
        if (!boolean(o, QStringLiteral("count"), where))
            fail(where, QStringLiteral("\"count\" can only be true"));
    }
    if (sources != 1)
        fail(where, QStringLiteral("a text needs exactly one of \"text\", \"field\", "
                                   "\"template\", \"sum\" or \"count\""));

    item.format = readFormat(string(o, QStringLiteral("format"), where), where);
    item.alignment = readAlignment(o, where);
    item.style = readFont(o.value(QStringLiteral("font")), font, where);
    item.wrap = boolean(o, QStringLiteral("wrap"), where);
    item.words = boolean(o, QStringLiteral("words"), where);
    if (item.words && item.source != ItemDef::Source::Field && item.source != ItemDef::Source::Sum)
        fail(where, QStringLiteral("\"words\" needs a \"field\" or a \"sum\""));

    const QJsonValue hide = o.value(QStringLiteral("hideIfEmpty"));
    if (hide.isBool())
        item.hideWhenValueEmpty = hide.toBool();
    else if (!hide.isUndefined())
        item.hideWhenEmpty = columns(hide, QStringLiteral("hideIfEmpty"), where);
    return item;
}

ItemDef readLine(const QJsonObject &o, const QString &where, qreal bandWidth)
{
    checkKeys(o,
              {QStringLiteral("type"), QStringLiteral("x1"), QStringLiteral("y1"),
               QStringLiteral("x2"), QStringLiteral("y2"), QStringLiteral("width")},
              where);
    ItemDef item;
    item.kind = ItemDef::Kind::Line;
    const qreal x1 = length(o, QStringLiteral("x1"), where, 0);
    const qreal y1 = length(o, QStringLiteral("y1"), where, 0);
    const qreal x2 = length(o, QStringLiteral("x2"), where, bandWidth);
    const qreal y2 = length(o, QStringLiteral("y2"), where, y1);
    item.line = QLineF(x1, y1, x2, y2);
    item.penWidth = length(o, QStringLiteral("width"), where, 0.2);
    return item;
}

ItemDef readBox(const QJsonObject &o, const QString &where, qreal bandWidth, qreal bandHeight)
{
    checkKeys(o,
              {QStringLiteral("type"), QStringLiteral("x"), QStringLiteral("y"),
               QStringLiteral("w"), QStringLiteral("h"), QStringLiteral("width")},
              where);
    ItemDef item;
    item.kind = ItemDef::Kind::Box;
    item.rect = readRect(o, where, bandWidth, bandHeight);
    item.penWidth = length(o, QStringLiteral("width"), where, 0.2);
    return item;
}

ItemDef readPicture(const QJsonObject &o, const QString &where, qreal bandWidth, qreal bandHeight)
{
    checkKeys(o,
              {QStringLiteral("type"), QStringLiteral("x"), QStringLiteral("y"),
               QStringLiteral("w"), QStringLiteral("h"), QStringLiteral("file"),
               QStringLiteral("field"), QStringLiteral("hideIfEmpty")},
              where);
    ItemDef item;
    item.kind = ItemDef::Kind::Picture;
    item.rect = readRect(o, where, bandWidth, bandHeight);
    item.pictureFile = string(o, QStringLiteral("file"), where);
    item.pictureField = string(o, QStringLiteral("field"), where);
    if (item.pictureFile.isEmpty() == item.pictureField.isEmpty())
        fail(where, QStringLiteral("a picture needs exactly one of \"file\" or \"field\""));
    const QJsonValue hide = o.value(QStringLiteral("hideIfEmpty"));
    if (!hide.isUndefined() && !hide.isBool())
        item.hideWhenEmpty = columns(hide, QStringLiteral("hideIfEmpty"), where);
    return item;
}

BandDef::Repeat repeatOf(const QJsonObject &o, const QString &where, bool groupHeader)
{
    const QJsonValue v = o.value(QStringLiteral("repeat"));
    if (v.isUndefined() || v == QJsonValue(false))
        return BandDef::Repeat::None;
    if (v == QJsonValue(true))
        return BandDef::Repeat::Next;
    if (v == QJsonValue(QStringLiteral("group"))) {
        if (!groupHeader)
            fail(where, QStringLiteral("\"repeat\": \"group\" belongs in a group header"));
        return BandDef::Repeat::Group;
    }
    fail(where, QStringLiteral("\"repeat\" must be true, false or \"group\""));
}

BandDef readBand(const QJsonValue &v, const QString &where, const TextStyle &font, qreal width,
                 bool groupHeader)
{
    if (!v.isObject())
        fail(where, QStringLiteral("a band must be an object"));
    const QJsonObject o = v.toObject();
    checkKeys(o,
              {QStringLiteral("height"), QStringLiteral("hideIfEmpty"), QStringLiteral("repeat"),
               QStringLiteral("items")},
              where);
    BandDef band;
    band.height = length(o, QStringLiteral("height"), where, 0, true);
    band.repeat = repeatOf(o, where, groupHeader);
    if (o.contains(QStringLiteral("hideIfEmpty")))
        band.hideWhenEmpty =
            columns(o.value(QStringLiteral("hideIfEmpty")), QStringLiteral("hideIfEmpty"), where);
    const QJsonValue items = o.value(QStringLiteral("items"));
    if (items.isUndefined())
        return band;
    if (!items.isArray())
        fail(where, QStringLiteral("\"items\" must be a list"));
    const QJsonArray list = items.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString at = where + QStringLiteral(" item ") + QString::number(i + 1);
        if (!list.at(i).isObject())
            fail(at, QStringLiteral("an item must be an object"));
        const QJsonObject item = list.at(i).toObject();
        const QString type = string(item, QStringLiteral("type"), at);
        if (type == QLatin1String("text"))
            band.items.append(readText(item, at, font, width, band.height));
        else if (type == QLatin1String("line"))
            band.items.append(readLine(item, at, width));
        else if (type == QLatin1String("box"))
            band.items.append(readBox(item, at, width, band.height));
        else if (type == QLatin1String("picture"))
            band.items.append(readPicture(item, at, width, band.height));
        else if (type.isEmpty())
            fail(at, QStringLiteral("\"type\" is missing (text, line, box or picture)"));
        else
            fail(at, QStringLiteral("unknown item type ") + quoted(type) +
                         QStringLiteral(" (text, line, box or picture)"));
    }
    return band;
}

Section readSection(const QJsonObject &parent, const QString &key, const QString &where,
                    const TextStyle &font, qreal width, bool groupHeader = false)
{
    const QJsonValue v = parent.value(key);
    const QString at = where.isEmpty() ? key : where + QLatin1Char(' ') + key;
    Section section;
    if (v.isUndefined() || v.isNull())
        return section;
    if (v.isArray()) {
        const QJsonArray list = v.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            section.append(readBand(list.at(i),
                                    at + QStringLiteral(" band ") + QString::number(i + 1), font,
                                    width, groupHeader));
    } else {
        section.append(readBand(v, at, font, width, groupHeader));
    }
    return section;
}

void readPage(const QJsonValue &v, DesignData &d)
{
    const QString where = QStringLiteral("page");
    if (!v.isObject())
        fail({}, QStringLiteral("\"page\" is missing or not an object"));
    const QJsonObject o = v.toObject();
    checkKeys(o,
              {QStringLiteral("size"), QStringLiteral("width"), QStringLiteral("height"),
               QStringLiteral("orientation"), QStringLiteral("margins")},
              where);
    const QString size = string(o, QStringLiteral("size"), where).toLower();
    if (size == QLatin1String("a4"))
        d.pageSize = QSizeF(210, 297);
    else if (size == QLatin1String("a5"))
        d.pageSize = QSizeF(148, 210);
    else if (size == QLatin1String("roll80"))
        d.pageSize = QSizeF(80, 0);
    else if (size == QLatin1String("roll58"))
        d.pageSize = QSizeF(58, 0);
    else if (size.isEmpty() && o.contains(QStringLiteral("width")))
        d.pageSize = QSizeF(length(o, QStringLiteral("width"), where, 0),
                            length(o, QStringLiteral("height"), where, 0));
    else
        fail(where, QStringLiteral("\"size\" must be A4, A5, roll80 or roll58 (or give "
                                   "\"width\" and \"height\" in mm), not ") +
                        quoted(size));
    if (d.pageSize.width() < 20)
        fail(where, QStringLiteral("the page is too narrow"));
    d.roll = d.pageSize.height() == 0;

    const QString orientation = string(o, QStringLiteral("orientation"), where);
    if (orientation == QLatin1String("landscape")) {
        if (d.roll)
            fail(where, QStringLiteral("roll paper has no landscape orientation"));
        d.pageSize.transpose();
    } else if (!orientation.isEmpty() && orientation != QLatin1String("portrait")) {
        fail(where, QStringLiteral("\"orientation\" must be portrait or landscape"));
    }

    const QJsonValue m = o.value(QStringLiteral("margins"));
    if (m.isDouble()) {
        const qreal all = length(o, QStringLiteral("margins"), where, 0);
        d.margins = QMarginsF(all, all, all, all);
    } else if (m.isObject()) {
        const QJsonObject mo = m.toObject();
        const QString at = where + QStringLiteral(" margins");
        checkKeys(mo,
                  {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
                   QStringLiteral("bottom")},
                  at);
        d.margins = QMarginsF(length(mo, QStringLiteral("left"), at, 10),
                              length(mo, QStringLiteral("top"), at, 10),
                              length(mo, QStringLiteral("right"), at, 10),
                              length(mo, QStringLiteral("bottom"), at, 10));
    } else if (m.isUndefined()) {
        const qreal all = d.roll ? 3 : 10;
        d.margins = QMarginsF(all, all, all, all);
    } else {
        fail(where, QStringLiteral("\"margins\" must be a number or an object"));
    }
    if (d.margins.left() + d.margins.right() >= d.pageSize.width() - 10)
        fail(where, QStringLiteral("the margins leave no room across the page"));
    if (!d.roll && d.margins.top() + d.margins.bottom() >= d.pageSize.height() - 10)
        fail(where, QStringLiteral("the margins leave no room down the page"));
}

std::shared_ptr<DesignData> parseDesign(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail({}, QStringLiteral("not valid JSON at character %1: %2")
                     .arg(error.offset)
                     .arg(error.errorString()));
    if (!doc.isObject())
        fail({}, QStringLiteral("the design must be a JSON object"));
    const QJsonObject o = doc.object();
    checkKeys(o,
              {QStringLiteral("title"), QStringLiteral("page"), QStringLiteral("font"),
               QStringLiteral("reportHeader"), QStringLiteral("pageHeader"),
               QStringLiteral("groups"), QStringLiteral("detail"), QStringLiteral("reportFooter"),
               QStringLiteral("pageFooter")},
              {});

    auto d = std::make_shared<DesignData>();
    d->title = string(o, QStringLiteral("title"), {});
    readPage(o.value(QStringLiteral("page")), *d);
    d->font = readFont(o.value(QStringLiteral("font")), TextStyle{}, QStringLiteral("design"));
    const qreal width = d->pageSize.width() - d->margins.left() - d->margins.right();

    d->reportHeader = readSection(o, QStringLiteral("reportHeader"), {}, d->font, width);
    d->pageHeader = readSection(o, QStringLiteral("pageHeader"), {}, d->font, width);
    d->detail = readSection(o, QStringLiteral("detail"), {}, d->font, width);
    d->reportFooter = readSection(o, QStringLiteral("reportFooter"), {}, d->font, width);
    d->pageFooter = readSection(o, QStringLiteral("pageFooter"), {}, d->font, width);

    const QJsonValue groups = o.value(QStringLiteral("groups"));
    if (!groups.isUndefined() && !groups.isArray())
        fail({}, QStringLiteral("\"groups\" must be a list"));
    const QJsonArray groupList = groups.toArray();
    for (qsizetype i = 0; i < groupList.size(); ++i) {
        const QString at = QStringLiteral("group ") + QString::number(i + 1);
        if (!groupList.at(i).isObject())
            fail(at, QStringLiteral("a group must be an object"));
        const QJsonObject g = groupList.at(i).toObject();
        checkKeys(g,
                  {QStringLiteral("column"), QStringLiteral("newPage"),
                   QStringLiteral("pagesPerGroup"), QStringLiteral("header"),
                   QStringLiteral("footer")},
                  at);
        GroupDef group;
        group.column = string(g, QStringLiteral("column"), at).trimmed();
        if (group.column.isEmpty())
            fail(at, QStringLiteral("\"column\" is missing"));
        group.newPage = boolean(g, QStringLiteral("newPage"), at);
        group.pagesPerGroup = boolean(g, QStringLiteral("pagesPerGroup"), at);
        if (group.pagesPerGroup && !group.newPage)
            fail(at, QStringLiteral("\"pagesPerGroup\" needs \"newPage\": true"));
        group.header = readSection(g, QStringLiteral("header"), at, d->font, width, true);
        group.footer = readSection(g, QStringLiteral("footer"), at, d->font, width);
        d->groups.append(group);
    }
    return d;
}

// Only the characters of a date/time pattern and its separators.
const QRegularExpression &datePattern()
{
    static const QRegularExpression re(QStringLiteral("^[dMyhHmsapAP :/.,-]+$"));
    return re;
}

} // namespace

Format Format::parse(const QString &text)
{
    Format format;
    if (text.isEmpty())
        return format;
    // "0.00 Dr./Cr.": a balance, its size and the side it stands on.
    static const QRegularExpression number(QStringLiteral("^0(\\.(0+))?( Dr\\./Cr\\.)?$"));
    const auto match = number.match(text);
    if (match.hasMatch()) {
        format.kind = Kind::Number;
        format.side = match.capturedLength(3) > 0;
        format.decimals = int(match.capturedLength(2));
        if (format.decimals > 9)
            fail({}, QStringLiteral("format ") + quoted(text) +
                         QStringLiteral(" has more than 9 decimals"));
        return format;
    }
    static const QRegularExpression dateLetters(QStringLiteral("[dMyhHms]"));
    if (datePattern().match(text).hasMatch() && text.contains(dateLetters)) {
        format.kind = Kind::Date;
        format.pattern = text;
        return format;
    }
    fail({}, QStringLiteral("unknown format ") + quoted(text) +
                 QStringLiteral(" (numbers like \"0\" or \"0.00\", balances like \"0.00 Dr./Cr.\", "
                                "dates like \"dd-MM-yyyy\")"));
}

QString defaultFamily()
{
    return QStringLiteral("Noto Sans");
}

Design::Design() : d(std::make_shared<DesignData>()) {}
Design::~Design() = default;
Design::Design(const Design &) = default;
Design &Design::operator=(const Design &) = default;

Design Design::parse(const QByteArray &json)
{
    Design design;
    design.d = parseDesign(json);
    return design;
}

QString Design::findFile(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (platform::isLiveDataFile(path))
        return failed(QStringLiteral("it is a data file the program has open"));
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    // The descriptor is this function's own: the file is no live data file.
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(file.errorString());
    }
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return failed(QStringLiteral("it is not a plain file"));
    if (info.st_size > maxBytes)
        return failed(QStringLiteral("it is larger than %1 MB").arg(maxBytes / (1024 * 1024)));
    // A file that grows while it is read still stops at the limit.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    if (bytes.size() > maxBytes)
        return failed(QStringLiteral("it is larger than %1 MB").arg(maxBytes / (1024 * 1024)));
    return bytes;
}

Design Design::fromFile(const QString &path)
{
    const QFileInfo info(path);
    const QString found = findFile(info.absolutePath(), info.fileName());
    if (found.isEmpty())
        throw DesignError(QStringLiteral("Report design missing: ") +
                          QDir::toNativeSeparators(path));
    QString why;
    const auto bytes = readRegularFile(found, MaxDesignBytes, &why);
    if (!bytes)
        throw DesignError(QStringLiteral("Report design ") + QDir::toNativeSeparators(found) +
                          QStringLiteral(" cannot be read: ") + why);
    try {
        return parse(*bytes);
    } catch (const DesignError &e) {
        throw DesignError(QStringLiteral("Report design ") + QDir::toNativeSeparators(found) +
                          QStringLiteral(": ") + e.message());
    }
}

static QString builtInPath(int reportNo)
{
    return QStringLiteral(":/reports/%1.json").arg(reportNo);
}

bool Design::hasBuiltIn(int reportNo)
{
    return QFile::exists(builtInPath(reportNo));
}

Design Design::builtIn(int reportNo)
{
    QFile file(builtInPath(reportNo));
    if (!file.open(QIODevice::ReadOnly))
        throw DesignError(QStringLiteral("The program has no built-in report %1").arg(reportNo));
    try {
        return parse(file.readAll());
    } catch (const DesignError &e) {
        throw DesignError(QStringLiteral("Built-in report %1: ").arg(reportNo) + e.message());
    }
}

QString Design::title() const
{
    return d->title;
}

} // namespace platform::report
