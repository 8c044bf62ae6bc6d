/*
 * Decides whether a report value counts as empty, reads it as a number, and turns it into the text
 * that prints. formatValue() picks the route by the format's kind: numbers go through toNumber(),
 * dates through toDateTime(), and a value that does not convert falls back to its plain text
 * instead of failing. The layout uses the same emptiness test to hide items and bands, so a change
 * to it alters both what prints and what disappears.
 */
#include "values_p.h"

#include "platform/core/numbers.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace platform::report {

// Zero and false are not empty: a 0 amount prints and keeps its item visible, while a string of
// blanks counts as nothing.
bool isEmptyValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    return false;
}

// No number is returned for empty values, for types not listed (dates and booleans among them),
// and for NaN or infinity. Totals skip such rows, so one bad value cannot spoil a sum.
std::optional<double> toNumber(const QVariant &value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double v = value.toDouble();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    case QMetaType::QString: {
        // "1,234" is a text, not a number: a comma is too often a decimal
        // mark or a list separator to guess.
        static const QLocale c = [] {
            // The C locale reads a point as the decimal mark on every machine: " 12.50 " gives
            // 12.5.
            QLocale locale = QLocale::c();
            locale.setNumberOptions(QLocale::RejectGroupSeparator);
            return locale;
        }();
        bool ok = false;
        const double v = c.toDouble(value.toString().trimmed(), &ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    default:
        return std::nullopt;
    }
}

namespace {

QString plainText(const QVariant &value)
{
    if (isEmptyValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numbers::plainNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QByteArray:
        return {}; // a picture or other binary column has no text
    default:
        return value.toString();
    }
}

// ISO text ("2025-01-05", "2025-01-05 07:30:00", "2025-01-05T07:30:00") or
// a date value.
QDateTime toDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString().trimmed();
    // Ten characters is the length of a bare yyyy-MM-dd; it stands for the start of that day.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? date.startOfDay() : QDateTime();
    }
    QString iso = text;
    // Index 10 is the place between date and time; the size check keeps shorter texts from being
    // read past their end.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    return QDateTime::fromString(iso, Qt::ISODate);
}

} // namespace

QString formatValue(const QVariant &value, const Format &format)
{
    switch (format.kind) {
    case Format::Kind::None:
        return plainText(value);
    case Format::Kind::Number: {
        const auto number = toNumber(value);
        // A text such as "N/A" in a number column prints as it stands, and an empty value prints
        // nothing rather than 0.
        if (!number)
            return plainText(value);
        // The side replaces the minus sign: -5 prints as 5 with Cr., 5 with Dr., and zero takes
        // Dr. too.
        if (format.side)
            return numbers::formatFixed(std::fabs(*number), format.decimals) +
                   (*number < 0 ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
        return numbers::formatFixed(*number, format.decimals);
    }
    case Format::Kind::Date: {
        const QDateTime dt = toDateTime(value);
        // English month names whatever the machine's language, as the
        // slips have always shown them.
        return dt.isValid() ? QLocale::c().toString(dt, format.pattern) : plainText(value);
    }
    }
    return plainText(value);
}

} // namespace platform::report
