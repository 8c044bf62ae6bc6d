// Reading the text items of a design: where their text comes from, its
// template, format, alignment and font.
#include "designread_p.h"

namespace platform::report::designread {

namespace {

// The inside of a template's "{...}": a column or one of the engine's own
// values, with its format after a colon.
TemplatePart readPlaceholder(const QString &inner, const QString &where)
{
    // Only the first colon divides, so the format may hold more of them: "Due:hh:mm" splits into
    // the column "Due" and the format "hh:mm". A column with a colon in its name can't be used in
    // a template.
    const qsizetype colon = inner.indexOf(QLatin1Char(':'));
    const QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
    TemplatePart part;
    // The format is passed on untrimmed, as its spaces may belong to the pattern. Without a colon,
    // part.format keeps Kind::None.
    if (colon >= 0)
        part.format = readFormat(inner.mid(colon + 1), where);
    // The name is trimmed by now, so "{ }" is refused like "{}".
    if (name.isEmpty())
        fail(where, QStringLiteral("template has an empty placeholder \"{}\""));
    // Names starting with "#" are kept for the engine, so a column named that way can't be reached
    // from a template.
    if (!name.startsWith(QLatin1Char('#'))) {
        part.kind = TemplatePart::Kind::Field;
        part.text = name;
        return part;
    }
    static const struct
    {
        QLatin1StringView key;
        TemplatePart::Kind kind;
    } ownValues[] = {{QLatin1StringView("#page"), TemplatePart::Kind::Page},
                     {QLatin1StringView("#pages"), TemplatePart::Kind::Pages},
                     {QLatin1StringView("#count"), TemplatePart::Kind::Count}};
    // The engine's own values match in any case, so "{#Page}" works, while column names are stored
    // as written.
    const QString key = name.toLower();
    for (const auto &own : ownValues) {
        if (key == own.key) {
            part.kind = own.kind;
            return part;
        }
    }
    fail(where, QStringLiteral("unknown placeholder ") + quoted(name) +
                    QStringLiteral(" (known: #page, #pages, #count)"));
}

// "Code {T15}", "{N3:0.00}", "Page {#page} of {#pages}"; "{{" and "}}" are
// literal braces.
QList<TemplatePart> parseTemplate(const QString &text, const QString &where)
{
    QList<TemplatePart> parts;
    QString literal;
    // Ends the literal collected so far. Nothing is added for an empty one, so two placeholders
    // side by side give just two parts.
    auto flush = [&] {
        if (!literal.isEmpty())
            parts.append({TemplatePart::Kind::Literal, literal, {}});
        literal.clear();
    };
    // "Page {#page}/{#pages}" becomes the literal "Page ", Page, the literal "/" and Pages.
    // "{{{A}}}" gives the literal "{", the column A and the literal "}".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The brace that closes a placeholder is skipped further down, so one met here stands in
        // literal text and must be doubled.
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
        // The first "}" ends the placeholder, so neither a column name nor a format can contain
        // one. "{A}}" therefore fails on its last brace.
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0)
            fail(where, QStringLiteral("template has a \"{\" without its \"}\""));
        // The text before the placeholder has to go in first, or the parts would be out of order.
        flush();
        parts.append(readPlaceholder(text.mid(i + 1, close - i - 1), where));
        // The loop's own step then moves past the closing brace.
        i = close;
    }
    // Adds the text after the last placeholder. An empty template gives an empty list and no
    // fault.
    flush();
    return parts;
}

int readAlignment(const QJsonObject &o, const QString &where)
{
    const QString align = string(o, QStringLiteral("align"), where);
    // An absent or empty "align" means left. All choices centre the text vertically, and the names
    // are case-sensitive.
    if (align.isEmpty() || align == QLatin1String("left"))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (align == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (align == QLatin1String("center"))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    fail(where, QStringLiteral("\"align\" must be left, right or center, not ") + quoted(align));
}

// The one key of a text that says where its text comes from.
void readTextSource(const QJsonObject &o, const QString &where, ItemDef &item)
{
    // Sources are counted by the presence of their key, so "text": "" is a valid source. Each one
    // found overwrites item.source, which is harmless because more than one ends in the fault at
    // the end.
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
        // columns() accepts a list and refuses an empty one, so this catches two or more names.
        if (item.fields.size() != 1)
            fail(where, QStringLiteral("\"sum\" takes one column"));
    }
    if (o.contains(QStringLiteral("count"))) {
        ++sources;
        item.source = ItemDef::Source::Count;
        // "count": false would name a source and deny it at once, so it is refused rather than
        // treated as absent.
        if (!boolean(o, QStringLiteral("count"), where))
            fail(where, QStringLiteral("\"count\" can only be true"));
    }
    if (sources != 1)
        fail(where, QStringLiteral("a text needs exactly one of \"text\", \"field\", "
                                   "\"template\", \"sum\" or \"count\""));
}

} // namespace

ItemDef readText(const QJsonObject &o, const QString &where, const TextStyle &font, qreal bandWidth,
                 qreal bandHeight)
{
    ItemDef item =
        placedItem(ItemDef::Kind::Text, o, where,
                   {QStringLiteral("text"), QStringLiteral("field"), QStringLiteral("template"),
                    QStringLiteral("sum"), QStringLiteral("count"), QStringLiteral("format"),
                    QStringLiteral("align"), QStringLiteral("font"), QStringLiteral("wrap"),
                    QStringLiteral("words"), QStringLiteral("hideIfEmpty")},
                   bandWidth, bandHeight);
    // Has to run before the "words" check below, which depends on item.source.
    readTextSource(o, where, item);

    // An absent "format" reaches Format::parse() as an empty text. This format belongs to the
    // item; placeholders in a template carry their own.
    item.format = readFormat(string(o, QStringLiteral("format"), where), where);
    item.alignment = readAlignment(o, where);
    item.style = readFont(o.value(QStringLiteral("font")), font, where);
    item.wrap = boolean(o, QStringLiteral("wrap"), where);
    item.words = boolean(o, QStringLiteral("words"), where);
    if (item.words && item.source != ItemDef::Source::Field && item.source != ItemDef::Source::Sum)
        fail(where, QStringLiteral("\"words\" needs a \"field\" or a \"sum\""));

    // One key sets one of two fields: true hides the text when its own value is empty, while a
    // name or list hides it when all those columns are. false acts like an absent key, and null is
    // refused by columns().
    const QJsonValue hide = o.value(QStringLiteral("hideIfEmpty"));
    if (hide.isBool())
        item.hideWhenValueEmpty = hide.toBool();
    else if (!hide.isUndefined())
        item.hideWhenEmpty = columns(hide, QStringLiteral("hideIfEmpty"), where);
    return item;
}

} // namespace platform::report::designread
