// Reading the bands of a design and the lines, boxes and pictures in them.
#include "designread_p.h"

#include <QJsonArray>

namespace platform::report::designread {

namespace {

// A line has two end points instead of a place and size, so it checks its own keys without
// placedItem() and leaves item.rect unset.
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
    // The defaults draw a level rule across the band: with only "y1": 5 in a band 190 mm wide, the
    // line runs from (0, 5) to (190, 5). y1 has to be read before this, as it is the default for
    // y2.
    const qreal x2 = length(o, QStringLiteral("x2"), where, bandWidth);
    const qreal y2 = length(o, QStringLiteral("y2"), where, y1);
    item.line = QLineF(x1, y1, x2, y2);
    item.penWidth = length(o, QStringLiteral("width"), where, 0.2);
    return item;
}

ItemDef readBox(const QJsonObject &o, const QString &where, qreal bandWidth, qreal bandHeight)
{
    // "width" is the thickness of the border, while "w", which placedItem() reads, is the width of
    // the box itself.
    ItemDef item =
        placedItem(ItemDef::Kind::Box, o, where, {QStringLiteral("width")}, bandWidth, bandHeight);
    item.penWidth = length(o, QStringLiteral("width"), where, 0.2);
    return item;
}

ItemDef readPicture(const QJsonObject &o, const QString &where, qreal bandWidth, qreal bandHeight)
{
    ItemDef item =
        placedItem(ItemDef::Kind::Picture, o, where,
                   {QStringLiteral("file"), QStringLiteral("field"), QStringLiteral("hideIfEmpty")},
                   bandWidth, bandHeight);
    item.pictureFile = string(o, QStringLiteral("file"), where);
    item.pictureField = string(o, QStringLiteral("field"), where);
    // The two tests are equal when both names are empty and when both are given, so one comparison
    // refuses both cases. An empty text counts as not given.
    if (item.pictureFile.isEmpty() == item.pictureField.isEmpty())
        fail(where, QStringLiteral("a picture needs exactly one of \"file\" or \"field\""));
    const QJsonValue hide = o.value(QStringLiteral("hideIfEmpty"));
    // Only a column name or a list of them fills hideWhenEmpty. A boolean must not reach
    // columns(), which would refuse it.
    if (!hide.isUndefined() && !hide.isBool())
        item.hideWhenEmpty = columns(hide, QStringLiteral("hideIfEmpty"), where);
    return item;
}

BandDef::Repeat repeatOf(const QJsonObject &o, const QString &where, bool groupHeader)
{
    const QJsonValue v = o.value(QStringLiteral("repeat"));
    // Comparing with a QJsonValue checks the type as well as the value, so 0 or null is not taken
    // for false and ends in the fault at the bottom.
    if (v.isUndefined() || v == QJsonValue(false))
        return BandDef::Repeat::None;
    if (v == QJsonValue(true))
        return BandDef::Repeat::Next;
    if (v == QJsonValue(QStringLiteral("group"))) {
        // "group" relies on the rows and footer of a group, so any other section refuses it here
        // and the layout never meets it there.
        if (!groupHeader)
            fail(where, QStringLiteral("\"repeat\": \"group\" belongs in a group header"));
        return BandDef::Repeat::Group;
    }
    fail(where, QStringLiteral("\"repeat\" must be true, false or \"group\""));
}

// One item of a band, read after its type.
ItemDef readItem(const QJsonObject &item, const QString &at, const TextStyle &font, qreal width,
                 qreal height)
{
    // string() gives an empty text for a missing "type" and itself refuses one that is not a text.
    // That is why the empty case has its own message below.
    const QString type = string(item, QStringLiteral("type"), at);
    if (type == QLatin1String("text"))
        return readText(item, at, font, width, height);
    // A line gets no band height because none of its defaults depend on it.
    if (type == QLatin1String("line"))
        return readLine(item, at, width);
    if (type == QLatin1String("box"))
        return readBox(item, at, width, height);
    if (type == QLatin1String("picture"))
        return readPicture(item, at, width, height);
    if (type.isEmpty())
        fail(at, QStringLiteral("\"type\" is missing (text, line, box or picture)"));
    fail(at, QStringLiteral("unknown item type ") + quoted(type) +
                 QStringLiteral(" (text, line, box or picture)"));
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
    // The height is required, so the fallback of 0 is never used. It must be known before the
    // items are read, as it sets their default height. In a band of height 0, a text, box or
    // picture therefore has to give its own "h".
    band.height = length(o, QStringLiteral("height"), where, 0, true);
    band.repeat = repeatOf(o, where, groupHeader);
    if (o.contains(QStringLiteral("hideIfEmpty")))
        band.hideWhenEmpty =
            columns(o.value(QStringLiteral("hideIfEmpty")), QStringLiteral("hideIfEmpty"), where);
    const QJsonValue items = o.value(QStringLiteral("items"));
    // A band without items is valid: it keeps its height, repeat and hide columns and has nothing
    // to draw.
    if (items.isUndefined())
        return band;
    if (!items.isArray())
        fail(where, QStringLiteral("\"items\" must be a list"));
    const QJsonArray list = items.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Items are counted from 1 in faults, so the first one reads as "detail band 2 item 1".
        const QString at = where + QStringLiteral(" item ") + QString::number(i + 1);
        if (!list.at(i).isObject())
            fail(at, QStringLiteral("an item must be an object"));
        band.items.append(readItem(list.at(i).toObject(), at, font, width, band.height));
    }
    return band;
}

} // namespace

// An absent or null key gives an empty section, as does an empty list. A list inside the list is
// refused by readBand(), which takes only objects. The band width is passed down unchanged, as
// items measure their default widths against it.
Section readSection(const QJsonObject &parent, const QString &key, const QString &where,
                    const TextStyle &font, qreal width, bool groupHeader)
{
    const QJsonValue v = parent.value(key);
    // The path grows on the way down: the key here, then the band, the item and parts such as
    // "font", so that a fault can name the exact place. An empty where leaves the key alone,
    // without a leading space.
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
        // A band given without a list has no number in its path, so its faults read "detail item
        // 1" rather than "detail band 1 item 1".
        section.append(readBand(v, at, font, width, groupHeader));
    }
    return section;
}

} // namespace platform::report::designread
