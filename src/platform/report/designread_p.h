#pragma once

// Reading a design file's JSON: the checks every key goes through and the
// readers of each kind of element. Every fault names where in the design it
// is, so the dealer can find it.

#include "design_p.h"

#include <QJsonObject>
#include <QJsonValue>

namespace platform::report::designread {

[[noreturn]] void fail(const QString &where, const QString &what);
QString quoted(const QString &s);

// A misspelt key would otherwise be ignored without a word, leaving the
// dealer to guess why a setting has no effect.
void checkKeys(const QJsonObject &object, const QStringList &allowed, const QString &where);

// The keys of a part of an element (the margins of the page, the font of a
// text) checked; returns where the part is, for its faults.
QString checkPart(const QJsonObject &part, const QString &where, const QString &name,
                  const QStringList &allowed);

qreal number(const QJsonObject &object, const QString &key, const QString &where, qreal fallback,
             bool required = false);
// A number of mm between 0 and 10000.
qreal length(const QJsonObject &object, const QString &key, const QString &where, qreal fallback,
             bool required = false);
bool boolean(const QJsonObject &object, const QString &key, const QString &where);
QString string(const QJsonObject &object, const QString &key, const QString &where);
// A column name, or a list of them.
QStringList columns(const QJsonValue &v, const QString &key, const QString &where);

TextStyle readFont(const QJsonValue &v, const TextStyle &base, const QString &where);
Format readFormat(const QString &text, const QString &where);

// An item of the kind given with its position and size, its keys checked:
// the type, the place and those given.
ItemDef placedItem(ItemDef::Kind kind, const QJsonObject &o, const QString &where, QStringList keys,
                   qreal bandWidth, qreal bandHeight);

// A text item (designtext.cpp).
ItemDef readText(const QJsonObject &o, const QString &where, const TextStyle &font, qreal bandWidth,
                 qreal bandHeight);

// A section: one band or a list of them (designbands.cpp).
Section readSection(const QJsonObject &parent, const QString &key, const QString &where,
                    const TextStyle &font, qreal width, bool groupHeader = false);

} // namespace platform::report::designread
