// The checks a design's JSON values go through: known keys, numbers, mm,
// flags, texts, column names, fonts and formats.
#include "designread_p.h"

#include <QJsonArray>

namespace platform::report::designread {

// The readers depend on this never returning: they go on without an else or a return after it, and
// functions with a result may end in it. An empty where leaves out the prefix and its colon.
[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw DesignError(where.isEmpty() ? what : where + QStringLiteral(": ") + what);
}

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

void checkKeys(const QJsonObject &object, const QStringList &allowed, const QString &where)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The comparison is case-sensitive, so "Height" is refused where "height" is allowed.
        if (!allowed.contains(it.key()))
            fail(where, QStringLiteral("unknown key ") + quoted(it.key()));
    }
}

QString checkPart(const QJsonObject &part, const QString &where, const QString &name,
                  const QStringList &allowed)
{
    const QString at = where + QLatin1Char(' ') + name;
    checkKeys(part, allowed, at);
    return at;
}

qreal number(const QJsonObject &object, const QString &key, const QString &where, qreal fallback,
             bool required)
{
    const QJsonValue v = object.value(key);
    // Only an absent key takes the fallback. An explicit null, or a number written in quotes, is a
    // fault.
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
             bool required)
{
    const qreal value = number(object, key, where, fallback, required);
    // Both limits are allowed, and the fallback is tested too, so a default worked out by a caller
    // has to lie in the range as well. Callers that can't use 0 must refuse it themselves.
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
    // An absent key and an empty text look alike to the caller. Where the difference matters,
    // callers ask contains() first.
    if (v.isUndefined())
        return {};
    if (!v.isString())
        fail(where, quoted(key) + QStringLiteral(" must be a text"));
    return v.toString();
}

// The order of the list is kept, which matters for "field", where the first column that is not
// empty wins. An undefined value is a fault here, so callers with an optional key test for it
// beforehand.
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
        // Trimming serves only this test; the name is stored with its spaces as written.
        if (name.trimmed().isEmpty())
            fail(where, quoted(key) + QStringLiteral(" names an empty column"));
    }
    // Only an empty list gets this far without a name.
    if (names.isEmpty())
        fail(where, quoted(key) + QStringLiteral(" names no column"));
    return names;
}

// Each key that is left out keeps the value of base, so a text can change its size alone and still
// inherit the family, bold and italic.
TextStyle readFont(const QJsonValue &v, const TextStyle &base, const QString &where)
{
    if (v.isUndefined())
        return base;
    if (!v.isObject())
        fail(where, QStringLiteral("\"font\" must be an object"));
    const QJsonObject o = v.toObject();
    const QString at = checkPart(o, where, QStringLiteral("font"),
                                 {QStringLiteral("family"), QStringLiteral("size"),
                                  QStringLiteral("bold"), QStringLiteral("italic")});
    TextStyle style = base;
    // Without contains(), an absent key would come back as an empty text and wipe out the
    // inherited family.
    if (o.contains(QStringLiteral("family")))
        style.family = string(o, QStringLiteral("family"), at);
    style.pointSize = number(o, QStringLiteral("size"), at, base.pointSize);
    // The inherited size is tested as well once a "font" object is present; without one, base is
    // returned above untested.
    if (style.pointSize < 3 || style.pointSize > 72)
        fail(at, QStringLiteral("\"size\" must be between 3 and 72 points"));
    // boolean() reads an absent key as false, which would switch off an inherited bold. An
    // explicit false does switch it off.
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
        // Format::parse() is not told where the format stands, so its message is thrown again with
        // the place in front.
        fail(where, e.message());
    }
}

// Position and size of a text, box or picture; width and height default to
// the rest of the band.
QRectF readRect(const QJsonObject &o, const QString &where, qreal bandWidth, qreal bandHeight)
{
    const qreal x = length(o, QStringLiteral("x"), where, 0);
    const qreal y = length(o, QStringLiteral("y"), where, 0);
    // In a band 190 mm wide, x = 150 leaves a default width of 40. With x = 200 the rest would be
    // -10; qMax() makes it 0, so the fault below speaks of missing room instead of a "w" the
    // design never gave. A given width is not cut to the band.
    const qreal w = length(o, QStringLiteral("w"), where, qMax<qreal>(0, bandWidth - x));
    const qreal h = length(o, QStringLiteral("h"), where, qMax<qreal>(0, bandHeight - y));
    if (w <= 0 || h <= 0)
        fail(where, QStringLiteral("the item has no room (width and height must be above 0)"));
    return {x, y, w, h};
}

ItemDef placedItem(ItemDef::Kind kind, const QJsonObject &o, const QString &where, QStringList keys,
                   qreal bandWidth, qreal bandHeight)
{
    // "type" has already been read by readItem(), but it is still a key of the object and has to
    // be allowed here.
    keys << QStringLiteral("type") << QStringLiteral("x") << QStringLiteral("y")
         << QStringLiteral("w") << QStringLiteral("h");
    checkKeys(o, keys, where);
    ItemDef item;
    item.kind = kind;
    item.rect = readRect(o, where, bandWidth, bandHeight);
    return item;
}

} // namespace platform::report::designread
